/*
 * Checks how a key of onsets and tap times is scored and how the score enters the running totals.
 * scoreTest yields counts, sums of early and late ticks, an accuracy and the sentences to show;
 * addTest blends such a score into a Totals, which totalsTexts turns into labels. The table of
 * edge cases pins down the limits between hit classes and between sentences.
 */
#include <gtest/gtest.h>

#include "scoring/Scoring.h"
#include "scoring/Totals.h"
#include "AnswerKey.h"

using scoring::addTest;
using scoring::scoreTest;
using scoring::TestScore;
using scoring::Totals;

namespace {
// 6 exact taps, one 3 ticks late, one 8 ticks early, two notes without a tap.
std::vector<Row> workedExample() {
    return {{0, 0},     {30, 30},         {60, 60},  {90, 93},   {120, 112},
            {150, 150}, {180, std::nullopt}, {210, 210}, {240, 240}, {270, std::nullopt}};
}
}  // namespace

TEST(Scoring, WorkedExampleGivesCountsAccuracyTextsAndFirstTotals) {
    const TestScore s = scoreTest(makeKey(workedExample()));
    EXPECT_EQ(s.perfectcount, 6);
    EXPECT_EQ(s.nearcount, 1);
    EXPECT_EQ(s.wayoffcount, 3);
    EXPECT_EQ(s.playedcount, 8);
    EXPECT_EQ(s.missedcount, 2);
    EXPECT_EQ(s.earlysum, 8);
    // A note without a tap counts as 60 ticks late, so the sum is 3 + 2 * 60 = 123. Together with
    // 8 early this is 131, and divided by the 8 played notes it gives the mean error of 16.375.
    EXPECT_EQ(s.latesum, 123);
    EXPECT_DOUBLE_EQ(s.meanerror, 16.375);
    // Six ticks of mean error cost ten points: 100 - 16.375 / 6 * 10 = 72.708.
    EXPECT_NEAR(s.accuracy, 72.708, 0.0005);
    EXPECT_EQ(s.perfectText, "Perfect hits = 6");
    EXPECT_EQ(s.closeText, "Near perfect hits 1");
    EXPECT_EQ(s.whoopsText, "whoops a daisy 3");
    EXPECT_EQ(s.summaryText, "You played 8 notes but missed out 2 and were 72.71% accurate");
    EXPECT_EQ(s.summary2Text, "You are generally well behind the beat ");

    const Totals t = addTest(Totals{}, s);
    EXPECT_EQ(t.totaltests, 1);
    EXPECT_EQ(t.totalnotes, 10);
    EXPECT_NEAR(t.totalaccuracy, 72.708, 0.0005);
    // The shares are percentages of all ten notes, missed ones included, and the missed notes
    // count as way off: 6, 1 and 3 give 60, 10 and 30.
    EXPECT_DOUBLE_EQ(t.correct, 60);
    EXPECT_DOUBLE_EQ(t.almost, 10);
    EXPECT_DOUBLE_EQ(t.miss, 30);
}

struct ScoreCase {
    const char* what;
    std::vector<Row> rows;
    double accuracy;
    const char* summary;
    // A test with equal early and late sums has no direction to report, unless its taps were all
    // exact.
    std::optional<const char*> summary2;  // nullopt: the old sentence stays
    double perfect, near, wayoff;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.what; }

class ScoringCases : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoringCases, GiveAccuracyAndSentences) {
    const ScoreCase& c = GetParam();
    const TestScore s = scoreTest(makeKey(c.rows));
    EXPECT_NEAR(s.accuracy, c.accuracy, 0.0005) << c.what;
    EXPECT_EQ(s.summaryText, c.summary) << c.what;
    if (c.summary2) EXPECT_EQ(s.summary2Text, QString(*c.summary2)) << c.what;
    else EXPECT_FALSE(s.summary2Text.has_value()) << c.what;
    EXPECT_EQ(s.perfectcount, c.perfect) << c.what;
    EXPECT_EQ(s.nearcount, c.near) << c.what;
    EXPECT_EQ(s.wayoffcount, c.wayoff) << c.what;
}

// A hit is near from 1 to 5 ticks off and way off from 6. The sentence follows the larger of the
// early and late sums, and its wording the accuracy: 99.67 is pretty close, 97.33 and 96.67 very
// slightly off, 95 and 90.83 generally off, and exactly 85 already well off. Accuracy stops at 0:
// taps 200 and 340 late have a mean of 270, which would give -350.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ScoringCases,
    ::testing::Values(
        ScoreCase{"all exact", {{0, 0}, {60, 60}, {120, 120}}, 100, "You played 3 notes and were 100% accurate",
                  "That couldn't have been more perfect!", 3, 0, 0},
        ScoreCase{"nothing tapped", {{0, std::nullopt}, {60, std::nullopt}}, 0, "You played nothing that time",
                  "You are generally well behind the beat ", 0, 0, 2},
        ScoreCase{"5 off is near, 6 off is way off", {{60, 65}, {120, 126}}, 100 - 5.5 / 6 * 10,
                  "You played 2 notes and were 90.83% accurate", "You are generally behind the beat ", 0, 1, 1},
        ScoreCase{"missed notes do not spoil perfect taps", {{0, 0}, {60, 60}, {120, 120}, {180, std::nullopt}},
                  66.6667, "You played 3 notes but missed out 1 and were 66.67% accurate",
                  "That couldn't have been more perfect!", 3, 0, 1},
        ScoreCase{"equal sums keep the old sentence", {{0, 0}, {60, 58}, {120, 122}, {180, 180}}, 100 - 1.0 / 6 * 10,
                  "You played 4 notes and were 98.33% accurate", std::nullopt, 2, 2, 0},
        ScoreCase{"far off taps give 0, never less", {{0, 200}, {60, 400}}, 0, "You played 2 notes and were 0% accurate",
                  "You are generally well behind the beat ", 0, 0, 2},
        ScoreCase{"above 98 early", {{0, 0}, {60, 59}, {120, 120}, {180, 180}, {240, 240}}, 100 - 0.2 / 6 * 10,
                  "You played 5 notes and were 99.67% accurate", "The was pretty close to perfect", 4, 1, 0},
        ScoreCase{"very slightly behind", {{0, 1}, {60, 61}, {120, 121}, {180, 181}, {240, 244}},
                  100 - 1.6 / 6 * 10, "You played 5 notes and were 97.33% accurate",
                  "You are very slightly behind  the beat ", 0, 5, 0},
        ScoreCase{"very slightly ahead", {{0, -2}, {60, 58}, {120, 118}, {180, 178}, {240, 238}}, 100 - 2.0 / 6 * 10,
                  "You played 5 notes and were 96.67% accurate", "You are very slightly ahead of the beat ", 0, 5, 0},
        ScoreCase{"between 85 and 96 ahead", {{0, -3}, {60, 57}, {120, 117}}, 95,
                  "You played 3 notes and were 95% accurate", "You are generally ahead of the beat ", 0, 3, 0},
        ScoreCase{"exactly 85 is well ahead", {{0, -9}, {60, 51}}, 85, "You played 2 notes and were 85% accurate",
                  "You are generally well ahead of the beat ", 0, 0, 2}));

TEST(Scoring, EveryTestWeighsTheSameInTheRunningMeans) {
    const TestScore perfect = scoreTest(makeKey({{0, 0}, {60, 60}}));
    // Twice as many notes as the perfect test, yet the mean is (100 + 0) / 2 = 50. Weighing by
    // notes would give 2 of 6, or 33.33.
    const TestScore missed = scoreTest(makeKey({{0, std::nullopt}, {60, std::nullopt}, {120, std::nullopt}, {180, std::nullopt}}));
    const Totals t = addTest(addTest(Totals{}, perfect), missed);
    EXPECT_EQ(t.totaltests, 2);
    EXPECT_EQ(t.totalnotes, 6);
    EXPECT_DOUBLE_EQ(t.totalaccuracy, 50);
    EXPECT_DOUBLE_EQ(t.correct, 50);
    EXPECT_DOUBLE_EQ(t.almost, 0);
    EXPECT_DOUBLE_EQ(t.miss, 50);
}

TEST(Scoring, ATestWithoutRowsAddsNothing) {
    // An empty key must not count as a test: it has no notes to take percentages of, and a score
    // of 0 would pull the means down.
    const Totals before{3, 40, 81.5, 60, 20, 20};
    const TestScore empty = scoreTest(makeKey({}));
    EXPECT_EQ(empty.summaryText, "You played nothing that time");
    const Totals after = addTest(before, empty);
    EXPECT_EQ(after.totaltests, 3);
    EXPECT_EQ(after.totalnotes, 40);
    EXPECT_EQ(after.totalaccuracy, 81.5);
    EXPECT_EQ(after.correct, 60);
}

TEST(Scoring, TapsThatAreNoNumberReadAsZero) {
    platform::TextTable key(5);
    key.AddRow("abc");
    key.SetCell(0, 1, "x");  // onset 0, tap 0: exact
    key.AddRow("60");
    key.SetCell(1, 1, "junk");  // tap 0 for onset 60: 60 early
    const TestScore s = scoreTest(key);
    // Only the first row is exact. In the second the unreadable tap becomes 0 and not a missing
    // tap, so it adds 60 to the early sum; a missing one would add to the late sum.
    EXPECT_EQ(s.perfectcount, 1);
    EXPECT_EQ(s.earlysum, 60);
}

TEST(Totals, LabelsShowWholeNumbersWithoutAPointAndAtMostTwoDecimals) {
    // 100 shows no decimals, 87.25 keeps both of its own, and 12.3456 is rounded to 12.35 rather
    // than cut to 12.34.
    const auto texts = scoring::totalsTexts({2, 17, 87.25, 100, 0, 12.3456});
    EXPECT_EQ(texts[0], "Number of tests 2");
    EXPECT_EQ(texts[1], "Notes played 17");
    EXPECT_EQ(texts[2], "Accuracy 87.25%");
    EXPECT_EQ(texts[3], "Perfect hits 100%");
    EXPECT_EQ(texts[4], "Pretty close hits 0%");
    EXPECT_EQ(texts[5], "Way off hits 12.35%");
}
