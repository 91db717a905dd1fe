#include "platform/audio/ClipMixer.h"

#include <algorithm>

namespace audio {

ClipMixer::ClipMixer() { held_.reserve(decltype(starts_)::capacity() + kVoices); }

bool ClipMixer::play(std::shared_ptr<const Clip> clip, std::int64_t dueMicros) {
    collect();
    if (!clip || clip->frames() == 0) return false;
    if (!starts_.push({clip.get(), dueMicros})) return false;
    held_.push_back(std::move(clip));
    return true;
}

void ClipMixer::collect() {
    const Clip* done = nullptr;
    while (finished_.pop(done)) {
        auto it = std::find_if(held_.begin(), held_.end(),
                               [done](const auto& c) { return c.get() == done; });
        if (it != held_.end()) {
            std::swap(*it, held_.back());
            held_.pop_back();
        }
    }
}

void ClipMixer::start(const Clip* clip, std::int64_t wait) noexcept {
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (!v.clip) { slot = &v; break; }
        // All busy: the clip that has sounded longest gives way to the new one.
        if (!slot || v.pos > slot->pos) slot = &v;
    }
    if (slot->clip) finish(*slot);
    slot->clip = clip;
    slot->pos = 0;
    slot->wait = wait;
}

void ClipMixer::finish(Voice& v) noexcept {
    finished_.push(v.clip);  // cannot fail: every clip in flight has a place
    v.clip = nullptr;
    v.pos = 0;
    v.wait = 0;
}

void ClipMixer::mix(float* left, float* right, int frames, std::int64_t firstFrame,
                    const StreamClock& clock) noexcept {
    Start next;
    while (starts_.pop(next)) {
        std::int64_t wait = 0;
        if (next.dueMicros != kNow && clock.started()) {
            wait = clock.frameAt(next.dueMicros) - firstFrame;
            if (wait < 0) late_.fetch_add(1, std::memory_order_relaxed);
        }
        start(next.clip, std::max<std::int64_t>(wait, 0));
    }
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        if (v.wait >= frames) {
            v.wait -= frames;
            continue;
        }
        const std::size_t skip = std::size_t(v.wait);
        v.wait = 0;
        const float* s = v.clip->samples.data() + 2 * v.pos;
        const std::size_t n = std::min<std::size_t>(frames - skip, v.clip->frames() - v.pos);
        for (std::size_t i = 0; i < n; ++i) {
            left[skip + i] += s[2 * i];
            right[skip + i] += s[2 * i + 1];
        }
        v.pos += n;
        if (v.pos >= v.clip->frames()) finish(v);
    }
}

}  // namespace audio
