#pragma once
// The arithmetic of the benchmarks, kept apart from windows, X and sound so
// tests can check it on made-up data: onset detection in a recording and the
// summary figures (spread, lateness, drift, exact share).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace acceptance {

// The first frame in [from, to) where the signal rises clearly above the
// noise measured in the `noiseFrames` frames before `from`: its magnitude
// exceeds max(minLevel, factor * the noise's peak). nullopt when none does.
std::optional<std::size_t> firstRise(const std::vector<float>& samples, std::size_t from, std::size_t to,
                                     std::size_t noiseFrames, float factor, float minLevel);

// The line time = origin + microsPerFrame * frame that a recording's frames
// follow, from (frames so far, arrival stamp) pairs. Arrival only ever comes
// after the sound, by a varying delay, so the line runs along the earliest
// arrivals: the earliest of each of `windows` stretches, fitted by least
// squares. The sink's rate may differ from its nominal one on this clock.
struct FrameClock {
    double originMicros = 0;
    double microsPerFrame = 0;
    double largestResidualMicros = 0;  // of the fitted minima
    double at(double frame) const { return originMicros + microsPerFrame * frame; }
    double frameAt(double micros) const { return microsPerFrame > 0 ? (micros - originMicros) / microsPerFrame : 0; }
};
FrameClock fitFrameClock(const std::vector<std::pair<double, double>>& framesAndStamps, std::size_t windows,
                         double nominalRate);

// Dropouts: runs of at least `minRun` exact zeros with sound above `level`
// within `context` frames on both sides: a stream that missed its turn
// inside a sounding note or click. Returns the start frame of each.
std::vector<std::size_t> dropouts(const std::vector<float>& samples, std::size_t minRun, float level,
                                  std::size_t context);

struct Summary {
    std::size_t count = 0;
    double mean = 0;
    double stddev = 0;  // population standard deviation
    double min = 0;
    double max = 0;
    double median = 0;
    double p95 = 0;  // 95th percentile (nearest rank)
    double slopePerItem = 0;  // least-squares slope of value against index: drift
};
Summary summarize(const std::vector<double>& values);

// Tap timing: for each pair of (recorded tap tick, pressed tick), the share
// that are equal, how many are later and earlier, and the largest absolute
// difference.
struct TapAgreement {
    std::size_t taps = 0;
    std::size_t exact = 0;
    std::int64_t largestDifference = 0;
    std::size_t later = 0;    // recorded in a later tick than pressed
    std::size_t earlier = 0;  // recorded in an earlier tick than pressed
    double exactShare() const { return taps ? double(exact) / double(taps) : 0.0; }
};
TapAgreement compareTaps(const std::vector<std::int64_t>& recorded, const std::vector<std::int64_t>& pressed);

}  // namespace acceptance
