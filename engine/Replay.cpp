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
    if (resultswin* results = resultswin::current()) results->BevelButton1->setIcon(res::play());
    platform::deref(w.Slider1, "tempo slider").setEnabled(true);
}

}  // namespace

// The replay tick: sounds the recorded taps, re-timed to the current tempo,
// against a metronome at that tempo. It ends at the first note without a tap
// or after the last row.
void Window1::replaytimer_Action() {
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
        // Sounds as of the tick at which it was due (the first run for a
        // tap before the replay's start).
        const std::int64_t at = engine::noteDue(*this, std::max(continuoustime + due, continuoustime));
        NotePlayer1.allNotesOffAt(at);
        if (auto note = scoring::rowNote(key, row)) NotePlayer1.PlayNoteAt(*note, 120, at);
        lastnotesounded += 1;
    }

    const Integer beat = replaymetts(60);
    const Integer inBar = platform::TickCount() - Module1::startruntime;
    newtick = inBar - lastticktime;
    if (beat * beatsinbar - 1 < inBar) Module1::countin = false;
    if (newtick >= beat) {
        lastticktime = inBar;
        if (Module1::metcount != beatsinbar - 1) engine::playClick(res::low(), Module1::startruntime + lastticktime);
        Module1::metcount += 1;
        if (Module1::metcount == beatsinbar) {
            Module1::startruntime = platform::TickCount();
            lastticktime = platform::TickCount() - Module1::startruntime;
            engine::playClick(res::hi(), Module1::startruntime);
            Module1::metcount = 0;
        }
    }

    if (lastnotesounded == key.RowCount()) endReplay(*this);
}
