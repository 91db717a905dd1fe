#pragma once
// Mixes decoded clips into the output stream, several at once.
//
// Two threads use it: the user-interface thread calls play() and collect();
// the audio thread calls mix(). They meet only in two lock-free rings: one
// carries clips to start, the other carries finished clips back, so the
// last reference to a clip is always dropped on the user-interface thread
// and the audio thread never frees memory.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SpscQueue.h"
#include "platform/audio/StreamClock.h"

namespace audio {

class ClipMixer {
public:
    static constexpr int kVoices = 32;
    static constexpr std::int64_t kNow = std::numeric_limits<std::int64_t>::min();  // no due moment: start with the next buffer

    ClipMixer();

    // User-interface thread. Queues one more playing of the clip, to start
    // at the stream frame of moment `dueMicros` (at once when that frame has
    // been rendered already, or for kNow); false when the queue is full or
    // the clip is empty (nothing will sound).
    bool play(std::shared_ptr<const Clip> clip, std::int64_t dueMicros = kNow);
    // User-interface thread. Releases clips the audio thread has finished.
    void collect();
    // User-interface thread. Clips queued or sounding, not yet collected.
    std::size_t held() const { return held_.size(); }

    // Audio thread. Starts the queued clips (at the first frame of this
    // buffer, or at their due frames) and adds every sounding clip into
    // left/right. `firstFrame` is this buffer's first stream frame.
    void mix(float* left, float* right, int frames, std::int64_t firstFrame = 0,
             const StreamClock& clock = {}) noexcept;
    // Any thread. Scheduled clips that started after their due frame.
    long lateStarts() const { return late_.load(std::memory_order_relaxed); }

private:
    struct Voice {
        const Clip* clip = nullptr;
        std::size_t pos = 0;  // next frame
        std::int64_t wait = 0;  // frames of silence before the first
    };
    struct Start {
        const Clip* clip = nullptr;
        std::int64_t dueMicros = kNow;
    };
    void start(const Clip* clip, std::int64_t wait) noexcept;
    void finish(Voice& v) noexcept;

    std::array<Voice, kVoices> voices_{};
    SpscQueue<Start, 256> starts_;
    SpscQueue<const Clip*, 512> finished_;  // room for every start plus every voice
    std::vector<std::shared_ptr<const Clip>> held_;
    std::atomic<long> late_{0};
};

}  // namespace audio
