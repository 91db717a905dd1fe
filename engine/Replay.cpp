#include "app/Module1.h"
#include "engine/TestSignals.h"
#include "engine/Window1.h"
#include "platform/Failure.h"
#include "platform/Scheduler.h"
#include "platform/TextNumbers.h"
#include "resources/Resources.h"
#include "scoring/ReplayControl.h"
#include "scoring/ResultsWindow.h"

namespace {

// However the tick ends a replay: all notes off half a second later, the
// tick off, the button back to `play`, the tempo slider usable again.
void endReplay(Window1& w) {
    w.endtimer.setEnabled(true);  // a switched-off timer would not restart
    w.endtimer.Reset();
    w.replaytimer.setEnabled(false);
    engine::cancelPlannedSounds(w);
    if (resultswin* results = resultswin::current()) results->BevelButton1->setIcon(res::play());
    platform::deref(w.Slider1, "tempo slider").setEnabled(true);
}

}  // namespace

// The replay tick: sounds the recorded taps, re-timed to the current tempo,
// against a metronome at that tempo. It ends at the first note without a tap
// or after the last row. The taps and the clicks are handed to the output
// ahead of their ticks (engine/LookAhead.h); the run only counts them.
void Window1::replaytimer_Action() {
    engine::queueReplaySounds(*this);
    const platform::TextTable& key = platform::deref(notelist, "answer key").table();
    const int row = int(lastnotesounded);
    if (row < 0 || row >= key.RowCount() || key.Cell(row, 1).isEmpty()) {
        endReplay(*this);
        return;
    }

    // At most one row sounds per run; rows due together follow on the
    // next runs.
    const Integer due = replayts(platform::truncToInt(platform::Val(key.Cell(row, 1))));
    if (platform::TickCount() - continuoustime >= due) {
        engine::soundDueRow(*this, scoring::rowNote(key, row));
    }

    const Integer beat = replaymetts(60);
    const Integer inBar = platform::TickCount() - Module1::startruntime;
    newtick = inBar - lastticktime;
    if (beat * beatsinbar - 1 < inBar) Module1::countin = false;
    if (newtick >= beat) {
        lastticktime = inBar;
        Module1::metcount += 1;
        if (Module1::metcount == beatsinbar) {
            Module1::startruntime = platform::TickCount();
            lastticktime = platform::TickCount() - Module1::startruntime;
            Module1::metcount = 0;
        }
    }

    if (lastnotesounded == key.RowCount()) endReplay(*this);
}
