#pragma once
// Where a moment on the monotonic clock falls in the output stream.
//
// The audio thread tells the clock, at the start of every buffer, which
// stream frame the buffer begins with and when it is rendered. A buffer is
// rendered at a fixed lead before it is heard, plus whatever the thread was
// late; the earliest renderings mark that lead, so the clock follows the
// lowest offset between render time and frame time (at once downwards,
// slowly upwards to follow a device clock that runs a little slow). A sound
// due at moment t then starts at frameAt(t), the same distance from every
// other scheduled sound as the moments are, to the sample, however late
// each buffer was rendered. Audio thread only.
#include <algorithm>
#include <cstdint>

#include "platform/audio/AudioOutput.h"

namespace audio {

class StreamClock {
public:
    // The stream (re)starts: frames count from 0 again.
    void restart() noexcept { started_ = false; }

    // A buffer whose first frame is `frame` is being rendered at `nowMicros`.
    void rendering(std::int64_t frame, std::int64_t nowMicros) noexcept {
        const double offset = double(nowMicros) - double(frame) * 1e6 / kEngineRate;
        if (!started_ || offset < base_) {
            base_ = offset;
        } else {
            // 100 parts per million of the time since the last buffer.
            base_ = std::min(offset, base_ + double(nowMicros - lastMicros_) * 1e-4);
        }
        started_ = true;
        lastMicros_ = nowMicros;
    }

    bool started() const noexcept { return started_; }
    // The stream frame that plays (a fixed lead after) moment `micros`.
    std::int64_t frameAt(std::int64_t micros) const noexcept {
        const double f = (double(micros) - base_) * kEngineRate / 1e6;
        return std::int64_t(f >= 0 ? f + 0.5 : f - 0.5);
    }

private:
    bool started_ = false;
    double base_ = 0;  // microseconds at stream frame 0, less the lead
    std::int64_t lastMicros_ = 0;
};

}  // namespace audio
