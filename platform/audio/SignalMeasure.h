#pragma once
// Simple measures of rendered or recorded samples, for tests and tools.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace audio {

// Index of the first sample at or after `from` whose magnitude exceeds
// `threshold`; -1 when there is none.
std::int64_t firstAbove(const std::vector<float>& samples, float threshold, std::size_t from = 0);
// Largest magnitude in [from, to).
float peak(const std::vector<float>& samples, std::size_t from, std::size_t to);
// Where sounds start: every sample above `threshold` that follows at least
// `quietFrames` samples at or below it (the samples count as quiet before
// the first one).
std::vector<std::size_t> onsets(const std::vector<float>& samples, float threshold, std::size_t quietFrames);

}  // namespace audio
