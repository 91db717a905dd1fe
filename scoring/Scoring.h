#pragma once
// Scoring of one completed test from its answer key, the texts of the result
// box, and the test's share of the running statistics.
#include <QString>
#include <cstdint>
#include <optional>

#include "scoring/Totals.h"

namespace platform { class TextTable; }

namespace scoring {

struct TestScore {
    int rows = 0;
    double perfectcount = 0;  // tap equals the expected time
    double nearcount = 0;     // 1 to 5 ticks off
    double wayoffcount = 0;   // more than 5 ticks off, or no tap
    std::int64_t playedcount = 0;
    std::int64_t missedcount = 0;
    double earlysum = 0;      // ticks by which early taps came early
    double latesum = 0;       // ticks by which late taps came late, 60 per missed note
    double meanerror = 60;    // over the played notes, at most 60
    double accuracy = 0;      // 0 to 100

    QString perfectText, closeText, whoopsText, summaryText;
    // nullopt when early and late sums are equal (and not every tap was
    // perfect): the sentence shown before stays.
    std::optional<QString> summary2Text;
};

// Column 0 holds the expected onsets, column 1 the (corrected) tap times.
TestScore scoreTest(const platform::TextTable& key);

// The running statistics with one more test folded in; every test weighs
// the same. A test without rows adds nothing.
Totals addTest(const Totals& before, const TestScore& test);

}  // namespace scoring
