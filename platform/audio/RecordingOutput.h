#pragma once
// A fake output for tests: records every call in order, with a time stamp
// from a clock the test sets (0 when none is set).
//
//   audio::RecordingOutput rec;
//   audio::ScopedOutput use(rec);          // installed for this scope
//   ... run the code under test ...
//   EXPECT_EQ(rec.notesOn(), (std::vector<int>{60, 62}));
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "platform/audio/AudioOutput.h"

namespace audio {

class RecordingOutput final : public Output {
public:
    enum class Kind { Instrument, Note, Clip };
    struct Event {
        Kind kind;
        int value = 0;     // instrument number, or note number
        int velocity = 0;  // notes only
        std::shared_ptr<const audio::Clip> clip;  // clips only
        std::int64_t time = 0;
        // Scheduled sounds: the moment they are due at; empty for the
        // sounds that start at once.
        std::optional<std::int64_t> due;
    };

    void selectInstrument(int instrument) override;
    void playNote(int note, int velocity) override;
    void playClip(const std::shared_ptr<const audio::Clip>& clip) override;
    void playNoteAt(int note, int velocity, std::int64_t dueMicros) override;
    void playClipAt(const std::shared_ptr<const audio::Clip>& clip, std::int64_t dueMicros) override;
    void cancelScheduled() override;
    std::int64_t leadMicros() const override { return lead_; }
    void wake() override { ++wakes_; }

    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    // What leadMicros() answers (0 unless set).
    void setLead(std::int64_t micros) { lead_ = micros; }
    void clear() { events_.clear(); }

    const std::vector<Event>& events() const { return events_; }
    // Note numbers with a velocity above 0, in order.
    std::vector<int> notesOn() const;
    // Note numbers with velocity 0, in order.
    std::vector<int> notesOff() const;
    // Every note event (note-ons and note-offs) as {note, velocity}, in order.
    std::vector<std::pair<int, int>> notes() const;
    std::vector<int> instruments() const;
    std::vector<const audio::Clip*> clips() const;
    std::vector<std::int64_t> clipTimes() const;
    std::vector<std::int64_t> noteOnTimes() const;
    // The due moments of clips and note-ons, in order (empty: at once).
    std::vector<std::optional<std::int64_t>> clipDues() const;
    std::vector<std::optional<std::int64_t>> noteOnDues() const;
    int wakes() const { return wakes_; }
    // The moments cancelScheduled() was called at, in order.
    const std::vector<std::int64_t>& cancels() const { return cancels_; }

private:
    Event stamped(Event e) const;
    std::function<std::int64_t()> clock_;
    std::vector<Event> events_;
    std::vector<std::int64_t> cancels_;
    std::int64_t lead_ = 0;
    int wakes_ = 0;
};

// Installs an output for the lifetime of the object, then puts back the
// silent one.
class ScopedOutput {
public:
    explicit ScopedOutput(Output& out) { setOutput(&out); }
    ~ScopedOutput() { setOutput(nullptr); }
    ScopedOutput(const ScopedOutput&) = delete;
    ScopedOutput& operator=(const ScopedOutput&) = delete;
};

}  // namespace audio
