#include "engine/LookAhead.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/Module1.h"
#include "engine/TestSignals.h"
#include "engine/Window1.h"
#include "platform/Failure.h"
#include "platform/Scheduler.h"
#include "platform/TextNumbers.h"
#include "platform/audio/AudioOutput.h"
#include "resources/Resources.h"
#include "scoring/ReplayControl.h"

namespace engine {

std::int64_t lookAheadMicros() { return audio::output().leadMicros() + kRunMicros + kLateRunMicros; }

std::int64_t horizonMicros() { return platform::scheduler().nowMicros() + lookAheadMicros(); }

void Metronome::start(Integer originTick, Integer ticksPerBeat, Integer beatsInBar, Integer endTick) {
    running_ = ticksPerBeat > 0 && beatsInBar > 0;
    origin_ = originTick;
    perBeat_ = ticksPerBeat;
    perBar_ = beatsInBar;
    end_ = endTick;
    next_ = 1;
}

std::vector<Click> Metronome::due(std::int64_t untilMicros) {
    std::vector<Click> out;
    while (running_) {
        const Integer tick = origin_ + next_ * perBeat_;
        if (tick >= end_) {
            running_ = false;
            break;
        }
        if (platform::microsOfTick(tick) >= untilMicros) break;
        out.push_back({tick, next_ % perBar_ == 0});
        ++next_;
    }
    return out;
}

Integer testEndTick(Integer originTick, Integer barTicks, Integer bars, bool listenPlay, Integer earlyMargin) {
    if (listenPlay) return originTick + (1 + 2 * bars) * barTicks;
    const Integer lastBar = originTick + bars * barTicks;
    return lastBar + std::clamp<Integer>(barTicks - earlyMargin + 1, 0, barTicks);
}

std::int64_t noteDue(Window1& w, Integer tick) {
    w.lastnotedue = std::max(platform::microsOfTick(tick), w.lastnotedue + kRunMicros);
    return w.lastnotedue;
}

namespace {

void queueClicks(Window1& w, std::int64_t horizon) {
    for (const Click& c : w.metronome.due(horizon)) playClick(c.downbeat ? res::hi() : res::low(), c.tick);
}

// The rows from the first one not yet handed over, as long as `dueTick`
// gives each a tick (nullopt: the row is not to sound) before the horizon
// and `sound` takes it (false: the tick's own step deals with it).
template <class DueTick, class Sound>
void queueRows(Window1& w, std::int64_t horizon, DueTick dueTick, Sound sound) {
    const auto& key = platform::deref(w.notelist, "answer key").table();
    const std::int64_t now = platform::scheduler().nowMicros();
    for (Integer row = std::max(w.rowsqueued, w.lastnotesounded); row < key.RowCount(); ++row) {
        const auto tick = dueTick(key, int(row));
        // A row whose tick has begun already is the tick's own to sound, at once.
        if (!tick || platform::microsOfTick(*tick) >= horizon || platform::microsOfTick(*tick) < now) break;
        const std::int64_t last = w.lastnotedue;
        if (!sound(key, int(row), noteDue(w, *tick))) {
            w.lastnotedue = last;
            break;
        }
        w.rowsqueued = row + 1;
    }
}

}  // namespace

void queueTestSounds(Window1& w) {
    const std::int64_t horizon = horizonMicros();
    queueClicks(w, horizon);
    if (!w.listenplay || !w.metronome.running()) return;
    // The listening bar now, or the one that follows the count-in or a
    // playing bar: its time axis starts a bar later (the tick moves
    // continuoustime on when it begins).
    const Integer origin = w.listening ? w.continuoustime : w.continuoustime + w.ts(60) * w.beatsinbar;
    queueRows(
        w, horizon,
        [origin](const platform::TextTable& key, int row) -> std::optional<Integer> {
            return origin + Integer(std::ceil(platform::Val(key.Cell(row, 0))));
        },
        [&w](const platform::TextTable& key, int row, std::int64_t due) {
            const Integer pitch = platform::truncToInt(platform::Val(key.Cell(row, 3)));
            if (pitch < 0 || pitch >= Integer(Module1::midinote.size())) return false;  // the tick's own step fails on it
            w.NotePlayer1.allNotesOffAt(due);
            w.NotePlayer1.PlayNoteAt(int(Module1::midinote[std::size_t(pitch)]), 120, due);
            return true;
        });
}

void queueReplaySounds(Window1& w) {
    const std::int64_t horizon = horizonMicros();
    queueClicks(w, horizon);
    queueRows(
        w, horizon,
        [&w](const platform::TextTable& key, int row) -> std::optional<Integer> {
            if (key.Cell(row, 1).isEmpty()) return std::nullopt;  // the replay ends there
            const Integer due = w.replayts(platform::truncToInt(platform::Val(key.Cell(row, 1))));
            return w.continuoustime + std::max<Integer>(due, 0);
        },
        [&w](const platform::TextTable& key, int row, std::int64_t due) {
            w.NotePlayer1.allNotesOffAt(due);
            if (auto note = scoring::rowNote(key, row)) w.NotePlayer1.PlayNoteAt(*note, 120, due);
            return true;
        });
}

void soundDueRow(Window1& w, std::optional<int> note) {
    if (w.rowsqueued <= w.lastnotesounded) {
        w.NotePlayer1.allNotesOff();
        if (note) w.NotePlayer1.PlayNote(*note, 120);
        w.lastnotedue = platform::scheduler().nowMicros();
        w.rowsqueued = w.lastnotesounded + 1;
    }
    w.lastnotesounded += 1;
}

void cancelPlannedSounds(Window1& w) {
    w.metronome.stop();
    audio::output().cancelScheduled();
}

}  // namespace engine
