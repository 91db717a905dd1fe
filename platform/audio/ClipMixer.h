#pragma once
// Mixes decoded clips into the output stream, several at once.
//
// Two threads use it: the user-interface thread calls play() and collect();
// the audio thread calls mix(). They meet only in two lock-free rings: one
// carries clips to start, the other carries finished clips back, so the
// last reference to a clip is always dropped on the user-interface thread
// and the audio thread never frees memory.
#include <array>
#include <cstddef>
#include <memory>
#include <vector>
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SpscQueue.h"

namespace audio {

class ClipMixer {
public:
    static constexpr int kVoices = 32;

    ClipMixer();

    // User-interface thread. Queues one more playing of the clip; false when
    // the queue is full or the clip is empty (nothing will sound).
    bool play(std::shared_ptr<const Clip> clip);
    // User-interface thread. Releases clips the audio thread has finished.
    void collect();
    // User-interface thread. Clips queued or sounding, not yet collected.
    std::size_t held() const { return held_.size(); }

    // Audio thread. Starts the queued clips at the first frame of this
    // buffer and adds every sounding clip into left/right.
    void mix(float* left, float* right, int frames) noexcept;

private:
    struct Voice {
        const Clip* clip = nullptr;
        std::size_t pos = 0;  // next frame
    };
    void start(const Clip* clip) noexcept;
    void finish(Voice& v) noexcept;

    std::array<Voice, kVoices> voices_{};
    SpscQueue<const Clip*, 256> starts_;
    SpscQueue<const Clip*, 512> finished_;  // room for every start plus every voice
    std::vector<std::shared_ptr<const Clip>> held_;
};

}  // namespace audio
