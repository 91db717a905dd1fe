// Taps from the computer keyboard and from MIDI, and the one-bar tap strip.
#include "engine/Taps.h"

#include <optional>

#include "app/Beatlark.h"
#include "app/Module1.h"
#include "engine/PitchWalk.h"
#include "engine/Window1.h"
#include "platform/EventTime.h"
#include "platform/Failure.h"
#include "platform/Scheduler.h"
#include "platform/TextNumbers.h"
#include "platform/midi/PortMidiKit.h"
#include "resources/Resources.h"

namespace engine {

KeyVerdict keyVerdict(const TapState& s) {
    if (s.midiInput) return KeyVerdict::Swallow;
    if (s.listenPlay && !s.allowPlay) return KeyVerdict::Swallow;
    if (s.listenPlay && s.countIn) return KeyVerdict::Swallow;
    if (s.notesPlayed >= s.notesExpected) return KeyVerdict::Swallow;
    if (s.sinceOrigin < s.barLength - kEarlyTapTicks) return KeyVerdict::PassOn;
    return KeyVerdict::Tap;
}

bool midiTapAccepted(const TapState& s) {
    return s.notesPlayed < s.notesExpected && !(s.listenPlay && !s.allowPlay) &&
           s.sinceOrigin >= s.barLength - kEarlyTapTicks;
}

Integer tapMarkPlace(double onset, Integer barLength, Integer tapTime, Integer inBarBeatUnits) {
    // Onsets and bar lengths of a test fit 32 bits; the remainder is taken there.
    const auto whole = std::int32_t(platform::truncToInt(onset));
    const auto bar = std::int32_t(barLength);
    const bool onBarLine = bar == 0 || whole % bar == 0;
    if (onBarLine && onset > double(tapTime)) return 0;
    return inBarBeatUnits;
}

}  // namespace engine

namespace {

using Integer = Window1::Integer;
using platform::deref;

// Passes of the MIDI loop in one run; the queue holds 100 messages, so this
// only ends a device that keeps reporting waiting messages it never delivers.
constexpr int kMaxMidiPasses = 1000;

Integer barLength(Window1& w) { return w.ts(60) * w.beatsinbar; }

// `tick` is the tick of the tap's moment: every decision and every time
// written for one tap comes from that one reading of the clock.
engine::TapState tapState(Window1& w, Integer tick) {
    engine::TapState s;
    s.midiInput = Module1::midiinput;
    s.listenPlay = w.listenplay;
    s.allowPlay = w.allowplay;
    s.countIn = Module1::countin;
    s.notesPlayed = w.notesplayedsofar;
    s.notesExpected = w.notessofar;
    s.sinceOrigin = tick - w.continuoustime;
    s.barLength = barLength(w);
    return s;
}

// Writes a tap at `tick` into row `row` of the answer key and marks it on the
// strip. `pitch` is the pitch index a keyboard tap sounded; MIDI taps keep the row's.
void recordTap(Window1& w, int row, std::optional<Integer> pitch, Integer tick) {
    auto& key = deref(w.notelist, "answer key").table();
    const double onset = platform::Val(key.Cell(row, 0));
    const Integer barlen = barLength(w);
    const Integer tapTime = tick - w.continuoustime - barlen;
    const Integer inBar = w.tempoplace(tick - Module1::startruntime);
    if (w.notecount >= 0 && w.notecount < Integer(w.place.size()))
        w.place[std::size_t(w.notecount)] = engine::tapMarkPlace(onset, barlen, tapTime, inBar);
    key.SetCell(row, 1, platform::Str(tapTime));
    if (pitch) key.SetCell(row, 3, platform::Str(*pitch));
}

bool rowExists(Window1& w, Integer row) {
    return row >= 0 && row <= deref(w.notelist, "answer key").table().RowCount() - 1;
}

void takeTap(Window1& w, std::optional<Integer> pitch, Integer tick) {
    // Once a test has ended or been stopped its answer key is final: a key
    // between tests is sounded and counted like a tap without a row.
    if (w.Timer1.Enabled() && rowExists(w, Module1::allnotes)) recordTap(w, int(Module1::allnotes), pitch, tick);
    Module1::allnotes += 1;
    w.notecount += 1;
    deref(w.Canvas2, "tap strip").Refresh();
}

Integer midiNoteOf(Integer pitch) {
    if (pitch < 0 || pitch >= Integer(Module1::midinote.size()))
        throw platform::OutOfBoundsException("pitch index out of range");
    return Module1::midinote[std::size_t(pitch)];
}

// A pitch without a note fails before anything changes; the tap is
// written at its tick, then sounded.
void keyboardTap(Window1& w, Integer tick) {
    const Integer pitch = w.nextnote;
    const int note = int(midiNoteOf(pitch));
    w.notesplayedsofar += 1;
    Module1::lastnoteplayed = pitch;
    w.nextnote = engine::nextTapPitch(
        w.pagenumber == w.bars - 1, w.notesplayedsofar, w.notessofar, w.nextnote, Module1::lastnoteplayed,
        [](Integer previous) {
            return engine::pitchWalkNext(previous, deref(App().Randomizer, "no random generator"));
        });
    takeTap(w, pitch, tick);
    w.NotePlayer1.allNotesOff();
    w.NotePlayer1.PlayNote(note, 120);
}

}  // namespace

bool Window1::TextField1_KeyDown(const QString&, Integer momentMicros) {
    try {
        const Integer tick = platform::ticksFromMicros(momentMicros);
        switch (engine::keyVerdict(tapState(*this, tick))) {
        case engine::KeyVerdict::Swallow: return true;
        case engine::KeyVerdict::PassOn: return false;
        case engine::KeyVerdict::Tap: break;
        }
        keyboardTap(*this, tick);
        return true;
    } catch (...) {
        // A failed tap is dropped; the key goes on to the field.
        return false;
    }
}

void engine::readMidiTaps(Window1& w) {
    // Without a stream object (no input device at start-up) there is nothing to read.
    if (!Module1::s) return;
    PortMidiStreamMBS& stream = *Module1::s;
    if (stream.DeviceID() < 0) stream.OpenInput(0, 100);
    for (int pass = 0; pass < kMaxMidiPasses && stream.Poll() > 0; ++pass) {
        std::shared_ptr<PortMidiEventMBS> event;
        if (stream.Read(event) != 1 || !event) continue;
        // A message waits here until this run reads it: it counts from when
        // it arrived, as the MIDI system stamped it, when that is known.
        const Integer tick = platform::ticksFromMicros(
            platform::eventMoment(platform::scheduler().nowMicros(), event->Timestamp()));
        if (event->Status() != 144) continue;  // note-offs, other channels, controllers
        if (event->Data2() == 0) {
            w.NotePlayer1.PlayNote(event->Data1(), 0);  // ends an echoed note
            continue;
        }
        if (!midiTapAccepted(tapState(w, tick))) continue;
        if (Module1::playmidinotes) w.NotePlayer1.PlayNote(event->Data1(), 127);
        w.notesplayedsofar += 1;
        takeTap(w, std::nullopt, tick);
    }
}

void Window1::Canvas2_Paint(ui::Graphics& g) {
    // One bar at 120 pixels a beat (2 pixels a beat unit) from x 100.
    g.ForeColor = 0x000000;
    const double end = 100.0 + 120.0 * double(beatsinbar);
    g.DrawLine(100, 10, end, 10);
    for (Integer beat = 0; beat <= beatsinbar; ++beat) {
        const double x = 100.0 + 120.0 * double(beat);
        g.DrawLine(x, 5, x, 15);
    }
    for (Integer mark : place)
        if (mark != -1) g.DrawPicture(res::bdot(), 2.0 * double(mark) + 92.0, 3);
}
