#pragma once
// A canvas's graphics context. Paint handlers draw into it; what they drew is
// kept as a list of operations, which the canvas widget replays with QPainter
// and tests can inspect.
#include <QImage>
#include <QString>
#include <QtGui/qrgb.h>
#include <vector>

class QPainter;
using Picture = QImage;

namespace ui {

// What a text size counts: points (the default) or pixels.
enum class TextUnit { Point, Pixel };

struct DrawOp {
    enum Kind { PictureOp, TextOp, LineOp } kind;
    const Picture* picture = nullptr;
    double x = 0, y = 0, w = 0, h = 0;        // destination (picture), start (line, text baseline)
    double sx = 0, sy = 0, sw = 0, sh = 0;    // source rectangle (picture)
    double x2 = 0, y2 = 0;                    // line end
    QString text;
    QRgb color = 0xFF000000;
    QString font;
    double size = 0;                           // in `unit`
    TextUnit unit = TextUnit::Point;
    bool bold = false;
};

class Graphics {
public:
    QRgb ForeColor = 0xFF000000;
    QString TextFont = QStringLiteral("System");
    double TextSize = 0;  // in TextUnit; 0 = the system's default size
    ui::TextUnit TextUnit = ui::TextUnit::Point;
    bool Bold = false;

    // The whole picture at its own size with its top-left corner at (x, y).
    // A nil picture throws NilObjectException, as using a nil object does.
    void DrawPicture(const Picture* p, double x, double y);
    // A source rectangle of the picture scaled into a destination rectangle.
    void DrawPicture(const Picture* p, double x, double y, double w, double h,
                     double sx, double sy, double sw, double sh);
    // Text on one line; (x, y) is the left end of its baseline.
    void DrawString(const QString& text, double x, double y);
    void DrawLine(double x1, double y1, double x2, double y2);

    const std::vector<DrawOp>& ops() const { return ops_; }
    void clear() { ops_.clear(); }

private:
    std::vector<DrawOp> ops_;
};

// Draws recorded operations with a painter.
void replay(const std::vector<DrawOp>& ops, QPainter& painter);
// Width and height of a picture; a nil one throws NilObjectException.
int pictureWidth(const Picture* p);
int pictureHeight(const Picture* p);

}  // namespace ui
