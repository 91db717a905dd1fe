#pragma once
// Brings decoded samples into the engine's format: interleaved stereo float
// at the engine's rate. Done once, when a sound is loaded.
#include <memory>
#include <vector>
#include "platform/audio/AudioOutput.h"

namespace audio {

// `interleaved` holds frames of `channels` samples at `rate`. Mono is copied
// to both sides; of more channels the first two are kept. A different rate
// is converted by linear interpolation. Bad input (no channels, no rate)
// gives an empty clip.
Clip makeClip(const std::vector<float>& interleaved, int channels, int rate,
              int targetRate = kEngineRate);

// The clip at another rate.
std::shared_ptr<const Clip> convertedClip(const Clip& clip, int targetRate);

}  // namespace audio
