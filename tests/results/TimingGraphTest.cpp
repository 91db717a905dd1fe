// The timing graph as the drawing operations it records, from an answer key
// and the settings alone.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "engine/TimeConversions.h"
#include "platform/TextNumbers.h"
#include "resources/Resources.h"
#include "scoring/TimingGraph.h"

namespace {

using Integer = std::int64_t;

// The test tempo's conversions, as the main window makes them.
scoring::GraphTempo tempoOf(Integer ticksPerBeat) {
    scoring::GraphTempo t;
    t.testTempo = ticksPerBeat;
    t.ts = [ticksPerBeat](Integer units) { return engine::beatUnitsToTicks(units, ticksPerBeat); };
    t.tempoplace = [ticksPerBeat](Integer ticks) { return engine::ticksToBeatUnits(ticks, ticksPerBeat); };
    return t;
}

struct Row {
    QString written, tap, shown;
};

platform::TextTable keyOf(const std::vector<Row>& rows) {
    platform::TextTable key(5);
    for (const Row& r : rows) {
        key.AddRow(r.written);
        key.SetCell(key.LastIndex(), 1, r.tap);
        key.SetCell(key.LastIndex(), 2, r.shown);
    }
    return key;
}

std::vector<ui::DrawOp> draw(const std::vector<Row>& rows, Integer beats = 4, Integer tempo = 60) {
    ui::Graphics g;
    scoring::drawTimingGraph(g, keyOf(rows), beats, tempoOf(tempo));
    return g.ops();
}

using Placed = std::tuple<const Picture*, double, double>;

// The pictures drawn after the legend, in order.
std::vector<Placed> marks(const std::vector<ui::DrawOp>& ops) {
    std::vector<Placed> out;
    int legend = 4;
    for (const ui::DrawOp& op : ops) {
        if (op.kind != ui::DrawOp::PictureOp) continue;
        if (legend > 0) {
            --legend;
            continue;
        }
        out.emplace_back(op.picture, op.x, op.y);
    }
    return out;
}

std::vector<ui::DrawOp> lines(const std::vector<ui::DrawOp>& ops) {
    std::vector<ui::DrawOp> out;
    for (const ui::DrawOp& op : ops)
        if (op.kind == ui::DrawOp::LineOp) out.push_back(op);
    return out;
}

TEST(TimingGraph, WorkedExamplePlacesMarksOnTwoBarRows) {
    const auto ops = draw({{"150", "153", "153"}, {"540", "", ""}});
    EXPECT_EQ(marks(ops), (std::vector<Placed>{{res::bldot(), 321, 55},
                                               {res::bbdot(), 315, 45},
                                               {res::bbdot(), 135, 100}}));
    // Two rows of grid: each a row line, 9 beat ticks, a start line and a bar line.
    const auto grid = lines(ops);
    ASSERT_EQ(grid.size(), 2u * 12);
    for (int r = 0; r < 2; ++r) {
        const double y = 55 + 55 * r;
        const ui::DrawOp& rowLine = grid[12 * r];
        EXPECT_EQ(std::tie(rowLine.x, rowLine.y, rowLine.x2, rowLine.y2), std::make_tuple(20.0, y, 980.0, y));
        for (int j = 0; j <= 8; ++j) {
            const ui::DrawOp& tick = grid[12 * r + 1 + j];
            EXPECT_EQ(std::tie(tick.x, tick.y, tick.x2, tick.y2),
                      std::make_tuple(20.0 + 120 * j, y - 10, 20.0 + 120 * j, y + 10));
        }
        const ui::DrawOp& start = grid[12 * r + 10];
        const ui::DrawOp& bar = grid[12 * r + 11];
        EXPECT_EQ(std::tie(start.x, start.y, start.x2, start.y2), std::make_tuple(20.0, y - 20, 20.0, y + 20));
        EXPECT_EQ(std::tie(bar.x, bar.y, bar.x2, bar.y2), std::make_tuple(500.0, y - 20, 500.0, y + 20));
        for (const ui::DrawOp* op : {&rowLine, &start, &bar}) EXPECT_EQ(qRed(op->color) + qGreen(op->color) + qBlue(op->color), 0);
    }
}

TEST(TimingGraph, LegendComesFirstInTheGraphFont) {
    const auto ops = draw({});
    ASSERT_EQ(ops.size(), 8u);  // an empty answer key: the legend alone
    const std::vector<std::tuple<const Picture*, double, QString, double>> legend = {
        {res::bbdot(), 10, "= as written ", 30},
        {res::gdot(), 140, "= spot on", 160},
        {res::bldot(), 270, "= almost correct", 290},
        {res::rdot(), 420, "= whoops!", 440}};
    for (std::size_t i = 0; i < legend.size(); ++i) {
        const auto& [pic, px, text, tx] = legend[i];
        const ui::DrawOp& p = ops[2 * i];
        const ui::DrawOp& t = ops[2 * i + 1];
        ASSERT_EQ(p.kind, ui::DrawOp::PictureOp);
        EXPECT_EQ(std::make_tuple(p.picture, p.x, p.y), std::make_tuple(pic, px, 10.0));
        ASSERT_EQ(t.kind, ui::DrawOp::TextOp);
        EXPECT_EQ(t.text, text);
        EXPECT_EQ(t.x, tx);
        EXPECT_EQ(t.font, "cooper black");
        EXPECT_EQ(t.size, 10.5);  // 14 pixels
        EXPECT_TRUE(t.bold);
    }
}

TEST(TimingGraph, RowsFollowTheBeatsInABarAndTheLastNote) {
    struct Case {
        Integer beats;
        QString lastOnset;
        double rowEnd, barLine;
        int ticks, rows;
    };
    // Tempo 60: two bars of b beats are 120*b ticks.
    for (const Case& c : {Case{2, "0", 500, 260, 5, 1}, Case{5, "540", 1220, 620, 11, 1},
                          Case{5, "600", 1220, 620, 11, 2}, Case{4, "3780", 980, 500, 9, 8}}) {
        SCOPED_TRACE(c.beats);
        const auto grid = lines(draw({{"0", "0", "0"}, {c.lastOnset, "", ""}}, c.beats));
        const int perRow = 1 + c.ticks + 2;
        ASSERT_EQ(int(grid.size()), perRow * c.rows);
        EXPECT_EQ(grid[0].x2, c.rowEnd);
        EXPECT_EQ(grid[c.ticks].x, c.rowEnd);  // the last beat tick stands at the row's end
        EXPECT_EQ(grid[perRow - 1].x, c.barLine);
        EXPECT_EQ(grid[perRow * (c.rows - 1)].y, 55.0 + 55 * (c.rows - 1));
    }
}

TEST(TimingGraph, PlayedMarkTellsHowFarTheTapWas) {
    struct Case {
        QString written, tap, shown;
        const Picture* played;  // nullptr: only the written mark
        double x, y;
    };
    const std::vector<Case> cases = {
        {"150", "150", "150", res::gdot(), 315, 55},
        {"150", "155", "155", res::bldot(), 325, 55},
        {"150", "145", "145", res::bldot(), 305, 55},
        {"150", "156", "156", res::rdot(), 327, 55},
        {"150", "144", "144", res::rdot(), 303, 55},
        {"150", "", "", nullptr, 0, 0},           // no tap
        // 40 late, placed in the next span but on the note's row; 490 ticks
        // come out as 489 beat units in Double arithmetic.
        {"450", "490", "490", res::rdot(), 33, 55},
        {"0", "-3", "-3", res::bldot(), 9, 55},      // before the first beat
        {"480", "", "-480", res::rdot(), 15, 110},   // missed on a later row's first beat
        {"150", "153", "", res::bldot(), 15, 55},    // no correction ran: the mark stands at the row start
        {"3", "", "", nullptr, 0, 0},                // untapped near the first beat: still no tap
        {"0", "0", "0", res::gdot(), 15, 55},        // a real tap at tick 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.written + " " + c.tap + " " + c.shown).toStdString());
        const auto got = marks(draw({{c.written, c.tap, c.shown}}));
        std::vector<Placed> want;
        if (c.played) want.emplace_back(c.played, c.x, c.y);
        const double writtenPlace = platform::Val(c.written);
        const double row = std::floor(writtenPlace / 480);
        want.emplace_back(res::bbdot(), 15 + 2 * (writtenPlace - 480 * row), 45 + 55 * row);
        EXPECT_EQ(got, want);
    }
}

TEST(TimingGraph, ChangedBeatsCutTheOldTimesByTheNewRows) {
    // Recorded with 4 beats at tempo 60; shown with 2 beats, a row is 240 ticks.
    const auto got = marks(draw({{"300", "300", "300"}}, 2));
    EXPECT_EQ(got, (std::vector<Placed>{{res::gdot(), 135, 110}, {res::bbdot(), 135, 100}}));
}

TEST(TimingGraph, WithoutATestTempoOnlyTheLegendShows) {
    ui::Graphics g;
    scoring::drawTimingGraph(g, keyOf({{"150", "153", "153"}}), 4, tempoOf(0));
    EXPECT_EQ(g.ops().size(), 8u);
}

TEST(TimingGraph, ATempoOtherThanSixtyPlacesByBeatUnits) {
    // At 30 ticks per beat a note at tick 75 is 2.5 beats in: 150 beat units.
    const auto got = marks(draw({{"75", "76", "76"}}, 4, 30));
    EXPECT_EQ(got, (std::vector<Placed>{{res::bldot(), 319, 55}, {res::bbdot(), 315, 45}}));
}

}  // namespace
