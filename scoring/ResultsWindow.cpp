#include "scoring/ResultsWindow.h"

#include <QCloseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "app/Module1.h"
#include "engine/LookAhead.h"
#include "engine/Window1.h"
#include "platform/Failure.h"
#include "resources/Resources.h"
#include "scoring/ReplayControl.h"
#include "scoring/TimingGraph.h"

namespace {
resultswin* theResults = nullptr;

// The form's size; the results button replaces it at once.
constexpr int kFormWidth = 652;
constexpr int kFormHeight = 478;
// The canvas keeps the form's distances to the window's edges: it starts 45
// below the top and reaches 151 below the bottom.
constexpr int kCanvasTop = 45;
constexpr int kCanvasBelowBottom = 151;
}  // namespace

// ---- GraphCanvas ------------------------------------------------------------

GraphCanvas::GraphCanvas(QWidget* parent) : ui::Canvas(parent) { name = "results graph"; }

void GraphCanvas::paintEvent(QPaintEvent*) {
    ui::Graphics g;
    if (Paint) platform::runHandler(name, [&] { Paint(g); });
    drawn_ = g.ops();  // whatever was drawn before a failure still shows
    QPainter painter(this);
    ui::replay(drawn_, painter);
}

// ---- resultswin -----------------------------------------------------------

resultswin* resultswin::get() {
    if (!theResults) {
        theResults = new resultswin;
        theResults->show();
    }
    return theResults;
}

resultswin* resultswin::current() { return theResults; }

void resultswin::showLastTest() {
    if (theResults && theResults->Canvas1) theResults->Canvas1->update();
}

resultswin::resultswin() : QWidget(Window1::instance(), Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    platform::runHandler("results window open", [this] { Event_Open(); });
}

resultswin::~resultswin() {
    if (theResults == this) theResults = nullptr;
}

void resultswin::Layout() {
    setWindowTitle(QStringLiteral("Results"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xFF));
    setPalette(p);
    setAutoFillBackground(true);
    setFixedSize(kFormWidth, kFormHeight);
    // Centred over the main window.
    if (QWidget* main = parentWidget()) placeAround(main->frameGeometry().center());
}

void resultswin::CreateControls() {
    Canvas1 = new GraphCanvas(this);
    Canvas1->setGeometry(0, kCanvasTop, kFormWidth, kFormHeight + kCanvasBelowBottom - kCanvasTop);
    Canvas1->Paint = [this](ui::Graphics& g) { Canvas1_Paint(g); };

    BevelButton1 = new ui::PictureButton(this);
    BevelButton1->name = "replay button";
    BevelButton1->setGeometry(5, 0, 89, 45);
    BevelButton1->setFocusPolicy(Qt::StrongFocus);
    BevelButton1->setIcon(res::play());
    BevelButton1->Action = [this] { BevelButton1_Action(); };
}

// The player cannot resize the window; the program sets its size (with
// setFixedWidth/setFixedHeight, as the size is fixed). A new size keeps the
// window's centre where it was, so a new window stays centred over the main
// window once the results button has sized it.
void resultswin::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (Canvas1) Canvas1->setGeometry(0, kCanvasTop, width(), height() + kCanvasBelowBottom - kCanvasTop);
    if (event->oldSize().isValid() && event->size() != event->oldSize()) placeAround(centre());
}

// Where the window's centre belongs: where it was put last, unless the
// player has moved it since.
QPoint resultswin::centre() const {
    if (pos() == placedAt_) return centre_;
    return pos() + QPoint(width() / 2, height() / 2);
}

// Centres the window on a point, but not past the screen's edges: a window
// wider than the main window, centred over it, could reach past them.
void resultswin::placeAround(QPoint centre) {
    centre_ = centre;
    QPoint topLeft = centre - QPoint(width() / 2, height() / 2);
    if (QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        const QSize frame = frameGeometry().size();
        topLeft.setX(std::max(room.left(), std::min(topLeft.x(), room.right() + 1 - frame.width())));
        topLeft.setY(std::max(room.top(), std::min(topLeft.y(), room.bottom() + 1 - frame.height())));
    }
    move(topLeft);
    placedAt_ = pos();
}

void resultswin::Canvas1_Paint(ui::Graphics& g) {
    Window1& main = platform::deref(Window1::instance(), "main window");
    scoring::GraphTempo tempo;
    tempo.testTempo = Module1::lasttesttickspeed;
    tempo.ts = [&main](std::int64_t units) { return main.ts(units); };
    tempo.tempoplace = [&main](std::int64_t ticks) { return main.tempoplace(ticks); };
    const ui::ListBox& key = platform::deref(main.notelist, "answer key");
    scoring::drawTimingGraph(g, key.table(), main.beatsinbar, tempo);
}

void resultswin::BevelButton1_Action() {
    Window1& main = platform::deref(Window1::instance(), "main window");
    if (BevelButton1->Icon() == res::play()) {
        // A replay shares the test's counters and time origin: started while a
        // test is armed or running it would move the test's taps into the
        // wrong rows, so the button waits until the test is over.
        if (main.Timer1.Enabled() || main.prestarttimer.Enabled()) return;
        scoring::startReplay(main);
        BevelButton1->setIcon(res::smallstop());
    } else {
        scoring::stopReplay(main);
        BevelButton1->setIcon(res::play());
    }
}

void resultswin::Event_Open() {}

void resultswin::Event_Close() {
    // Only the replay tick stops: the slider, the note sounding and the
    // all-notes-off timer stay as they are.
    if (Window1* main = Window1::instance()) {
        const bool replaying = main->replaytimer.Enabled();
        main->replaytimer.setEnabled(false);
        if (replaying) engine::cancelPlannedSounds(*main);  // nothing of the replay sounds after it
    }
}

void resultswin::closeEvent(QCloseEvent* e) {
    e->accept();
    // The window is gone for the program now, even before Qt deletes it:
    // the next request makes a new one.
    if (theResults == this) theResults = nullptr;
    platform::runHandler("results window close", [this] { Event_Close(); });
}
