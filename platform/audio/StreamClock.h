#pragma once
// Which frame of an output stream is heard at a moment of the monotonic
// clock.
//
// The render thread tells the clock, at the start of every buffer, which
// stream frame the buffer begins with, when it is rendered and how long the
// stream says it takes from there until that frame is heard (its lead). A
// buffer is rendered a fairly fixed time before it is heard, plus however
// late the render thread ran; the earliest renderings mark a line of
// frames against render moments. The leads reported (rendering plus lead
// is when the frame is heard, whenever it was rendered) give, averaged,
// how far after that line each frame is heard; averaged, because each
// report carries the jitter of the stream's own timing estimate, and the
// line is steadier than any one report (kLeadReports). The device need
// not play exactly kEngineRate frames a second of the monotonic clock (the
// PulseAudio null sink here plays 0.2 % faster), so the clock fits a line
// through the earliest rendering of each twentieth of a second over the
// last two seconds. A rendering earlier than the line allows, or half a
// second in which every twentieth was rendered all later than it (the
// stream held back at its start, or playing later after an underrun),
// starts the line afresh from there, at the rate found so far. A shorter
// late stretch is the audio thread being held up, while the stream plays
// on: the line stays. A sound due at moment t then starts at frameAt(t):
// heard at t and as far from every other scheduled sound as the moments
// are, to the sample, however late each buffer was rendered. Render thread
// only.
//
// Offline (tests, the offline renderer) the clock can be exact instead:
// frame f is heard at origin + f / kEngineRate seconds, so tick t of the
// tick counter is frame 735 t from an origin on a tick.
#include <array>
#include <cstdint>

#include "platform/audio/AudioOutput.h"

namespace audio {

class StreamClock {
public:
    static constexpr std::int64_t kBucketMicros = 50'000;
    static constexpr std::size_t kBuckets = 40;  // two seconds
    static constexpr double kEarlyMicros = 2'000;
    static constexpr double kLateMicros = 3'000;
    static constexpr int kLateBuckets = 10;  // half a second
    static constexpr double kAboveMicros = 1'000;

    // The stream (re)starts: frames count from 0 again.
    void restart() noexcept {
        started_ = false;
        exact_ = false;
        rate_ = kNominal;
        leads_ = 0;
        lead_ = 0;
    }
    // The stream's timeline jumped (what the server held was dropped): the
    // line starts afresh at the next buffer, keeping the rate found so far.
    void jumped() noexcept {
        if (!exact_) started_ = false;
    }
    // Frame 0 is heard at `originMicros`, every frame 1/kEngineRate s after
    // the one before; renderings leave the line where it is.
    void setExact(std::int64_t originMicros) noexcept {
        exact_ = started_ = true;
        slope_ = rate_ = kNominal;
        origin_ = double(originMicros);
        lead_ = 0;
    }

    // A buffer whose first frame is `frame` is being rendered at
    // `nowMicros`; the stream says that frame is heard `leadMicros` later
    // (0: it does not say, and frames are heard on the line).
    void rendering(std::int64_t frame, std::int64_t nowMicros, std::int64_t leadMicros = 0) noexcept {
        if (exact_) return;
        follow(frame, nowMicros);
        // Heard after the line by this much: the mean of the reports of the
        // stream's first buffers, then kept (see kLeadReports).
        if (leadMicros <= 0 || leads_ >= kLeadReports) return;
        const double behind = double(nowMicros + leadMicros) - at(double(frame));
        lead_ += (behind - lead_) / double(++leads_);
    }

    bool started() const noexcept { return started_; }
    // The stream frame heard at moment `micros`.
    std::int64_t frameAt(std::int64_t micros) const noexcept {
        const double f = (double(micros) - lead_ - origin_) / slope_;
        return std::int64_t(f >= 0 ? f + 0.5 : f - 0.5);
    }

private:
    struct Point {
        double x = 0, y = 0;  // frame, render moment
    };
    static constexpr double kNominal = 1e6 / kEngineRate;  // microseconds a frame
    // The stream's reports are averaged over its first buffers and then
    // kept for its life. Their structure does not change while the stream
    // runs, but on the null sink here the reports drift by about 2 ms in
    // 15 s against what its recording shows, while the line does not.
    static constexpr int kLeadReports = 200;
    void follow(std::int64_t frame, std::int64_t nowMicros) noexcept {
        const Point p{double(frame), double(nowMicros)};
        if (!started_ || p.y < at(p.x) - kEarlyMicros) startAfresh(p, nowMicros);
        if (!bucketUsed_ || offset(p) < offset(earliest_)) earliest_ = p;
        bucketUsed_ = true;
        if (nowMicros - bucketStart_ < kBucketMicros) return;
        const bool late = next_ > 0 && earliest_.y > at(earliest_.x) + kLateMicros;
        lateBuckets_ = late ? lateBuckets_ + 1 : 0;
        if (lateBuckets_ >= kLateBuckets) {
            startAfresh(earliest_, nowMicros);
            return;
        }
        bucketUsed_ = false;
        bucketStart_ = nowMicros;
        if (late) return;  // the line stays while the audio thread is held up
        points_[next_++ % kBuckets] = earliest_;
        fit();
    }

    static double offset(const Point& p) { return p.y - kNominal * p.x; }
    double at(double frame) const noexcept { return origin_ + slope_ * frame; }
    void startAfresh(const Point& p, std::int64_t nowMicros) noexcept {
        started_ = true;
        next_ = 0;
        lateBuckets_ = 0;
        bucketUsed_ = false;
        bucketStart_ = nowMicros;
        slope_ = rate_;
        origin_ = p.y - slope_ * p.x;
    }
    // Least squares through the buckets' earliest renderings; the rate found
    // before (at first the nominal one) until there are enough of them to
    // tell it. The line runs along the earliest of them, not through their
    // middle. Buckets rendered well above that line (a stretch when the
    // audio thread was held up) would tilt it: the line is fitted again
    // without them.
    void fit() noexcept {
        const std::size_t n = next_ < kBuckets ? next_ : kBuckets;
        fitThrough(n, [](const Point&) { return true; });
        fitThrough(n, [this](const Point& p) { return p.y < at(p.x) + kAboveMicros; });
    }
    template <typename Use>
    void fitThrough(std::size_t n, Use use) noexcept {
        Point mean;
        std::size_t used = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (use(points_[i])) mean.x += points_[i].x, mean.y += points_[i].y, ++used;
        if (used == 0 || (used < 10 && used < n)) return;  // too few left to move the line
        mean.x /= double(used), mean.y /= double(used);
        double sxx = 0, sxy = 0, lowest = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (!use(points_[i])) continue;
            const double dx = points_[i].x - mean.x;
            sxx += dx * dx;
            sxy += dx * (points_[i].y - mean.y);
        }
        double slope = used >= 10 && sxx > 0 ? sxy / sxx : rate_;
        if (slope < 0.99 * kNominal || slope > 1.01 * kNominal) slope = rate_;  // no device is that far off
        if (used >= 10) rate_ = slope;
        bool first = true;
        for (std::size_t i = 0; i < n; ++i) {
            if (!use(points_[i])) continue;
            const double d = points_[i].y - (mean.y + slope * (points_[i].x - mean.x));
            if (first || d < lowest) lowest = d;
            first = false;
        }
        slope_ = slope;
        origin_ = mean.y - slope * mean.x + lowest;
    }
    bool started_ = false;
    bool exact_ = false;
    std::array<Point, kBuckets> points_{};
    std::size_t next_ = 0;
    int lateBuckets_ = 0;  // in a row, each all rendered more than kLateMicros after the line
    Point earliest_;
    bool bucketUsed_ = false;
    std::int64_t bucketStart_ = 0;
    double origin_ = 0;  // the render moment of frame 0 on the line, microseconds
    double lead_ = 0;    // how long after the line a frame is heard, microseconds
    int leads_ = 0;      // reports averaged so far, at most kLeadReports
    double slope_ = kNominal;
    double rate_ = kNominal;  // microseconds a frame, as last fitted on this stream
};

}  // namespace audio
