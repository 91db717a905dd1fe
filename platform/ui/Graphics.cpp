/*
 * Records drawing calls as a list of operations and plays them back later through a QPainter. Each
 * operation copies the colour or font settings it needs when it is made, so later changes affect
 * only what follows. Pictures are held by pointer and must stay alive until the last replay.
 */
#include "platform/ui/Graphics.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

#include "platform/Failure.h"

namespace ui {

int pictureWidth(const Picture* p) { return platform::deref(p, "nil picture").width(); }
int pictureHeight(const Picture* p) { return platform::deref(p, "nil picture").height(); }

void Graphics::DrawPicture(const Picture* p, double x, double y) {
    // Sizes count the image's own pixels, whatever its device pixel ratio: a 400 pixel wide image
    // with ratio 4 is drawn 400 wide, not 100.
    const int w = pictureWidth(p), h = pictureHeight(p);
    DrawPicture(p, x, y, w, h, 0, 0, w, h);
}

void Graphics::DrawPicture(const Picture* p, double x, double y, double w, double h, double sx,
                           double sy, double sw, double sh) {
    // Checked while recording, because replay follows the pointer without a test.
    platform::deref(p, "nil picture");
    DrawOp op{DrawOp::PictureOp};
    op.picture = p;
    op.x = x, op.y = y, op.w = w, op.h = h, op.sx = sx, op.sy = sy, op.sw = sw, op.sh = sh;
    ops_.push_back(op);
}

void Graphics::DrawString(const QString& text, double x, double y) {
    DrawOp op{DrawOp::TextOp};
    op.text = text, op.x = x, op.y = y, op.color = ForeColor, op.font = TextFont, op.size = TextSize,
    op.unit = TextUnit, op.bold = Bold;
    ops_.push_back(op);
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
    DrawOp op{DrawOp::LineOp};
    op.x = x1, op.y = y1, op.x2 = x2, op.y2 = y2, op.color = ForeColor;
    ops_.push_back(op);
}

void replay(const std::vector<DrawOp>& ops, QPainter& painter) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const DrawOp& op : ops) {
        switch (op.kind) {
        case DrawOp::PictureOp:
            painter.drawImage(QRectF(op.x, op.y, op.w, op.h), *op.picture, QRectF(op.sx, op.sy, op.sw, op.sh));
            break;
        case DrawOp::TextOp: {
            QFont f(op.font);
            // A pixel size of 0.3 would round to 0, which Qt refuses, so 1 is the least. Size 0
            // keeps the default.
            if (op.size > 0 && op.unit == TextUnit::Pixel) f.setPixelSize(std::max(1, qRound(op.size)));
            else if (op.size > 0) f.setPointSizeF(op.size);
            f.setBold(op.bold);
            painter.setFont(f);
            painter.setPen(QColor::fromRgb(op.color));
            painter.drawText(QPointF(op.x, op.y), op.text);
            break;
        }
        case DrawOp::LineOp:
            painter.setPen(QColor::fromRgb(op.color));
            painter.drawLine(QPointF(op.x, op.y), QPointF(op.x2, op.y2));
            break;
        }
    }
}

}  // namespace ui
