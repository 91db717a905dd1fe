/*
 * Linear scans over one channel that compare magnitudes, so negative swings count like positive
 * ones. A sample equal to the threshold counts as quiet.
 */
#include "platform/audio/SignalMeasure.h"

#include <algorithm>
#include <cmath>

namespace audio {

std::int64_t firstAbove(const std::vector<float>& samples, float threshold, std::size_t from) {
    for (std::size_t i = from; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > threshold) return static_cast<std::int64_t>(i);
    return -1;
}

// `to` may lie past the end; an empty range gives 0.
float peak(const std::vector<float>& samples, std::size_t from, std::size_t to) {
    float best = 0.f;
    for (std::size_t i = from; i < std::min(to, samples.size()); ++i)
        best = std::max(best, std::fabs(samples[i]));
    return best;
}

std::vector<std::size_t> onsets(const std::vector<float>& samples, float threshold, std::size_t quietFrames) {
    std::vector<std::size_t> found;
    std::size_t quiet = quietFrames;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) {
            // With quietFrames 2 and threshold 0.5, the samples 0.9, 0, 0.9, 0, 0, 0.9 give onsets
            // 0 and 5; index 2 follows only one quiet sample.
            if (quiet >= quietFrames) found.push_back(i);
            quiet = 0;
        } else {
            ++quiet;
        }
    }
    return found;
}

}  // namespace audio
