// The test tick: every 10 ms while a test runs it hands the coming clicks
// and listening notes to the output, reads MIDI taps, sounds a listening
// bar, turns the page, clears the tap strip, ends the count-in and counts
// the beats. The clicks are not sounded where the beats are counted: they
// come from the plan of the beats (engine/LookAhead.h), heard as each
// beat's tick begins.
#include <cmath>

#include "app/Module1.h"
#include "engine/Taps.h"
#include "engine/TestSignals.h"
#include "engine/Window1.h"
#include "platform/Failure.h"
#include "platform/Scheduler.h"
#include "platform/TextNumbers.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"
#include "scoring/ResultsWindow.h"

namespace {

using Integer = Window1::Integer;
using platform::deref;
using platform::TickCount;

// Read afresh at every comparison: a run can straddle a tick.
Integer inBarTime() { return TickCount() - Module1::startruntime; }

void soundListeningBar(Window1& w) {
    if (!w.listening) return;
    const auto& key = deref(w.notelist, "answer key").table();
    if (w.lastnotesounded > key.RowCount() - 1) return;
    const int row = int(w.lastnotesounded);
    const double onset = platform::Val(key.Cell(row, 0));
    if (double(TickCount() - w.continuoustime) < onset) return;
    const Integer pitch = platform::truncToInt(platform::Val(key.Cell(row, 3)));
    if (pitch < 0 || pitch >= Integer(Module1::midinote.size()))
        throw platform::OutOfBoundsException("pitch index out of range");
    // The bar's first notes, drawn at the page turn in the tick they are
    // due, were written too late to be handed over: they sound at once.
    engine::soundDueRow(w, int(Module1::midinote[std::size_t(pitch)]));
}

void endTest(Window1& w) {
    w.Timer1.setEnabled(false);
    deref(w.lisplaylabel, "mode label").setVisible(false);
    auto& start = deref(w.BevelButton1, "start button");
    if (!Module1::reptest) {
        start.setIcon(res::go());
    } else {
        start.setIcon(res::repeat());
        Module1::retest = true;
        w.setrepeat();
        deref(w.BevelButton5, "new-test button").setVisible(true);
    }
    w.correctnotelist();
    Module1::lasttesttickspeed = Module1::tickspeed;
    deref(w.Canvas1, "notation canvas").Refresh();
    engine::setResultsAndOptionsUsable(w, true);
    deref(w.Slider1, "tempo slider").setEnabled(true);
    deref(w.Canvas2, "tap strip").Refresh();
    w.NotePlayer1.allNotesOff();
    engine::cancelPlannedSounds(w);
    resultswin::showLastTest();
    w.showresults();
}

// Returns false when the test has ended.
bool turnPage(Window1& w, Integer barlen, Integer margin) {
    if (!(w.newpagecheck && inBarTime() > barlen - margin && !Module1::countin)) return true;
    if (w.pagenumber == w.bars - 1 && !w.listening) {
        endTest(w);
        return false;
    }
    if (!w.listening) {
        if (w.listenplay) {
            const Integer rows = deref(w.notelist, "answer key").table().RowCount();
            if (Module1::allnotes < rows) Module1::allnotes = rows;
            engine::showModeLabel(deref(w.lisplaylabel, "mode label"), engine::kRed,
                                  QStringLiteral("LISTEN "));
        }
        deref(w.Canvas1, "notation canvas").Refresh();
        w.newpagecheck = false;
    }
    return true;
}

void clearTapStripNearBarEnd(Window1& w, Integer barlen) {
    if (inBarTime() > barlen - 10 && inBarTime() < barlen - 5 && !w.refreshcanvas2) {
        w.place.fill(-1);
        deref(w.Canvas2, "tap strip").Refresh();
        w.refreshcanvas2 = true;
    }
}

void endBar(Window1& w) {
    Module1::startruntime = TickCount();
    w.lastticktime = TickCount() - Module1::startruntime;
    if (!w.listening && w.listenplay && !Module1::countin && w.pagenumber == 0)
        engine::showModeLabel(deref(w.lisplaylabel, "mode label"), engine::kRed, QStringLiteral("LISTEN"));
    w.notecount = 0;
    if (w.listenplay) {
        if (w.listening) {
            w.listening = false;
        } else {
            // A listening bar begins; the answer key's time axis leaves it out.
            w.allowplay = false;
            w.listening = true;
            w.continuoustime += w.ts(60) * w.beatsinbar;
        }
    }
    Module1::metcount = 0;
    w.newpagecheck = true;
}

void countBeat(Window1& w) {
    if (w.newtick < w.ts(60)) return;
    w.lastticktime = inBarTime();
    Module1::metcount += 1;
    if (Module1::metcount == w.beatsinbar - 1) {
        auto& label = deref(w.lisplaylabel, "mode label");
        if (w.listening && w.listenplay && !Module1::countin)
            engine::showModeLabel(label, engine::kGreen, QStringLiteral("PLAY"));
        if (!w.listenplay && w.pagenumber == 0)
            engine::showModeLabel(label, engine::kGreen, QStringLiteral("PLAY"));
        w.refreshcanvas2 = false;
    }
    if (Module1::metcount == w.beatsinbar) endBar(w);
}

void runTick(Window1& w) {
    engine::queueTestSounds(w);
    if (Module1::midiinput) engine::readMidiTaps(w);
    soundListeningBar(w);
    const Integer barlen = w.ts(60) * w.beatsinbar;
    const Integer margin = w.listenplay ? 1 : w.ts(Module1::earlychange);
    w.newtick = inBarTime() - w.lastticktime;
    if (w.listening && inBarTime() > barlen - engine::kEarlyTapTicks) w.allowplay = true;
    if (!turnPage(w, barlen, margin)) return;
    clearTapStripNearBarEnd(w, barlen);
    if (inBarTime() > barlen - 1) Module1::countin = false;
    countBeat(w);
}

}  // namespace

void Window1::Timer1_Action() {
    // A failing run is dropped and the next one starts afresh; the MIDI
    // stream is closed so that the next run opens it again.
    try {
        runTick(*this);
    } catch (...) {
        try {
            if (Module1::s) Module1::s->Close();
        } catch (...) {
        }
    }
}
