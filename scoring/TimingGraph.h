#pragma once
// The timing graph of the results window: for every note of the answer key
// its written mark and the mark where it was played, on rows of two bars
// each, under a legend of the four mark pictures. It keeps no state: each
// drawing reads the answer key and the settings as they are.
#include <cstdint>
#include <functional>

#include "platform/TextTable.h"
#include "platform/ui/Graphics.h"

namespace scoring {

// What the graph needs to know of the last test's tempo. The conversions are
// the main window's own (ticks and beat units at the test's tempo).
struct GraphTempo {
    std::int64_t testTempo = 0;                                // ticks per beat; 0 before any test
    std::function<std::int64_t(std::int64_t)> ts;              // beat units -> ticks
    std::function<std::int64_t(std::int64_t)> tempoplace;      // ticks -> beat units
};

// The played mark a note gets; None when the note shows only its written mark.
enum class PlayedMark { None, SpotOn, Almost, Whoops };
// writtenTick: column 0; tapCell: column 1 as written; shownCell: column 2.
PlayedMark playedMarkFor(std::int64_t writtenTick, const QString& tapCell, const QString& shownCell);

// Pixel layout shared by the drawing and its readers.
constexpr int kRowTop = 55;     // y of the first row's line
constexpr int kRowStep = 55;    // between row lines
constexpr int kLineLeft = 20;   // x where a row's line starts
constexpr int kMarkLeft = 15;   // x of a mark at place 0
constexpr int kBeatWidth = 120; // pixels per beat (2 per beat unit)

// Draws the legend, then (when the answer key has rows and a test tempo is
// known) the grid and the marks.
void drawTimingGraph(ui::Graphics& g, const platform::TextTable& key, std::int64_t beatsinbar,
                     const GraphTempo& tempo);

}  // namespace scoring
