// Where the stream clock puts a moment after the audio thread was held up:
// on the line the stream kept, or on the new one when it plays later from
// then on.
#include <gtest/gtest.h>

#include <random>

#include "platform/audio/StreamClock.h"

namespace {

constexpr int kBuffer = 96;
// The device's rate on the monotonic clock, a little off its nominal one
// (the PulseAudio null sink here plays 44173 frames a second).
constexpr double kFrameMicros = 1e6 / 44173.0;
constexpr std::int64_t kStart = 5'000'000;

struct Held {
    const char* name;
    std::int64_t playsLater;  // how much later every frame is heard after it
    std::size_t firstChecked;  // the first sound that must be in its place
};

void PrintTo(const Held& h, std::ostream* os) { *os << h.name; }

class HeldUp : public ::testing::TestWithParam<Held> {};

TEST_P(HeldUp, LaterSoundsGoWhereTheDeviceWillPlayThem) {
    const Held h = GetParam();
    audio::StreamClock clock;
    clock.restart();
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> late(0, 1500);
    // Buffer b is asked for when the device has played up to it (plus up to
    // 1.5 ms of scheduling delay); for 200 ms at the third second every
    // request comes 4 to 6 ms late (a busy machine), and for 80 ms of that
    // none comes, then the audio thread catches up at once. Sounds due 0.1 s
    // to 4 s after that are placed 15 ms before they are due, as the test
    // tick hands them over ahead.
    const std::int64_t slowFrom = kStart + 3'000'000, stallFrom = slowFrom + 100'000, stallTo = stallFrom + 80'000;
    const std::int64_t slowTo = stallTo + 20'000;
    const std::vector<std::int64_t> after{100'000, 300'000, 800'000, 4'000'000};
    std::vector<std::int64_t> placed;
    for (std::int64_t b = 0; b < 4000; ++b) {
        const std::int64_t frame = b * kBuffer;
        std::int64_t heard = kStart + std::int64_t(double(frame) * kFrameMicros);
        if (heard >= stallTo) heard += h.playsLater;
        std::int64_t at = heard + late(rng);
        if (heard >= slowFrom && heard < slowTo) at += 4'000 + late(rng) / 3;
        if (heard >= stallFrom && heard < stallTo) at = stallTo + late(rng);
        while (placed.size() < after.size() && at >= stallTo + after[placed.size()] - 15'000)
            placed.push_back(clock.frameAt(stallTo + after[placed.size()]));
        clock.rendering(frame, at);
    }
    ASSERT_EQ(placed.size(), after.size());
    // Where the device renders at that moment, within 6 frames (0.14 ms; the
    // earliest of 20 renderings up to 1.5 ms late is itself about 3 frames
    // late). The stream that plays later has a new line after half a second
    // of late renderings, at the rate found before.
    for (std::size_t i = h.firstChecked; i < after.size(); ++i)
        EXPECT_NEAR(double(placed[i]), double(stallTo + after[i] - h.playsLater - kStart) / kFrameMicros, 6.0)
            << after[i] / 1000 << " ms after the stall";
}

INSTANTIATE_TEST_SUITE_P(StreamClock, HeldUp,
                         ::testing::Values(Held{"PlaysOn", 0, 0}, Held{"PlaysLaterFromThenOn", 80'000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
