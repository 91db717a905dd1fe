#pragma once
// Renders the engine without a device, for tests: events at chosen frames
// in, samples out. Runs on the calling thread through the same render path
// as the stream's audio thread.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include "platform/audio/SignalMeasure.h"
#include "platform/audio/SynthEngine.h"

namespace audio {

struct StereoBuffer {
    std::vector<float> left, right;
    std::size_t frames() const { return left.size(); }
};

class OfflineRenderer {
public:
    // The configuration's `offline` is forced on.
    explicit OfflineRenderer(EngineConfig config = {});

    SynthEngine& engine() { return engine_; }
    // Frames rendered so far.
    std::int64_t position() const { return position_; }

    // Runs `action` on the engine once rendering reaches `frame` (frames
    // count from the first rendered one). Events at one frame keep their order.
    void at(std::int64_t frame, std::function<void(Output&)> action);

    // Renders the next `frames` frames, running every event that falls in them.
    StereoBuffer render(std::int64_t frames);

private:
    SynthEngine engine_;
    std::multimap<std::int64_t, std::function<void(Output&)>> events_;
    std::int64_t position_ = 0;
};

}  // namespace audio
