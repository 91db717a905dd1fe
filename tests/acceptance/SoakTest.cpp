// Many tests back to back on the test clock, with random settings as the
// player can make them and random taps, some stopped early, some replayed:
// the data file always holds 13 lines, every statistic stays a finite
// percentage, the totals survive a restart, and the heap does not grow.
// BEATLARK_SOAK_TESTS sets how many tests (20 unless told; the benchmark
// script runs 200), BEATLARK_SOAK_SEED the random seed, and
// BEATLARK_SOAK_TRACE prints the heap after every test.
#include <gtest/gtest.h>
#include <malloc.h>

#include <QCoreApplication>
#include <cmath>
#include <random>

#include "platform/TextFiles.h"
#include "resources/Resources.h"
#include "scoring/ResultsWindow.h"
#include "support/AppFixture.h"

#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

namespace {

int envInt(const char* name, int fallback) {
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok ? n : fallback;
}

std::size_t heapInUse() { return mallinfo2().uordblks; }

struct LevelPair {
    int low, high;
};
// The level pairs the options window offers.
const LevelPair kLevels[] = {{0, 2}, {0, 5}, {0, 7}, {9, 11}, {0, 13}, {0, 17}, {0, 24}, {0, 27}, {0, 30}};

class Soak : public AppFixture {
protected:
    std::mt19937 rng{std::uint32_t(envInt("BEATLARK_SOAK_SEED", 20261218))};
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    void randomSettings(Window1& w) {
        clock.inject([&] { w.Slider1->setValue(20 + below(61)); });
        w.beatsinbar = 2 + below(4);
        w.bars = 4 * (1 + below(4));
        w.listenplay = chance(0.5);
        const LevelPair level = kLevels[below(9)];
        Module1::stlevel = level.low;
        Module1::level = level.high;
        Module1::earlychange = 100 - below(91);
        Module1::skillcorrect = below(3);
        Module1::reptest = chance(0.3);
        if (Module1::retest && chance(0.3) && w.BevelButton5->isVisible())
            clock.inject([&] { w.BevelButton5_Action(); });  // a new test instead of the repeat
    }

    // Runs the test clock in uneven steps, tapping now and then, until the
    // test is over or `stopAfterMs` has passed; true when it was stopped.
    bool playUntilOver(Window1& w, double tapsPerSecond, double stopAfterMs) {
        double elapsed = 0;
        while (w.prestarttimer.Enabled() || w.Timer1.Enabled()) {
            const double step = 1 + below(12);
            clock.advanceMs(step);
            elapsed += step;
            if (chance(tapsPerSecond * step / 1000)) clock.inject([&] { w.TextField1->pressKey(QStringLiteral(" ")); });
            if (elapsed > stopAfterMs) {
                clock.inject([&] { w.BevelButton1_Action(); });
                return true;
            }
            EXPECT_LT(elapsed, 10 * 60 * 1000.0) << "a test did not end";
            if (elapsed >= 10 * 60 * 1000.0) return true;
        }
        return false;
    }

    void replay(Window1& w) {
        clock.inject([&] { w.BevelButton3_Action(); });
        resultswin* results = resultswin::current();
        ASSERT_NE(results, nullptr);
        clock.inject([&] { results->BevelButton1_Action(); });
        for (int i = 0; i < 100'000 && w.replaytimer.Enabled(); ++i) clock.advanceMs(10);
        EXPECT_FALSE(w.replaytimer.Enabled());
        EXPECT_EQ(results->BevelButton1->Icon(), res::play());
        clock.inject([&] { results->close(); });
    }
};

void expectStatisticsSound(const char* when) {
    for (double v : {Module1::totalaccuracy, Module1::correct, Module1::almost, Module1::miss}) {
        EXPECT_TRUE(std::isfinite(v)) << when;
        EXPECT_GE(v, 0) << when;
        EXPECT_LE(v, 100.0000001) << when;
    }
}

}  // namespace

TEST_F(Soak, ManyRandomTestsKeepTheDataFileWholeTheStatisticsFiniteAndTheHeapFlat) {
    const int tests = envInt("BEATLARK_SOAK_TESTS", 20);
    Window1& w = openWindow();
    std::int64_t completed = 0;
    std::size_t heapAtStart = 0;
    const int warmUp = std::min(5, tests / 2);
    for (int t = 0; t < tests; ++t) {
        SCOPED_TRACE(testing::Message() << "test " << t);
        audioLog.clear();  // the fixture's own record of sounds is not the program's memory
        // The test clock runs no Qt event loop, so objects the program hands
        // to deleteLater would pile up; the real loop deletes them between
        // events, and so does this one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (t == warmUp) heapAtStart = heapInUse();
        randomSettings(w);
        const bool stopSoon = chance(0.1);
        const std::int64_t before = Module1::totaltests;
        clock.inject([&] { w.BevelButton1_Action(); });
        ASSERT_TRUE(w.prestarttimer.Enabled());
        const bool stopped = playUntilOver(w, 1 + below(12), stopSoon ? 2000 + below(8000) : 1e12);
        if (HasFailure()) return;
        if (!stopped) {
            ++completed;
            EXPECT_EQ(Module1::totaltests, before + 1);
            const auto lines = platform::readLines(dataFilePath());
            ASSERT_TRUE(lines.has_value());
            EXPECT_EQ(lines->size(), 13);
            EXPECT_FALSE(w.resultbox->isHidden());
            EXPECT_FALSE(w.summary->text().isEmpty());
        } else {
            EXPECT_EQ(Module1::totaltests, before) << "a stopped test is not counted";
        }
        expectStatisticsSound("after a test");
        EXPECT_TRUE(w.BevelButton1->Icon() == res::go() || w.BevelButton1->Icon() == res::repeat());
        if (chance(0.1)) replay(w);
        if (qEnvironmentVariableIsSet("BEATLARK_SOAK_TRACE"))
            std::printf("soak %d heap %zu rows %d\n", t, heapInUse(), w.notelist->table().RowCount());
    }
    audioLog.clear();
    EXPECT_EQ(Module1::totaltests, completed);
    RecordProperty("tests_completed", int(completed));
    RecordProperty("notes_scored", int(Module1::totalnotes));
    RecordProperty("virtual_seconds", int(clock.nowMicros() / 1'000'000));
#ifndef SOAK_UNDER_ASAN
    if (tests >= 10) {
        const std::size_t growth = heapInUse() > heapAtStart ? heapInUse() - heapAtStart : 0;
        RecordProperty("heap_growth_bytes", int(growth));
        // Slack for the allocator and caches filled on first use: over 800
        // tests the heap rose by about 300 bytes a test and levelled off.
        EXPECT_LT(growth, 1024u * 1024) << "the heap grew by " << growth << " bytes over " << tests - warmUp << " tests";
    }
#endif

    // A new run finds the totals.
    const double accuracy = Module1::totalaccuracy;
    window.reset();
    Module1::resetToInitialValues();
    Window1& again = openWindow();
    EXPECT_EQ(Module1::totaltests, completed);
    EXPECT_NEAR(Module1::totalaccuracy, accuracy, 1e-9);
    EXPECT_EQ(again.ttestslabel->text(), QStringLiteral("Number of tests %1").arg(completed));
}
