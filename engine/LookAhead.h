#pragma once
// What plans: the sounds of a test and of a replay are handed to the output
// ahead of their moments, so that each is heard when its tick begins rather
// than when a 10-ms run happens to notice it.
//
// Every run of the test tick and of the replay tick hands over what falls
// due before the horizon: now plus the output's lead, one run and room for
// a run that comes late. The clicks come from a plan of the beats on the
// grid the score uses (the count-in's first tick plus whole beats), the
// notes from the answer key. What each run decides (beats counted, page
// turns, labels, the score) is unchanged; only the sounding moves ahead.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

class Window1;

namespace engine {

using Integer = std::int64_t;

inline constexpr std::int64_t kRunMicros = 10'000;      // the period of both ticks
inline constexpr std::int64_t kLateRunMicros = 30'000;  // how late a run may come and still be in time
inline constexpr Integer kNoEnd = std::numeric_limits<Integer>::max();

// How far ahead of its moment a sound is handed over.
std::int64_t lookAheadMicros();
// Sounds due before this moment are handed over now.
std::int64_t horizonMicros();

struct Click {
    Integer tick = 0;
    bool downbeat = false;  // `hi`; the other beats are `low`
    bool operator==(const Click&) const = default;
};

// The metronome of a test or a replay: a beat every `ticksPerBeat` ticks
// from `originTick`, a downbeat every `beatsInBar` beats, nothing from
// `endTick` on. The downbeat at the origin is sounded by whoever starts the
// plan (the arm of a test, the replay button); the plan hands out the beats
// after it.
class Metronome {
public:
    void start(Integer originTick, Integer ticksPerBeat, Integer beatsInBar, Integer endTick = kNoEnd);
    void stop() { running_ = false; }
    bool running() const { return running_; }
    // The clicks whose tick begins before `untilMicros` and that were not
    // handed out yet, in order.
    std::vector<Click> due(std::int64_t untilMicros);

private:
    bool running_ = false;
    Integer origin_ = 0, perBeat_ = 0, perBar_ = 0, end_ = kNoEnd;
    Integer next_ = 1;  // the next beat to hand out, counted from the origin
};

// The tick in which the run that ends a test comes, for a test whose
// count-in starts at `originTick`: after the count-in bar, in listen-and-
// play mode `bars` listening and playing bars, the end at the last one's
// end; in play-through mode `bars` bars, the end `earlyMargin` - 1 ticks
// before the last one's end (the page turn of a bar that has no next).
Integer testEndTick(Integer originTick, Integer barTicks, Integer bars, bool listenPlay, Integer earlyMargin);

// Hands over the clicks of w.metronome and the notes of the answer key
// (the rows of a listening bar, or of a replay) that fall due before the
// horizon. Rows handed over are counted in w.rowsqueued.
void queueTestSounds(Window1& w);
void queueReplaySounds(Window1& w);

// The moment a note of a listening bar or a replay that falls due at
// `tick` is heard: when the tick begins, but at least one run (10 ms) after
// the note before it, as the tick sounds at most one row a run.
std::int64_t noteDue(Window1& w, Integer tick);

// The tick's own step has found row w.lastnotesounded due and moves past
// it: a row handed over ahead is heard at its tick already; one that was
// not (written too late for that) sounds now, `note` (nullopt: nothing).
void soundDueRow(Window1& w, std::optional<int> note);

// Ends the plan and drops every sound handed over that has not been heard
// (a stop, the end of a test or of a replay).
void cancelPlannedSounds(Window1& w);

}  // namespace engine
