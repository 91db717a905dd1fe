/*
 * Turns recorded samples, arrival stamps and tap ticks into figures, through free functions that
 * keep no state between calls. Onsets and gaps are found by scanning sample magnitudes, arrival
 * stamps are reduced to a straight line, and lists of numbers are condensed into summaries. Empty
 * input is accepted throughout and gives an empty or default result; the line then keeps the
 * nominal rate.
 */
#include "Analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace acceptance {

std::optional<std::size_t> firstRise(const std::vector<float>& samples, std::size_t from, std::size_t to,
                                     std::size_t noiseFrames, float factor, float minLevel) {
    to = std::min(to, samples.size());
    if (from >= to) return std::nullopt;
    float noise = 0;
    // The noise stretch is cut short at the start of the recording: with from 100 and noiseFrames
    // 400 it is frames 0 to 99. With from 0 there is no noise to measure and minLevel alone
    // decides.
    for (std::size_t i = from > noiseFrames ? from - noiseFrames : 0; i < from; ++i)
        noise = std::max(noise, std::fabs(samples[i]));
    const float level = std::max(minLevel, factor * noise);
    for (std::size_t i = from; i < to; ++i)
        if (std::fabs(samples[i]) > level) return i;
    return std::nullopt;
}

FrameClock fitFrameClock(const std::vector<std::pair<double, double>>& points, std::size_t windows,
                         double nominalRate) {
    FrameClock clock;
    clock.microsPerFrame = 1e6 / nominalRate;
    if (points.empty()) return clock;
    // How late a stamp is against a line of nominal rate through zero. At 44100 Hz, frame 44100
    // stamped 1005000 has offset 5000, so the smallest offset in a stretch marks its least delayed
    // arrival.
    const auto offset = [&](const std::pair<double, double>& p) { return p.second - p.first * 1e6 / nominalRate; };
    std::vector<std::pair<double, double>> minima;
    windows = std::max<std::size_t>(1, std::min(windows, points.size()));
    const std::size_t per = points.size() / windows;
    for (std::size_t w = 0; w < windows; ++w) {
        const auto begin = points.begin() + std::ptrdiff_t(w * per);
        // The last stretch also takes the remainder: 10 points in 3 windows split into 3, 3 and 4.
        const auto end = w + 1 == windows ? points.end() : begin + std::ptrdiff_t(per);
        minima.push_back(*std::min_element(begin, end, [&](const auto& a, const auto& b) { return offset(a) < offset(b); }));
    }
    // One point cannot give a slope, so the nominal rate stays and the line is laid through that
    // point.
    if (minima.size() < 2) {
        clock.originMicros = offset(minima.front());
        return clock;
    }
    double mf = 0, mt = 0;
    for (const auto& [f, t] : minima) mf += f, mt += t;
    mf /= double(minima.size());
    mt /= double(minima.size());
    double num = 0, den = 0;
    for (const auto& [f, t] : minima) num += (f - mf) * (t - mt), den += (f - mf) * (f - mf);
    // den is zero when all minima share one frame count; the nominal slope then stands.
    clock.microsPerFrame = den > 0 ? num / den : clock.microsPerFrame;
    clock.originMicros = mt - clock.microsPerFrame * mf;
    for (const auto& [f, t] : minima)
        clock.largestResidualMicros = std::max(clock.largestResidualMicros, std::fabs(t - clock.at(f)));
    return clock;
}

std::vector<std::size_t> dropouts(const std::vector<float>& samples, std::size_t minRun, float level,
                                  std::size_t context) {
    const auto loud = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (std::fabs(samples[i]) > level) return true;
        return false;
    };
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < samples.size();) {
        if (samples[i] != 0.0f) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < samples.size() && samples[j] == 0.0f) ++j;
        // A run needs a full context of frames on both sides, so silence at the very start or end
        // of the recording does not count.
        if (j - i >= minRun && i >= context && j + context <= samples.size() && loud(i - context, i) &&
            loud(j, j + context))
            found.push_back(i);
        i = j;
    }
    return found;
}

Summary summarize(const std::vector<double>& values) {
    Summary s;
    s.count = values.size();
    if (values.empty()) return s;
    const double n = double(values.size());
    double sum = 0;
    for (double v : values) sum += v;
    s.mean = sum / n;
    double sq = 0;
    for (double v : values) sq += (v - s.mean) * (v - s.mean);
    s.stddev = std::sqrt(sq / n);
    auto sorted = values;
    std::sort(sorted.begin(), sorted.end());
    s.min = sorted.front();
    s.max = sorted.back();
    const std::size_t mid = sorted.size() / 2;
    s.median = sorted.size() % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
    // Rank is one-based, hence the minus one: 10 values give ceil(9.5) = 10, index 9, the largest.
    s.p95 = sorted[std::size_t(std::max(1.0, std::ceil(0.95 * n))) - 1];
    if (values.size() > 1) {
        const double meanIndex = (n - 1) / 2;
        double num = 0, den = 0;
        for (std::size_t i = 0; i < values.size(); ++i) {
            num += (double(i) - meanIndex) * (values[i] - s.mean);
            den += (double(i) - meanIndex) * (double(i) - meanIndex);
        }
        s.slopePerItem = num / den;
    }
    return s;
}

TapAgreement compareTaps(const std::vector<std::int64_t>& recorded, const std::vector<std::int64_t>& pressed) {
    TapAgreement a;
    // Pairs are matched by position and the longer list's surplus is ignored, so a tap missing in
    // the middle shifts every pair after it.
    a.taps = std::min(recorded.size(), pressed.size());
    for (std::size_t i = 0; i < a.taps; ++i) {
        const std::int64_t d = std::llabs(recorded[i] - pressed[i]);
        if (d == 0) ++a.exact;
        if (recorded[i] > pressed[i]) ++a.later;
        if (recorded[i] < pressed[i]) ++a.earlier;
        a.largestDifference = std::max(a.largestDifference, d);
    }
    return a;
}

}  // namespace acceptance
