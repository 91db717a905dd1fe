/*
 * Clips go out as raw pointers and start in apply(), renderSpan() adds them to the output, and
 * finish() or release() sends each pointer back through finished_. Meanwhile held_ keeps the
 * owning references, which the render side doesn't touch.
 */
#include "platform/audio/ClipMixer.h"

#include <algorithm>

namespace audio {

ClipMixer::ClipMixer() { held_.reserve(kMaxHeld); }

const Clip* ClipMixer::hold(std::shared_ptr<const Clip> clip) {
    collect();
    if (!clip || clip->frames() == 0 || held_.size() >= kMaxHeld) return nullptr;
    held_.push_back(std::move(clip));
    return held_.back().get();
}

void ClipMixer::unhold(const Clip* clip) {
    // A clip held twice has two entries, and each return removes just one. The order of held_
    // carries no meaning, so the entry is swapped to the end instead of shifting the rest.
    auto it = std::find_if(held_.rbegin(), held_.rend(), [clip](const auto& c) { return c.get() == clip; });
    if (it != held_.rend()) {
        std::swap(*it, held_.back());
        held_.pop_back();
    }
}

void ClipMixer::collect() {
    const Clip* done = nullptr;
    while (finished_.pop(done)) unhold(done);
}

bool ClipMixer::apply(const SoundEvent& e) noexcept {
    if (e.kind != SoundEvent::Kind::Clip || !e.clip) return true;
    Voice* slot = nullptr;
    for (Voice& v : voices_) {
        if (!v.clip) { slot = &v; break; }
        // All busy: the clip that has sounded longest gives way to the new one.
        if (!slot || v.pos > slot->pos) slot = &v;
    }
    // The replaced clip has to go back before its pointer is overwritten, or its entry in held_
    // would never be released.
    if (slot->clip) finish(*slot);
    slot->clip = e.clip;
    slot->pos = 0;
    return true;
}

void ClipMixer::renderSpan(float* left, float* right, int frames) noexcept {
    if (frames <= 0) return;
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const float* s = v.clip->samples.data() + 2 * v.pos;
        // A clip may end inside the span: with 1000 frames, pos 960 and a span of 96, only 40 are
        // mixed and the voice is then freed.
        const std::size_t n = std::min<std::size_t>(std::size_t(frames), v.clip->frames() - v.pos);
        for (std::size_t i = 0; i < n; ++i) {
            left[i] += s[2 * i];
            right[i] += s[2 * i + 1];
        }
        v.pos += n;
        if (v.pos >= v.clip->frames()) finish(v);
    }
}

void ClipMixer::cancel() noexcept {
    for (Voice& v : voices_)
        if (v.clip) finish(v);
}

// For an event that never reached a voice: its clip goes straight back to the ring.
void ClipMixer::release(const SoundEvent& e) noexcept {
    if (e.kind == SoundEvent::Kind::Clip && e.clip) finished_.push(e.clip);
}

void ClipMixer::finish(Voice& v) noexcept {
    finished_.push(v.clip);  // cannot fail: every clip in flight has a place
    v.clip = nullptr;
    v.pos = 0;
}

}  // namespace audio
