#pragma once
// What queues: the sounds of one part of the output (the synthesizer's
// notes, or the clips), in the order they were asked for, each started at
// the stream frame that is heard at its moment.
//
// The user-interface thread pushes events on a lock-free ring. The render
// thread takes them at the start of every buffer, finds the frame of each
// scheduled one on the stream's clock (StreamClock) and renders the buffer
// in spans, starting the events that fall due at the first frame of their
// span. Nothing here allocates, locks or waits.
//
// A part is anything with
//   bool apply(const SoundEvent&) noexcept    start it now; false: not now, keep it
//   void renderSpan(float* l, float* r, int frames) noexcept    add its sound
//   void cancel() noexcept                    a cancel came: end what is not heard yet
//   void release(const SoundEvent&) noexcept  an event that will never be applied
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SpscQueue.h"
#include "platform/audio/StreamClock.h"

namespace audio {

// The due moment of a sound that starts as soon as it can.
inline constexpr std::int64_t kNow = std::numeric_limits<std::int64_t>::min();

struct SoundEvent {
    enum class Kind : std::uint8_t { NoteOn, NoteOff, AllNotesOff, Clip, Cancel };
    Kind kind = Kind::NoteOn;
    std::uint8_t note = 0;
    std::uint8_t velocity = 0;
    const Clip* clip = nullptr;
    std::int64_t dueMicros = kNow;  // the moment it is heard at
    std::int64_t askedMicros = 0;   // the moment it was handed over
};

class SoundSchedule {
public:
    // Room for everything a test can have in flight: the sounds queued
    // ahead (a few clicks and notes), the taps of a burst of MIDI (the input
    // queue holds 100 messages, two events each), and what piles up while a
    // stream opens.
    static constexpr std::size_t kCapacity = 1024;
    // A start that was due, or asked for, this long before it could be
    // taken (the stream was closed or lost) is dropped: it would only sound
    // out of time. Endings are always applied.
    static constexpr std::int64_t kStaleMicros = 200'000;

    // User-interface thread. False when the ring is full: the newest event
    // is the one dropped, and it is counted.
    bool push(const SoundEvent& e) noexcept {
        if (ring_.push(e)) return true;
        dropped_.fetch_add(1, std::memory_order_relaxed);
        return false;
    }

    // Any thread.
    long dropped() const noexcept { return dropped_.load(std::memory_order_relaxed); }
    long late() const noexcept { return late_.load(std::memory_order_relaxed); }
    long stale() const noexcept { return stale_.load(std::memory_order_relaxed); }

    // Render thread: renders `frames` frames of `part`, whose first frame
    // is stream frame `firstFrame`, at moment `now`.
    template <class Part>
    void render(Part& part, float* left, float* right, int frames, std::int64_t firstFrame,
                const StreamClock& clock, std::int64_t now) noexcept {
        take(part, now);
        const std::int64_t end = firstFrame + frames;
        int done = 0;
        while (count_ > 0) {
            std::int64_t next = end;
            for (std::size_t i = 0; i < count_; ++i) next = std::min(next, frameOf(pending_[i], firstFrame, clock));
            if (next >= end) break;
            const int at = int(std::max<std::int64_t>(next - firstFrame, done));
            part.renderSpan(left + done, right + done, at - done);
            done = at;
            if (!startDue(part, firstFrame + at, firstFrame, clock, now)) break;  // the part is busy: next buffer
        }
        part.renderSpan(left + done, right + done, frames - done);
    }

    // Render thread: a cancel since the last call asked for what the server
    // holds to be dropped.
    bool takeFlush() noexcept {
        const bool f = flush_;
        flush_ = false;
        return f;
    }

private:
    static bool isStart(const SoundEvent& e) {
        return e.kind == SoundEvent::Kind::NoteOn || e.kind == SoundEvent::Kind::Clip;
    }
    static std::int64_t frameOf(const SoundEvent& e, std::int64_t firstFrame, const StreamClock& clock) noexcept {
        return e.dueMicros == kNow ? firstFrame : clock.frameAt(e.dueMicros);
    }

    static bool isStale(const SoundEvent& e, std::int64_t now) {
        const std::int64_t moment = e.dueMicros == kNow ? e.askedMicros : e.dueMicros;
        return isStart(e) && moment < now - kStaleMicros;
    }

    template <class Part>
    void take(Part& part, std::int64_t now) noexcept {
        SoundEvent e;
        while (ring_.pop(e)) {
            if (e.kind == SoundEvent::Kind::Cancel) {
                cancelPending(part);
                continue;
            }
            if (isStale(e, now)) {
                stale_.fetch_add(1, std::memory_order_relaxed);
                part.release(e);
            } else if (count_ == pending_.size()) {
                dropped_.fetch_add(1, std::memory_order_relaxed);
                part.release(e);
            } else {
                pending_[count_++] = e;
            }
        }
    }

    template <class Part>
    void cancelPending(Part& part) noexcept {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count_; ++i) {
            if (pending_[i].dueMicros == kNow) pending_[kept++] = pending_[i];
            else part.release(pending_[i]);
        }
        count_ = kept;
        part.cancel();
        flush_ = true;
    }

    // Starts, in the order asked, every pending event due by frame `cut`;
    // false when the part could not take one now (the rest wait with it).
    template <class Part>
    bool startDue(Part& part, std::int64_t cut, std::int64_t firstFrame, const StreamClock& clock,
                  std::int64_t now) noexcept {
        std::size_t kept = 0;
        bool busy = false;
        for (std::size_t i = 0; i < count_; ++i) {
            const SoundEvent& e = pending_[i];
            const std::int64_t frame = frameOf(e, firstFrame, clock);
            if (!busy && frame <= cut && isStale(e, now)) {  // waited through a closed or lost stream
                stale_.fetch_add(1, std::memory_order_relaxed);
                part.release(e);
                continue;
            }
            if (busy || frame > cut || !part.apply(e)) {
                busy = busy || frame <= cut;
                pending_[kept++] = e;
                continue;
            }
            if (e.dueMicros != kNow && frame < firstFrame) late_.fetch_add(1, std::memory_order_relaxed);
        }
        count_ = kept;
        return !busy;
    }

    SpscQueue<SoundEvent, kCapacity> ring_;
    // Render thread: taken, not yet started, in the order asked.
    std::array<SoundEvent, kCapacity> pending_{};
    std::size_t count_ = 0;
    bool flush_ = false;
    std::atomic<long> dropped_{0};
    std::atomic<long> late_{0};
    std::atomic<long> stale_{0};
};

}  // namespace audio
