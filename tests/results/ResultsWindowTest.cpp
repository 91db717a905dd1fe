// The results window: one instance, its form, the sizes the results button
// gives it, its graph from the answer key, and what closing it does.
#include <QCloseEvent>
#include <QScreen>

#include "ResultsFixture.h"

namespace {

class ResultsWindowTest : public ResultsFixture {};

TEST_F(ResultsWindowTest, OneWindowTitledResultsThatThePlayerCannotResize) {
    openWindow();
    EXPECT_EQ(resultswin::current(), nullptr);
    resultswin& first = results();
    EXPECT_EQ(&results(), &first);
    EXPECT_EQ(resultswin::current(), &first);
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(first.windowTitle(), "Results");
    EXPECT_EQ(first.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(first.minimumSize(), first.maximumSize());
    EXPECT_EQ(first.size(), QSize(652, 478));
    EXPECT_EQ(first.BevelButton1->Icon(), res::play());
    EXPECT_EQ(first.BevelButton1->geometry(), QRect(5, 0, 89, 45));
    EXPECT_EQ(first.Canvas1->geometry(), QRect(0, 45, 652, 584));
}

TEST_F(ResultsWindowTest, ResultsButtonSizesTheWindowFromBeatsAndBars) {
    Window1& w = openWindow();
    struct Case {
        int beats, bars, width, height;
    };
    for (const Case& c : {Case{4, 4, 1010, 220}, Case{2, 4, 530, 220}, Case{5, 16, 1250, 580}, Case{3, 8, 770, 340}}) {
        SCOPED_TRACE(c.beats * 100 + c.bars);
        w.beatsinbar = c.beats;
        w.bars = c.bars;
        clock.inject([&] { w.BevelButton3_Action(); });
        resultswin* r = resultswin::current();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->size(), QSize(c.width, c.height));
        EXPECT_EQ(r->minimumSize(), r->maximumSize());
        // The graph's canvas stays locked to all four edges.
        EXPECT_EQ(r->Canvas1->geometry(), QRect(0, 45, c.width, c.height + 106));
    }
}

TEST_F(ResultsWindowTest, ANewWindowStandsCentredOverTheMainWindowAndOnTheScreen) {
    Window1& w = openWindow();
    w.move(0, 0);
    w.beatsinbar = 2;
    w.bars = 4;
    clock.inject([&] { w.BevelButton3_Action(); });
    const QPoint off = resultswin::current()->frameGeometry().center() - w.frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 2);
    closeResults();

    // Wider than the main window: it does not reach past the screen's left edge.
    w.beatsinbar = 5;
    clock.inject([&] { w.BevelButton3_Action(); });
    const QRect room = resultswin::current()->screen()->availableGeometry();
    EXPECT_GE(resultswin::current()->frameGeometry().left(), room.left());
    EXPECT_GE(resultswin::current()->frameGeometry().top(), room.top());
}

TEST_F(ResultsWindowTest, GraphShowsTheAnswerKeyWheneverTheWindowPaints) {
    openWindow();
    fillKey({{150, "153", "153", 0}, {540, "", "", 0}});
    resultswin& r = results();
    r.Canvas1->grab();
    std::vector<std::tuple<const Picture*, double, double>> drawn;
    for (const ui::DrawOp& op : r.Canvas1->drawnOps())
        if (op.kind == ui::DrawOp::PictureOp) drawn.emplace_back(op.picture, op.x, op.y);
    ASSERT_EQ(drawn.size(), 7u);
    EXPECT_EQ(drawn[4], std::make_tuple((const Picture*)res::bldot(), 321.0, 55.0));
    EXPECT_EQ(drawn[5], std::make_tuple((const Picture*)res::bbdot(), 315.0, 45.0));
    EXPECT_EQ(drawn[6], std::make_tuple((const Picture*)res::bbdot(), 135.0, 100.0));

    // A later paint shows the key as it stands then.
    window->notelist->table().DeleteAllRows();
    r.Canvas1->grab();
    EXPECT_EQ(r.Canvas1->drawnOps().size(), 8u);
}

// The window open on screen through whole tests: what the window system
// paints of the graph after each test ended or was stopped.
TEST_F(ResultsWindowTest, AnOpenWindowShowsEachTestOnceItHasEndedOrBeenStopped) {
    Window1& w = openWindow();
    Module1::stlevel = Module1::level = 0;
    auto arm = [&] {
        clock.inject([&] { w.BevelButton1_Action(); });
        clock.advanceMs(2000);
        ASSERT_TRUE(w.Timer1.Enabled());
    };
    auto runToEnd = [&] {
        for (int i = 0; i < 20000 && w.Timer1.Enabled(); ++i) clock.advanceMs(10);
        ASSERT_FALSE(w.Timer1.Enabled());
    };
    auto paintsNow = [] {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    // Written marks on the graph (the legend has one of its own) and graph rows.
    auto shown = [&] {
        int written = -1, rows = 0;
        for (const ui::DrawOp& op : resultswin::current()->Canvas1->drawnOps()) {
            if (op.kind == ui::DrawOp::PictureOp && op.picture == res::bbdot()) ++written;
            if (op.kind == ui::DrawOp::LineOp && op.x == 20 && op.y2 - op.y == 40) ++rows;
        }
        return std::make_pair(written, rows);
    };
    auto keyRows = [&] { return w.notelist->table().RowCount(); };

    arm();
    runToEnd();
    clock.inject([&] { w.BevelButton3_Action(); });
    paintsNow();
    ASSERT_TRUE(resultswin::current()->isVisible());
    ASSERT_EQ(shown(), std::make_pair(keyRows(), 2));

    w.bars = 8;  // a longer second test, the window left as it is
    arm();
    runToEnd();
    paintsNow();
    EXPECT_GT(keyRows(), 20);
    EXPECT_EQ(shown(), std::make_pair(keyRows(), 4)) << "a completed test";

    w.bars = 4;
    arm();
    clock.advanceMs(4000 + 2000);  // the count-in and half of the first bar
    clock.inject([&] { w.BevelButton1_Action(); });
    ASSERT_FALSE(w.Timer1.Enabled());
    paintsNow();
    EXPECT_EQ(shown(), std::make_pair(keyRows(), 1)) << "a stopped test";
}

TEST_F(ResultsWindowTest, ClosingStopsOnlyTheReplayTick) {
    Window1& w = openWindow();
    fillKey({{0, "0", "0", 0}, {600, "600", "600", 1}});
    results();
    clickReplayButton();
    clock.advanceMs(50);  // the first row sounds
    ASSERT_TRUE(w.replaytimer.Enabled());
    const auto before = audioLog.events().size();
    clock.inject([] { resultswin::current()->close(); });
    EXPECT_EQ(resultswin::current(), nullptr);  // also before Qt has deleted it
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w.replaytimer.Enabled());
    EXPECT_FALSE(w.Slider1->isEnabled());
    EXPECT_EQ(audioLog.events().size(), before);  // nothing silenced
    // The next window starts with its button at `play`.
    EXPECT_EQ(results().BevelButton1->Icon(), res::play());
}

}  // namespace
