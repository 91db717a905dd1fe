#include "app/Module1.h"
#include "engine/LookAhead.h"
#include "engine/TestSignals.h"
#include "engine/Window1.h"
#include "options/OptionWindow.h"
#include "platform/Failure.h"
#include "platform/Scheduler.h"
#include "platform/audio/AudioOutput.h"
#include "resources/Resources.h"
#include "scoring/ResultsWindow.h"

namespace {

using platform::deref;

// A replay still running when a test is armed would sound the old taps over
// the count-in and keep moving the shared counters: it stops first, as its
// own stop button would stop it (the tempo slider is then left to the arm).
void stopReplay(Window1& w) {
    if (!w.replaytimer.Enabled()) return;
    w.replaytimer.setEnabled(false);
    if (resultswin* results = resultswin::current())
        deref(results->BevelButton1, "results replay button").setIcon(res::play());
    w.NotePlayer1.allNotesOff();
    engine::cancelPlannedSounds(w);
}

void arm(Window1& w) {
    stopReplay(w);
    audio::output().wake();  // the count-in starts after the pause before a test
    deref(w.BevelButton1, "start button").setIcon(res::stop());
    w.prestarttimer.setEnabled(true);
    engine::setResultsAndOptionsUsable(w, false);
    deref(w.Slider1, "tempo slider").setEnabled(false);
    optionwin::get()->Close();
    w.prestarttimer.Reset();
    // The count-in begins in the tick in which the pause is due to end, on
    // the clock, however late its timer fires; its first click is handed
    // over now, to be heard as that tick begins.
    w.countinstart = platform::ticksFromMicros(platform::scheduler().nowMicros() + w.prestarttimer.Period() * 1000);
    engine::playClick(res::hi(), *w.countinstart);
    deref(w.resultbox, "result box").setVisible(false);
    deref(w.BevelButton5, "new-test button").setVisible(false);
    deref(w.Canvas1, "notation canvas").Refresh();
}

void stop(Window1& w) {
    w.NotePlayer1.allNotesOff();
    engine::cancelPlannedSounds(w);
    w.countinstart.reset();
    auto& start = deref(w.BevelButton1, "start button");
    if (Module1::reptest && deref(w.retestlist, "repeat list").table().RowCount() >= 1) {
        start.setIcon(res::repeat());
        deref(w.BevelButton5, "new-test button").setVisible(true);
    } else {
        start.setIcon(res::go());
    }
    w.prestarttimer.setEnabled(false);
    w.Timer1.setEnabled(false);
    deref(w.Slider1, "tempo slider").setEnabled(true);
    if (deref(w.notelist, "answer key").table().RowCount() - 1 > 0) w.correctnotelist();
    engine::setResultsAndOptionsUsable(w, true);
    Module1::countin = true;
    deref(w.Canvas1, "notation canvas").Refresh();
    deref(w.Canvas2, "tap strip").Refresh();
    deref(w.lisplaylabel, "mode label").setVisible(false);
    deref(w.TextField1, "tap field").setText(QString());
    resultswin::showLastTest();
}

}  // namespace

void Window1::BevelButton1_Action() {
    const Picture* icon = deref(BevelButton1, "start button").Icon();
    if (icon == res::go() || icon == res::repeat()) arm(*this);
    else if (icon == res::stop()) stop(*this);
}

void Window1::prestarttimer_Action() {
    prestarttimer.setEnabled(false);
    starttest();
}

void Window1::starttest() {
    place.fill(-1);
    notecount = 0;
    deref(notelist, "answer key").table().DeleteAllRows();
    startofnote = 0;
    pagenumber = 0;
    Module1::metcount = 0;
    Module1::allnotes = 0;
    notessofar = 0;
    notesplayedsofar = 0;
    nextnote = 0;
    listening = false;
    lastnotesounded = 0;
    refreshcanvas2 = false;
    refreshrow = 0;
    // Left True by the last test, it would let a late beat at the end of the
    // count-in bar turn the page before the first bar has been played.
    newpagecheck = false;
    Module1::lasttesttickspeed = Module1::tickspeed;
    Timer1.setPeriod(10);
    Timer1.setEnabled(true);
    Module1::metcount = 0;
    // The origin is the tick the pause was due to end in (its click was
    // handed over when the test was armed), not the tick its timer fired in.
    const Integer origin = countinstart.value_or(platform::TickCount());
    if (!countinstart) engine::playClick(res::hi(), origin);
    countinstart.reset();
    Module1::startruntime = origin;
    continuoustime = origin;
    lastticktime = 0;
    newtick = 0;
    rowsqueued = 0;
    metronome.start(origin, ts(60), beatsinbar,
                    engine::testEndTick(origin, ts(60) * beatsinbar, bars, listenplay,
                                        listenplay ? 1 : ts(Module1::earlychange)));
    auto& field = deref(TextField1, "tap field");
    field.setText(QString());
    field.setFocus();
    Module1::lastnoteplayed = -1;
    Module1::countin = true;
    auto& label = deref(lisplaylabel, "mode label");
    label.setVisible(true);
    engine::showModeLabel(label, engine::kRed, QStringLiteral("COUNT IN"));
    deref(Canvas2, "tap strip").Refresh();
    deref(Canvas1, "notation canvas").Refresh();
    engine::queueTestSounds(*this);
}

void Window1::endtimer_Action() { NotePlayer1.allNotesOff(); }
