#pragma once
// The results window: the timing graph of the last test and the button that
// starts and stops the replay of the player's taps. At most one exists.
#include <QWidget>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"

// The graph's canvas. Unlike the main window's canvases, whose paint
// handlers generate bars and so must run only when asked, this one has a
// paint handler without side effects: it runs on every paint the window
// system raises (shown, resized, uncovered), so the graph always shows the
// answer key as it stands.
class GraphCanvas : public ui::Canvas {
    Q_OBJECT
public:
    explicit GraphCanvas(QWidget* parent = nullptr);
    // What the last paint drew.
    const std::vector<ui::DrawOp>& drawnOps() const { return drawn_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<ui::DrawOp> drawn_;
};

class resultswin : public QWidget {
    Q_OBJECT
public:
    // The open instance, or a new one, which shows itself at once.
    static resultswin* get();
    // The open instance or nullptr (never creates one).
    static resultswin* current();
    // A test has ended or been stopped: an open window draws its graph again,
    // so that it shows that test.
    static void showLastTest();
    resultswin();
    ~resultswin() override;

    GraphCanvas* Canvas1 = nullptr;
    ui::PictureButton* BevelButton1 = nullptr;

    void Canvas1_Paint(ui::Graphics& g);
    void BevelButton1_Action();
    void Event_Open();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();
    void CreateControls();
    QPoint centre() const;
    void placeAround(QPoint centre);
    QPoint centre_;    // where the window was centred last
    QPoint placedAt_;  // the position that gave
};
