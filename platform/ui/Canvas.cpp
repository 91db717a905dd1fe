#include "platform/ui/Canvas.h"

#include <QPainter>
#include <QPointer>

#include "platform/Failure.h"
#include "platform/Scheduler.h"

namespace ui {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The first showing of a canvas paints it, as a window system would.
    Refresh();
}

void Canvas::Refresh() {
    if (pending_) return;  // one run serves every request made before it
    pending_ = true;
    QPointer<Canvas> self(this);
    platform::scheduler().post([self] {
        if (self) self->runPaint();
    });
}

void Canvas::runPaint() {
    pending_ = false;
    ++runs_;
    Graphics g;
    if (Paint) platform::runHandler(name, [&] { Paint(g); });
    ops_ = g.ops();  // whatever was drawn before a failure stays on the canvas
    update();
}

void Canvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (Backdrop && !Backdrop->isNull()) painter.drawImage(QPointF(0, 0), *Backdrop);
    replay(ops_, painter);
}

}  // namespace ui
