#pragma once
// A canvas: a backdrop picture and a paint handler. Refresh() asks for one
// run of the handler, after the current event handler has returned; what it
// draws is kept and shown until the next run. Repaints that the window
// system raises by itself (uncovering, moving) show the kept drawing again
// and never run the handler.
#include <QWidget>
#include <functional>

#include "platform/ui/Graphics.h"

namespace ui {

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    const Picture* Backdrop = nullptr;
    std::function<void(Graphics&)> Paint;  // the paint event
    const char* name = "canvas";

    void Refresh();
    // The drawing of the last run of the handler.
    const std::vector<DrawOp>& lastOps() const { return ops_; }
    int paintRuns() const { return runs_; }
    // Runs the handler now, as a requested repaint would.
    void runPaint();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool pending_ = false;
    int runs_ = 0;
    std::vector<DrawOp> ops_;
};

}  // namespace ui
