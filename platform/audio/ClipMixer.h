#pragma once
// Mixes decoded clips into a stream, several at once: the clips' part of
// the output (SoundSchedule says when each starts).
//
// The user-interface thread holds every clip it hands over (hold()) until
// the render thread gives it back, finished or never started, on a
// lock-free ring (collect()): the last reference to a clip is always
// dropped on the user-interface thread, and the render thread never frees
// memory.
#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SoundSchedule.h"
#include "platform/audio/SpscQueue.h"

namespace audio {

class ClipMixer {
public:
    static constexpr int kVoices = 32;
    // Clips held at once: every event the schedule can hold, plus the voices.
    static constexpr std::size_t kMaxHeld = SoundSchedule::kCapacity + kVoices;

    ClipMixer();

    // User-interface thread. Keeps the clip alive until it comes back and
    // returns the pointer to hand over; nullptr for an empty clip or when
    // kMaxHeld are held already (nothing will sound).
    const Clip* hold(std::shared_ptr<const Clip> clip);
    // User-interface thread. `clip` was held but could not be handed over.
    void unhold(const Clip* clip);
    // User-interface thread. Releases the clips the render thread is done with.
    void collect();
    // User-interface thread. Clips handed over and not yet given back.
    std::size_t held() const { return held_.size(); }

    // Render thread: the part SoundSchedule drives.
    bool apply(const SoundEvent& e) noexcept;
    void renderSpan(float* left, float* right, int frames) noexcept;
    void cancel() noexcept;  // every voice ends
    void release(const SoundEvent& e) noexcept;

private:
    struct Voice {
        const Clip* clip = nullptr;
        std::size_t pos = 0;  // next frame
    };
    void finish(Voice& v) noexcept;

    std::array<Voice, kVoices> voices_{};
    static constexpr std::size_t kReturnRing = 2048;
    static_assert(kReturnRing >= kMaxHeld, "every clip held has a place to come back");
    SpscQueue<const Clip*, kReturnRing> finished_;
    std::vector<std::shared_ptr<const Clip>> held_;
};

}  // namespace audio
