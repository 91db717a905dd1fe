/*
 * Each play or instrument call becomes one stamped entry in events_, and the query methods filter
 * that list through pick(). Cancellations go to a list of their own, and clear() empties only
 * events_, leaving cancels, wakes, clock and lead as they were.
 */
#include "platform/audio/RecordingOutput.h"

#include <type_traits>

namespace audio {
namespace {

using Event = RecordingOutput::Event;
using Kind = RecordingOutput::Kind;

// What `take` gives of every event that `keep` accepts, in order.
template <typename Keep, typename Take>
auto pick(const std::vector<Event>& events, Keep keep, Take take) {
    // The element type is what `take` returns, stripped of const and reference, so one template
    // serves ints, times, pairs and pointers.
    std::vector<std::decay_t<decltype(take(std::declval<const Event&>()))>> out;
    for (const Event& e : events)
        if (keep(e)) out.push_back(take(e));
    return out;
}

bool isNoteOn(const Event& e) { return e.kind == Kind::Note && e.velocity > 0; }
bool isNoteOff(const Event& e) { return e.kind == Kind::Note && e.velocity == 0; }
bool isNote(const Event& e) { return e.kind == Kind::Note; }
bool isClip(const Event& e) { return e.kind == Kind::Clip; }
bool isInstrument(const Event& e) { return e.kind == Kind::Instrument; }
int valueOf(const Event& e) { return e.value; }
std::int64_t timeOf(const Event& e) { return e.time; }
std::optional<std::int64_t> dueOf(const Event& e) { return e.due; }

}  // namespace

// Works on a copy and sets only `time`; `due` stays empty unless the caller fills it in
// afterwards.
Event RecordingOutput::stamped(Event e) const {
    e.time = clock_ ? clock_() : 0;
    return e;
}

void RecordingOutput::selectInstrument(int instrument) {
    events_.push_back(stamped({Kind::Instrument, instrument, 0, nullptr}));
}

void RecordingOutput::playNote(int note, int velocity) {
    events_.push_back(stamped({Kind::Note, note, velocity, nullptr}));
}

void RecordingOutput::playClip(const std::shared_ptr<const audio::Clip>& clip) {
    events_.push_back(stamped({Kind::Clip, 0, 0, clip}));
}

// `time` is when the call was made, `due` when the note is to sound: a call at clock 1000 for 5000
// shows up as 1000 in noteOnTimes() and 5000 in noteOnDues().
void RecordingOutput::playNoteAt(int note, int velocity, std::int64_t dueMicros) {
    Event e = stamped({Kind::Note, note, velocity, nullptr});
    e.due = dueMicros;
    events_.push_back(e);
}

void RecordingOutput::playClipAt(const std::shared_ptr<const audio::Clip>& clip, std::int64_t dueMicros) {
    Event e = stamped({Kind::Clip, 0, 0, clip});
    e.due = dueMicros;
    events_.push_back(e);
}

// Notes the moment only. Events already recorded stay in the list, even those due later, so a test
// has to compare dues with cancels() itself.
void RecordingOutput::cancelScheduled() { cancels_.push_back(clock_ ? clock_() : 0); }

std::vector<int> RecordingOutput::notesOn() const { return pick(events_, isNoteOn, valueOf); }
std::vector<int> RecordingOutput::notesOff() const { return pick(events_, isNoteOff, valueOf); }
std::vector<int> RecordingOutput::instruments() const { return pick(events_, isInstrument, valueOf); }
std::vector<std::int64_t> RecordingOutput::clipTimes() const { return pick(events_, isClip, timeOf); }
std::vector<std::int64_t> RecordingOutput::noteOnTimes() const { return pick(events_, isNoteOn, timeOf); }
// Filters like clipTimes(), so the same index in both results means the same clip.
std::vector<std::optional<std::int64_t>> RecordingOutput::clipDues() const { return pick(events_, isClip, dueOf); }
std::vector<std::optional<std::int64_t>> RecordingOutput::noteOnDues() const { return pick(events_, isNoteOn, dueOf); }

std::vector<std::pair<int, int>> RecordingOutput::notes() const {
    return pick(events_, isNote, [](const Event& e) { return std::make_pair(e.value, e.velocity); });
}

// The pointers are borrowed from the recorded events: after clear() they are valid only if someone
// else still owns the clips. A null clip that was played appears as a null pointer.
std::vector<const audio::Clip*> RecordingOutput::clips() const {
    return pick(events_, isClip, [](const Event& e) { return e.clip.get(); });
}

}  // namespace audio
