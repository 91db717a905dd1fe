/*
 * Runs correctTaps on small hand-built answer keys and reads the result back from the same table,
 * which it changes in place. Column 0 holds the onsets, column 1 the taps as the passes leave
 * them, and column 2 the times to show. Zero passes leave the taps alone, so the shown times can
 * be checked by themselves.
 */
#include <gtest/gtest.h>

#include "scoring/Correction.h"
#include "AnswerKey.h"

using scoring::correctTaps;

namespace {
constexpr std::int64_t kTwoBars = 480;  // 4 beats at 60 ticks per beat, twice

QStringList column(const platform::TextTable& key, int c) {
    QStringList out;
    for (int r = 0; r < key.RowCount(); ++r) out << key.Cell(r, c);
    return out;
}
}  // namespace

struct PassCase {
    std::int64_t passes;
    QStringList taps;  // column 1 after the passes, for taps 3 early, 1 late, 2 late, exact, none
};
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.passes << " passes"; }

class CorrectionPasses : public ::testing::TestWithParam<PassCase> {};

TEST_P(CorrectionPasses, MoveEachTapATickPerPassNeverPastItsNote) {
    auto key = makeKey({{60, 57}, {120, 121}, {180, 182}, {240, 240}, {300, std::nullopt}});
    // The tap at 57 needs three passes to reach 60, so two leave it at 59; 121 arrives after one
    // and must stay at 120 in the second.
    correctTaps(key, GetParam().passes, kTwoBars);
    EXPECT_EQ(column(key, 1), GetParam().taps);
    EXPECT_EQ(column(key, 0), (QStringList{"60", "120", "180", "240", "300"}));
}

INSTANTIATE_TEST_SUITE_P(Tolerances, CorrectionPasses,
                         ::testing::Values(PassCase{0, {"57", "121", "182", "240", ""}},
                                           PassCase{1, {"58", "120", "181", "240", ""}},
                                           PassCase{2, {"59", "120", "180", "240", ""}}));

TEST(Correction, EarlyTapsOnATwoBarBoundaryAreShownTwoBarsEarlier) {
    auto key = makeKey({{0, -3}, {240, 236}, {480, 476}, {960, 963}, {480, std::nullopt}, {0, std::nullopt}});
    // Only an early tap is shifted: 476 becomes 476 - 480 = -4, while 963, late for the boundary
    // at 960, stays.
    correctTaps(key, 0, kTwoBars);
    EXPECT_EQ(column(key, 1), (QStringList{"-3", "236", "476", "963", "", ""}));
    // Row 0 is copied as it stands; the note at 480 tapped at 476 is drawn
    // before the two-bar stretch it begins; a missing tap counts as 0.
    EXPECT_EQ(column(key, 2), (QStringList{"-3", "236", "-4", "963", "-480", "0"}));
}

TEST(Correction, RowZeroIsCopiedEvenWhenEmpty) {
    auto key = makeKey({{0, std::nullopt}});
    correctTaps(key, 2, kTwoBars);
    EXPECT_EQ(key.Cell(0, 1), "");
    EXPECT_EQ(key.Cell(0, 2), "");
}

TEST(Correction, WithoutATempoEveryRowIsOnABoundary) {
    auto key = makeKey({{0, 0}, {60, 58}, {120, 121}});
    // A two-bar length of 0 must not be divided by; the early 58 shifts by 0 and stays 58.
    correctTaps(key, 0, 0);
    EXPECT_EQ(column(key, 2), (QStringList{"0", "58", "121"}));
}

TEST(Correction, AnEmptyKeyIsLeftAlone) {
    platform::TextTable key(5);
    EXPECT_NO_THROW(correctTaps(key, 2, kTwoBars));
    EXPECT_EQ(key.RowCount(), 0);
}

TEST(Correction, TextThatIsNoNumberCountsAsZero) {
    platform::TextTable key(5);
    key.AddRow("junk");
    key.SetCell(0, 1, "5");
    key.AddRow("10");
    key.SetCell(1, 1, "abc");
    // Unlike an empty tap, "abc" is moved as a number: from 0 one tick towards 10, giving 1.
    correctTaps(key, 1, kTwoBars);
    EXPECT_EQ(key.Cell(0, 1), "4");
    EXPECT_EQ(key.Cell(1, 1), "1");
}

TEST(Correction, AbsurdTypedTapsStayDefined) {
    auto key = makeKey({{0, 0}, {480, 0}});
    key.SetCell(1, 1, "-9223372036854775808");
    key.SetCell(0, 1, "1e300");
    // Taking 480 from a tap near the 64-bit minimum would overflow, and 1e300 exceeds the maximum,
    // so only non-empty cells are required.
    correctTaps(key, 2, kTwoBars);
    EXPECT_FALSE(key.Cell(1, 2).isEmpty());
    EXPECT_FALSE(key.Cell(0, 1).isEmpty());
}
