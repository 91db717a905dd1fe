#pragma once
// Tap capture: the decisions of the keyboard and MIDI tap paths as plain
// functions, and the MIDI step that the test tick runs first.
#include <cstdint>

class Window1;

namespace engine {

using Integer = std::int64_t;

// Taps count from this many ticks before the bar that the player plays.
inline constexpr Integer kEarlyTapTicks = 40;

// What the keyboard handler does with a key.
enum class KeyVerdict { Swallow, PassOn, Tap };

struct TapState {
    bool midiInput = false;
    bool listenPlay = false;
    bool allowPlay = false;
    bool countIn = false;
    Integer notesPlayed = 0;    // accepted taps of the test
    Integer notesExpected = 0;  // expected notes of the bars generated so far
    Integer sinceOrigin = 0;    // tick count - the answer key's time origin
    Integer barLength = 0;      // ticks
};

// The keyboard guards, in their order: MIDI chosen, a listening bar before
// its last 40 ticks, the count-in of listen-and-play, no note left (all
// swallowed), too early (the key goes on to the field).
KeyVerdict keyVerdict(const TapState& s);

// Whether a MIDI note-on is a tap: a note left, playing allowed, not too early.
bool midiTapAccepted(const TapState& s);

// The pitch index of the next keyboard tap. The last three taps of the
// test's last bar fall 2, 1, 0 (a closing cadence); otherwise `walk` is asked
// for a step from the pitch just sounded.
template <class Walk>
Integer nextTapPitch(bool lastBarGenerated, Integer notesPlayed, Integer notesExpected,
                     Integer current, Integer lastPlayed, Walk walk) {
    if (lastBarGenerated && notesPlayed > notesExpected - 4) {
        if (notesPlayed == notesExpected - 3) return 2;
        if (notesPlayed == notesExpected - 2) return 1;
        if (notesPlayed == notesExpected - 1) return 0;
        return current;
    }
    return walk(lastPlayed);
}

// Where a tap's mark goes on the tap strip, in beat units from the bar's
// start: at the start when the tap came before the bar line that its note
// stands on, else at its in-bar time.
Integer tapMarkPlace(double onset, Integer barLength, Integer tapTime, Integer inBarBeatUnits);

// The tick's first step: reads the waiting MIDI messages and takes the
// note-ons on channel 1 as taps.
void readMidiTaps(Window1& w);

}  // namespace engine
