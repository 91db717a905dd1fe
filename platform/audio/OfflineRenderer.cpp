/*
 * Cuts each requested length into spans at the frames of the queued events, so that an action
 * takes effect exactly between two samples. position_ carries on from one render() call to the
 * next.
 */
#include "platform/audio/OfflineRenderer.h"

#include <algorithm>

namespace audio {
namespace {
EngineConfig offlineConfig(EngineConfig config) {
    config.offline = true;
    return config;
}
}  // namespace

OfflineRenderer::OfflineRenderer(EngineConfig config) : engine_(offlineConfig(std::move(config))) {}

void OfflineRenderer::at(std::int64_t frame, std::function<void(Output&)> action) {
    events_.emplace(frame, std::move(action));
}

StereoBuffer OfflineRenderer::render(std::int64_t frames) {
    StereoBuffer out;
    out.left.assign(static_cast<std::size_t>(std::max<std::int64_t>(frames, 0)), 0.f);
    out.right.assign(out.left.size(), 0.f);
    const std::int64_t end = position_ + static_cast<std::int64_t>(out.left.size());
    std::size_t done = 0;
    while (position_ < end) {
        auto next = events_.begin();
        // An event queued for a frame already passed runs at once. One at exactly `end` waits for
        // the next call: render(100) with events at 40 and 100 renders 40 and 60 frames and runs
        // only the first.
        if (next != events_.end() && next->first <= position_) {
            auto action = std::move(next->second);
            // Removed before it runs, so an action that queues further events finds the map
            // without itself.
            events_.erase(next);
            action(engine_);
            continue;
        }
        const std::int64_t stop = next == events_.end() ? end : std::min(end, next->first);
        const int n = static_cast<int>(stop - position_);
        engine_.render(out.left.data() + done, out.right.data() + done, n);
        done += std::size_t(n);
        position_ = stop;
    }
    return out;
}

}  // namespace audio
