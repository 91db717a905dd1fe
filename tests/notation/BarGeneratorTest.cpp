#include <gtest/gtest.h>

#include <QFontMetrics>
#include <map>
#include <vector>

#include "engine/PitchWalk.h"
#include "notation/BarGenerator.h"
#include "notation/NotationDrawing.h"
#include "notation/RhythmGroups.h"
#include "platform/TextNumbers.h"
#include "resources/Resources.h"
#include "support/AppFixture.h"

using notation::BeatChoice;
using notation::chooseGroup;

TEST(GroupChoice, RulesApplyInOrder) {
    platform::FixedSequence never({});
    BeatChoice repeat;
    repeat.repeated = 9;
    repeat.fixedCrotchet = true;
    EXPECT_EQ(chooseGroup(repeat, never), 9);  // a repeat wins even on a fixed beat
    BeatChoice fixed;
    fixed.fixedCrotchet = true;
    EXPECT_EQ(chooseGroup(fixed, never), 0);
}

TEST(GroupChoice, ARestNumberedOneNeverFollowsABeatWithoutANoteStart) {
    BeatChoice c;
    c.beatTicks = 60, c.stlevel = 0, c.level = 30;
    struct Case { std::int64_t beatStart, lastOnset; std::vector<std::int64_t> draws; std::int64_t result; } cases[] = {
        {240, 180, {1}, 1},         // exactly one beat since the last note: kept
        {300, 180, {1, 1, 5}, 5},   // more than a beat: 1 drawn again
        {300, 180, {8}, 8},         // the other rest numbers are kept
        {300, 180, {19}, 19},
        {270, 240, {1}, 1},         // after a note at the half beat
    };
    for (const auto& k : cases) {
        platform::FixedSequence seq(k.draws);
        c.beatStart = k.beatStart, c.lastOnset = k.lastOnset;
        EXPECT_EQ(chooseGroup(c, seq), k.result) << k.beatStart << " after " << k.lastOnset;
        EXPECT_EQ(seq.draws(), k.draws.size());
    }
}

// Records which group each random beat drew, told apart from the pitch
// walk's draws by their range (the level 0..30 is no pitch range).
class SpyRandom final : public platform::Random {
public:
    explicit SpyRandom(std::uint64_t seed) : inner_(seed) {}
    std::int64_t InRange(std::int64_t low, std::int64_t high) override {
        std::int64_t v = inner_.InRange(low, high);
        if (low == 0 && high == 30) groups.push_back(v);
        return v;
    }
    std::vector<std::int64_t> groups;
private:
    platform::SystemRandom inner_;
};

class GeneratingRepaint : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        openWindow();
        Window1& w = *window;
        for (int n = 0; n < notation::kGroupCount; ++n) {
            Module1::notes[n] = res::picture(QString::fromLatin1(notation::rhythmGroup(n).picture));
            Module1::notespace[n] = notation::rhythmGroup(n).notespace;
        }
        w.prestarttimer.setEnabled(false);
        w.Timer1.setEnabled(true);
        w.notelist->table().DeleteAllRows();
        w.retestlist->table().DeleteAllRows();
        w.pagenumber = w.startofnote = w.notessofar = w.refreshrow = 0;
        Module1::countin = true;
    }
    // Generates every page of a test, as the test engine asks for them.
    void generateTest() {
        Window1& w = *window;
        for (Module1::Integer p = 0; p < w.bars; ++p) {
            Module1::countin = (p == 0);
            w.Canvas1->runPaint();
            ASSERT_EQ(w.notessofar, w.notelist->table().RowCount()) << "page " << p;
        }
    }
    std::vector<std::int64_t> onsets() const {
        std::vector<std::int64_t> v;
        const auto& t = window->notelist->table();
        for (int r = 0; r < t.RowCount(); ++r) v.push_back(platform::truncToInt(platform::Val(t.Cell(r, 0))));
        return v;
    }
};

TEST_F(GeneratingRepaint, OnsetsFollowTheClosedFormulaAtEveryTempoAndBarLength) {
    for (int tempo : {20, 45, 60, 80}) {
        for (int beats = 2; beats <= 5; ++beats) {
            SCOPED_TRACE(testing::Message() << "tempo " << tempo << ", beats " << beats);
            SpyRandom spy(tempo * 10 + beats);
            App().setRandomizerForTesting(&spy);
            Window1& w = *window;
            w.beatsinbar = beats;
            w.bars = 4;
            Module1::lasttesttickspeed = tempo;
            Module1::stlevel = 0, Module1::level = 30;
            w.notelist->table().DeleteAllRows();
            w.pagenumber = w.startofnote = w.notessofar = 0;
            generateTest();

            // Rebuild the expected rows from the drawn groups.
            std::vector<std::int64_t> expected;
            std::vector<std::int64_t> groupCol;
            std::size_t draw = 0;
            const auto ts = [&](std::int64_t units) { return std::int64_t(double(units) / 60.0 * double(tempo)); };
            const int totalBeats = 4 * beats - 1;
            for (int beat = 0; beat < totalBeats; ++beat) {
                const bool fixed = beat == 0 || beat == totalBeats - 1;
                const std::int64_t g = fixed ? 0 : spy.groups.at(draw++);
                const int p = beat / beats, b = beat % beats + 1;
                for (int o : notation::rhythmGroup(int(g)).onsets)
                    expected.push_back((p * beats + b - 1) * ts(60) + ts(o));
            }
            EXPECT_EQ(draw, spy.groups.size() - std::count(spy.groups.begin() + draw, spy.groups.end(), 1));
            EXPECT_EQ(onsets(), expected);
            EXPECT_EQ(w.pagenumber, 3);
            App().setRandomizerForTesting(random.get());
        }
    }
}

TEST_F(GeneratingRepaint, AFourByFourTestHasFifteenGroupsAndEndsWithACrotchetAndTheClosingRest) {
    Window1& w = *window;
    Module1::lasttesttickspeed = 60;
    Module1::stlevel = 0, Module1::level = 2;
    generateTest();
    const auto& t = w.notelist->table();
    EXPECT_EQ(t.Cell(0, 0), "0");
    EXPECT_EQ(t.Cell(0, 4), "0");
    EXPECT_EQ(t.Cell(t.LastIndex(), 0), "840");  // beat 15 of 16
    EXPECT_EQ(t.Cell(t.LastIndex(), 4), "0");
    // The last page: three groups, then the closing rest, the rest at the pen.
    const auto& ops = w.Canvas1->lastOps();
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops.back().picture, res::CR());
    // Two notes in a row never share a pitch on one page.
    for (int r = 1; r < t.RowCount(); ++r) {
        const int pr = int(platform::Val(t.Cell(r - 1, 0))) / 240, pc = int(platform::Val(t.Cell(r, 0))) / 240;
        if (pr == pc) EXPECT_NE(t.Cell(r, 3), t.Cell(r - 1, 3)) << "row " << r;
    }
}

TEST_F(GeneratingRepaint, GroupsStandAQuarterSizeAtTheTruncatedPen) {
    Window1& w = *window;
    Module1::lasttesttickspeed = 60;
    Module1::stlevel = 0, Module1::level = 0;  // only crotchets
    w.bars = 4;
    w.pagenumber = 2;
    Module1::countin = false;
    w.Canvas1->runPaint();  // page 3, the last: three crotchets and the rest
    const auto& ops = w.Canvas1->lastOps();
    ASSERT_EQ(ops.size(), 4u);
    const double xs[] = {230, 280, 330, 380};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(ops[i].x, xs[i]);
        EXPECT_DOUBLE_EQ(ops[i].y, 100);
        EXPECT_DOUBLE_EQ(ops[i].w, ops[i].picture->width() * 0.25);
        EXPECT_DOUBLE_EQ(ops[i].sw, ops[i].picture->width());
    }
}

TEST_F(GeneratingRepaint, EveryGroupOfAPageShowsAndAPageThatFitsStandsAsLaidOut) {
    Window1& w = *window;
    Module1::lasttesttickspeed = 60;
    Module1::retest = true;
    w.bars = 4;
    struct Case {
        std::vector<int> groups;
        bool lastPage;
        bool fits;
    } cases[] = {
        {{14, 14, 14, 14, 14}, false, false},  // six sextuplet semiquavers five times: the widest page
        {{14, 14, 14, 14}, true, false},       // the same on the last page, with the closing rest
        {{4, 10, 12, 15, 28}, false, false},   // the quintuplet's last notehead just past the edge
        {{0, 25, 26, 27, 16}, false, false},
        {{14, 14, 14, 14}, false, false},      // four beats can pass the edge too
        {{0, 0, 0, 0, 0}, false, true},
        {{28, 4, 4, 2, 28}, false, false},     // half a pixel too wide
        {{0, 4, 4, 16, 16}, false, true},      // ends at x 724: fits as laid out
        {{4, 4, 4, 4}, true, true},
        {{2, 3, 4, 5}, false, true},
        {{0}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.groups.size() << " groups from " << c.groups.front()
                                        << (c.lastPage ? " on the last page" : ""));
        w.beatsinbar = Module1::Integer(c.groups.size()) + (c.lastPage ? 1 : 0);
        w.retestlist->table().DeleteAllRows();
        for (int n : c.groups) w.retestlist->table().AddRow(platform::Str(n));
        w.notelist->table().DeleteAllRows();
        w.refreshrow = w.startofnote = w.notessofar = 0;
        w.pagenumber = c.lastPage ? w.bars - 2 : 0;
        Module1::countin = !c.lastPage;
        w.Canvas1->runPaint();

        // The page as laid out: each picture at the pen, a quarter of its size.
        std::vector<const Picture*> pictures;
        std::vector<double> xs;
        std::int64_t pen = 0;
        for (int n : c.groups) {
            pictures.push_back(Module1::notes[n]);
            xs.push_back(230.0 + double(pen));
            pen = notation::advancePen(pen, notation::rhythmGroup(n).notespace, 0.25);
        }
        if (c.lastPage) pictures.push_back(res::CR()), xs.push_back(230.0 + double(pen));

        const auto& ops = w.Canvas1->lastOps();
        ASSERT_EQ(ops.size(), pictures.size());
        double right = 0;
        const double fit = ops[0].w / (ops[0].picture->width() * 0.25);
        for (std::size_t i = 0; i < ops.size(); ++i) {
            const auto& op = ops[i];
            EXPECT_EQ(op.picture, pictures[i]) << "group " << i;
            right = std::max(right, op.x + op.w);
            EXPECT_GE(op.x, 230.0);
            EXPECT_DOUBLE_EQ(op.sw, op.picture->width());
            EXPECT_DOUBLE_EQ(op.sh, op.picture->height());
            if (c.fits) {
                EXPECT_EQ(op.x, xs[i]) << "group " << i;
                EXPECT_EQ(op.y, 100.0);
                EXPECT_EQ(op.w, op.picture->width() * 0.25);
                EXPECT_EQ(op.h, op.picture->height() * 0.25);
            } else {
                // One factor for the whole page, pen and sizes alike, and the
                // noteheads stay on the staff line at y 160.
                EXPECT_NEAR(op.w, op.picture->width() * 0.25 * fit, 1e-9);
                EXPECT_NEAR(op.h, op.picture->height() * 0.25 * fit, 1e-9);
                EXPECT_NEAR(op.x, 230.0 + (xs[i] - 230.0) * fit, 1e-9);
                EXPECT_NEAR(op.y + 60.0 * fit, 160.0, 1e-9);
            }
        }
        EXPECT_LE(right, 725.0 + 1e-9);
        if (!c.fits) {
            EXPECT_LT(fit, 1.0);
            EXPECT_NEAR(right, 725.0, 1e-9);  // no smaller than it must be
        }
        // The answer key's times are those of the groups, whatever the drawing
        // (the page was started with startofnote 0).
        std::vector<std::int64_t> expected;
        const std::int64_t pageStart = 60 * w.pagenumber;
        for (std::size_t b = 0; b < c.groups.size(); ++b)
            for (int o : notation::rhythmGroup(c.groups[b]).onsets) expected.push_back(pageStart + std::int64_t(b) * 60 + o);
        EXPECT_EQ(onsets(), expected);
    }
}

TEST_F(GeneratingRepaint, RandomTestsOfFiveBeatsShowEveryGroupWhole) {
    Window1& w = *window;
    Module1::lasttesttickspeed = 60;
    Module1::stlevel = 0, Module1::level = 30;
    w.beatsinbar = 5, w.bars = 16;
    auto paint = w.Canvas1->Paint;
    int pages = 0;
    w.Canvas1->Paint = [&, paint](ui::Graphics& g) {
        paint(g);
        ++pages;
        for (const auto& op : g.ops()) {
            EXPECT_GE(op.x, 230.0);
            EXPECT_LE(op.x + op.w, 725.0 + 1e-9) << "page " << w.pagenumber;
        }
    };
    for (int round = 0; round < 20; ++round) {
        w.notelist->table().DeleteAllRows();
        w.pagenumber = w.startofnote = w.notessofar = 0;
        generateTest();
    }
    EXPECT_EQ(pages, 20 * 16);
}

TEST_F(GeneratingRepaint, ARepeatDrawsTheListAndAShortListFallsBackToTheRules) {
    Window1& w = *window;
    Module1::lasttesttickspeed = 60;
    Module1::retest = true;
    for (const char* n : {"0", "2", "1", "4", "3"}) w.retestlist->table().AddRow(QString::fromLatin1(n));
    Module1::stlevel = 0, Module1::level = 0;
    w.bars = 4, w.beatsinbar = 4;
    generateTest();
    const auto& t = w.notelist->table();
    // Beats 1..5 from the list (0, 2, rest, 4, 3), the rest crotchets.
    const auto all = onsets();
    std::vector<std::int64_t> head(all.begin(), all.begin() + 9);
    EXPECT_EQ(head, (std::vector<std::int64_t>{0, 60, 90, 180, 195, 210, 225, 270, 300}));
    EXPECT_EQ(t.Cell(1, 4), "2");
    EXPECT_EQ(w.refreshrow, 15);
}

TEST_F(GeneratingRepaint, TheCountInTextIsDrawnFortyPixelsHigh) {
    res::installFonts();
    Window1& w = *window;
    w.beatsinbar = 4;
    w.prestarttimer.setEnabled(true);
    w.Canvas1->runPaint();
    const QImage shown = w.Canvas1->grab().toImage();
    // The rows holding the text's colour, from the top of the "4" and the
    // "b" to the baseline.
    int top = -1, bottom = -1;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            if (c.red() > 150 && c.blue() > 200 && c.green() < 80) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
    ASSERT_GE(top, 0) << "no count-in text on the canvas";
    EXPECT_EQ(bottom, 149);  // the baseline at y 150
    QFont font = res::formFont(QStringLiteral("Helvetica"));
    font.setPixelSize(40);
    const QRect ink = QFontMetrics(font).tightBoundingRect(QStringLiteral("4 beats count in"));
    EXPECT_NEAR(bottom - top + 1, ink.height(), 2);
}

TEST_F(GeneratingRepaint, CountInTextAndCoverGenerateNothing) {
    Window1& w = *window;
    w.beatsinbar = 5;
    w.prestarttimer.setEnabled(true);
    w.Canvas1->runPaint();
    ASSERT_EQ(w.Canvas1->lastOps().size(), 1u);
    const auto& text = w.Canvas1->lastOps()[0];
    EXPECT_EQ(text.text, "5 beats count in");
    EXPECT_EQ(text.font, "Helvetica");
    EXPECT_EQ(text.size, 40);
    EXPECT_EQ(text.unit, ui::TextUnit::Pixel);  // pixels, like the form's other sizes
    EXPECT_EQ(text.color, 0xFFC000FFu);
    EXPECT_EQ(text.x, 250);
    EXPECT_EQ(text.y, 150);
    w.prestarttimer.setEnabled(false);
    w.Timer1.setEnabled(false);
    w.Canvas1->runPaint();
    ASSERT_EQ(w.Canvas1->lastOps().size(), 1u);
    EXPECT_EQ(w.Canvas1->lastOps()[0].picture, res::cover());
    EXPECT_EQ(w.notelist->table().RowCount(), 0);
}
