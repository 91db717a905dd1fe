#include "scoring/TimingGraph.h"

#include "platform/TextNumbers.h"
#include "resources/Resources.h"

namespace scoring {
namespace {

using Integer = std::int64_t;

Integer cellNumber(const platform::TextTable& key, int row, int column) {
    return platform::truncToInt(platform::Val(key.Cell(row, column)));
}

// A picture that could not be opened is left out; the rest of the graph
// still shows.
void drawMark(ui::Graphics& g, const Picture* p, double x, double y) {
    if (p && !p->isNull()) g.DrawPicture(p, x, y);
}

// The graph's text is 14 pixels high, the size its legend is spaced for:
// 10.5 points on the desktop's 96 dots per inch. Our stand-in for the heavy
// display face needs its bold weight.
constexpr double kTextPoints = 14.0 * 72.0 / 96.0;
// The legend's texts are placed by the middle of their capital letters at
// the dots' centre line, so the baseline lies half a capital's height below.
constexpr double kLegendBaselineDrop = 5;

void drawLegend(ui::Graphics& g) {
    struct Entry {
        Picture* (*picture)();
        int x;
        const char* text;
    };
    static const Entry legend[] = {{res::bbdot, 10, "= as written "},
                                   {res::gdot, 140, "= spot on"},
                                   {res::bldot, 270, "= almost correct"},
                                   {res::rdot, 420, "= whoops!"}};
    for (const Entry& e : legend) {
        drawMark(g, e.picture(), e.x, 10);
        g.DrawString(QString::fromLatin1(e.text), e.x + 20, 15 + kLegendBaselineDrop);
    }
}

void drawGridRow(ui::Graphics& g, Integer beatsinbar, Integer rowy) {
    g.ForeColor = qRgb(0, 0, 0);
    g.DrawLine(kLineLeft, rowy, beatsinbar * 2 * kBeatWidth + kLineLeft, rowy);
    for (Integer j = 0; j <= 2 * beatsinbar; ++j) {
        const double x = kLineLeft + kBeatWidth * j;
        g.DrawLine(x, rowy - 10, x, rowy + 10);
    }
    g.DrawLine(kLineLeft, rowy - 20, kLineLeft, rowy + 20);
    const double barLine = beatsinbar * kBeatWidth + kLineLeft;
    g.DrawLine(barLine, rowy - 20, barLine, rowy + 20);
}

const Picture* pictureOf(PlayedMark mark) {
    switch (mark) {
    case PlayedMark::SpotOn: return res::gdot();
    case PlayedMark::Almost: return res::bldot();
    case PlayedMark::Whoops: return res::rdot();
    case PlayedMark::None: break;
    }
    return nullptr;
}

}  // namespace

PlayedMark playedMarkFor(Integer e, const QString& tapCell, const QString& shownCell) {
    const Integer played = platform::truncToInt(platform::Val(tapCell));
    const Integer shown = platform::truncToInt(platform::Val(shownCell));
    // A note that got no tap shows no played mark, also when it was written
    // within five ticks of the first beat, where an empty tap cell (read as
    // tick 0) would otherwise pass for a tap close to it.
    if (tapCell.isEmpty() && shown == 0) return PlayedMark::None;
    if (played == e) return PlayedMark::SpotOn;
    if (e < played && played < e + 6) return PlayedMark::Almost;
    if (e - 6 < played && played < e) return PlayedMark::Almost;
    if (played == 0 && shown == 0) return PlayedMark::None;
    return PlayedMark::Whoops;
}

void drawTimingGraph(ui::Graphics& g, const platform::TextTable& key, Integer beatsinbar,
                     const GraphTempo& tempo) {
    g.TextSize = kTextPoints;
    g.TextFont = QStringLiteral("cooper black");
    g.Bold = true;
    drawLegend(g);

    const int rows = key.RowCount();
    if (rows == 0) return;
    // Before the first test has started there is no tempo to place the
    // times with: the legend stands alone.
    if (tempo.testTempo <= 0 || beatsinbar <= 0) return;
    const Integer twoBars = beatsinbar * tempo.ts(120);
    if (twoBars <= 0) return;

    const Integer lastrow = cellNumber(key, rows - 1, 0) / twoBars;
    for (Integer r = 0; r <= lastrow; ++r) drawGridRow(g, beatsinbar, kRowTop + kRowStep * r);

    const Integer rowspan = beatsinbar * 120;
    for (int k = 0; k < key.RowCount(); ++k) {
        const Integer written = cellNumber(key, k, 0);
        const Integer playedplace = tempo.tempoplace(cellNumber(key, k, 2)) % rowspan;
        const Integer writtenplace = tempo.tempoplace(written);
        const Integer rowy = kRowTop + kRowStep * (writtenplace / rowspan);
        const PlayedMark mark = playedMarkFor(written, key.Cell(k, 1), key.Cell(k, 2));
        if (mark != PlayedMark::None) drawMark(g, pictureOf(mark), kMarkLeft + 2 * playedplace, rowy);
        drawMark(g, res::bbdot(), kMarkLeft + 2 * (writtenplace % rowspan), rowy - 10);
    }
}

}  // namespace scoring
