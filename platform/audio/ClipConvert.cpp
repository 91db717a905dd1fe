/*
 * Turns samples of a given channel count and rate into a stereo clip at the target rate. Equal
 * rates take a plain copy; otherwise each output frame blends the two input frames around its
 * position.
 */
#include "platform/audio/ClipConvert.h"

#include <cmath>

namespace audio {

Clip makeClip(const std::vector<float>& interleaved, int channels, int rate, int targetRate) {
    Clip clip;
    clip.sampleRate = targetRate;
    if (channels < 1 || rate <= 0 || targetRate <= 0) return clip;
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    auto at = [&](std::size_t frame, int side) {
        return interleaved[frame * channels + (channels > 1 ? side : 0)];
    };
    // Must come before the resampling: frames is unsigned, so frames - 1 would wrap around to a
    // huge count.
    if (frames == 0) return clip;
    if (rate == targetRate) {
        clip.samples.resize(2 * frames);
        for (std::size_t f = 0; f < frames; ++f) {
            clip.samples[2 * f] = at(f, 0);
            clip.samples[2 * f + 1] = at(f, 1);
        }
        return clip;
    }
    const double step = static_cast<double>(rate) / targetRate;
    // The last output frame may not lie past the last input frame: 5 frames from 22050 to 44100
    // give step 0.5 and 4 / 0.5 + 1 = 9 frames.
    const auto outFrames = static_cast<std::size_t>(std::floor((frames - 1) / step)) + 1;
    clip.samples.resize(2 * outFrames);
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double pos = f * step;
        const auto i = static_cast<std::size_t>(pos);
        const std::size_t j = std::min(i + 1, frames - 1);
        const float t = static_cast<float>(pos - i);
        for (int side = 0; side < 2; ++side)
            clip.samples[2 * f + side] = at(i, side) + t * (at(j, side) - at(i, side));
    }
    return clip;
}

std::shared_ptr<const Clip> convertedClip(const Clip& clip, int targetRate) {
    return std::make_shared<const Clip>(makeClip(clip.samples, 2, clip.sampleRate, targetRate));
}

}  // namespace audio
