/*
 * Checks how a SavedState and an optional device number become thirteen lines of text and how such
 * lines are laid over a state already held. The load is also told whether a MIDI input opened at
 * start-up, and it returns the new state plus a device to reopen, if any. Many cases take good
 * lines from plainLines, change or cut a few and load them over a different state, so that kept
 * and loaded values can be told apart. List indexes count from 0, while line numbers in names and
 * comments count from 1.
 */
#include <gtest/gtest.h>

#include "scoring/DataFileFormat.h"

using scoring::applyPlainLines;
using scoring::plainLines;
using scoring::SavedState;

namespace {
// Every setting differs from the defaults of SavedState{}, so a field lost on the way shows up.
// 25.000000000000004 needs 17 significant digits; shorter text would read back as 25.
SavedState sample() {
    SavedState s;
    s.totals = {2, 17, 87.25, 62.5, 25.000000000000004, 12.5};
    s.midiinput = true;
    s.earlychange = 35;
    s.listenplay = false;
    s.tickspeed = 40;
    s.playmidinotes = true;
    s.reptest = true;
    return s;
}

void expectSameState(const SavedState& a, const SavedState& b) {
    EXPECT_EQ(a.totals.totaltests, b.totals.totaltests);
    EXPECT_EQ(a.totals.totalnotes, b.totals.totalnotes);
    EXPECT_EQ(a.totals.totalaccuracy, b.totals.totalaccuracy);
    EXPECT_EQ(a.totals.correct, b.totals.correct);
    EXPECT_EQ(a.totals.almost, b.totals.almost);
    EXPECT_EQ(a.totals.miss, b.totals.miss);
    EXPECT_EQ(a.midiinput, b.midiinput);
    EXPECT_EQ(a.earlychange, b.earlychange);
    EXPECT_EQ(a.listenplay, b.listenplay);
    EXPECT_EQ(a.tickspeed, b.tickspeed);
    EXPECT_EQ(a.playmidinotes, b.playmidinotes);
    EXPECT_EQ(a.reptest, b.reptest);
}
}  // namespace

TEST(DataFileLines, SaveWritesThirteenLinesThatLoadReadsBackExactly) {
    const QStringList lines = plainLines(sample(), 2);
    EXPECT_EQ(lines, (QStringList{"2", "17", "87.25", "62.5", "25.000000000000004", "12.5", "midi", "35", "notlp",
                                  "40", "pmn", "2", "rep"}));
    const auto loaded = applyPlainLines(lines, SavedState{}, true);
    expectSameState(loaded.state, sample());
    EXPECT_EQ(loaded.reopenDevice, 2);
}

TEST(DataFileLines, KeywordsForTheOffStatesAndNoDevice) {
    const QStringList lines = plainLines(SavedState{}, std::nullopt);
    EXPECT_EQ(lines.mid(6), (QStringList{"notmidi", "80", "lp", "60", "notpmn", "nf", "norep"}));
    // A device number of -1 means no device, just as nullopt does.
    EXPECT_EQ(plainLines(SavedState{}, -1)[11], "nf");
}

TEST(DataFileLines, MidiIsRestoredOnlyWhenAnInputOpenedAtStartUp) {
    const QStringList lines = plainLines(sample(), 3);
    // The file says midi with device 3, but no input opened, so both the switch and the device are
    // dropped.
    const auto without = applyPlainLines(lines, SavedState{}, false);
    EXPECT_FALSE(without.state.midiinput);
    EXPECT_FALSE(without.reopenDevice.has_value());
    QStringList nf = lines;
    nf[11] = "nf";
    // With midi on, text that is no number reads as 0, so the keyword nf asks for device 0 rather
    // than for none.
    EXPECT_EQ(applyPlainLines(nf, SavedState{}, true).reopenDevice, 0);
    nf[11] = "3.9";
    EXPECT_EQ(applyPlainLines(nf, SavedState{}, true).reopenDevice, 3);
}

TEST(DataFileLines, ATenLineFileReadsTheRestAsEmpty) {
    QStringList lines = plainLines(sample(), 1).mid(0, 10);
    const auto r = applyPlainLines(lines, SavedState{}, true);
    EXPECT_EQ(r.state.tickspeed, 40);
    EXPECT_FALSE(r.state.playmidinotes);
    EXPECT_FALSE(r.state.reptest);
    EXPECT_EQ(r.reopenDevice, 0);  // empty line 12 with MIDI: device 0
}

TEST(DataFileLines, AnEmptyFileGivesTheFreshState) {
    SavedState current = sample();
    current.midiinput = false;
    const auto r = applyPlainLines({}, current, true);
    EXPECT_EQ(r.state.totals.totaltests, 0);
    EXPECT_EQ(r.state.totals.totalaccuracy, 0);
    EXPECT_FALSE(r.state.midiinput);
    EXPECT_EQ(r.state.earlychange, 35);  // empty lines 8 and 10 leave the values alone
    EXPECT_EQ(r.state.tickspeed, 40);
    EXPECT_TRUE(r.state.listenplay);
    EXPECT_FALSE(r.state.playmidinotes);
    EXPECT_FALSE(r.state.reptest);
}

TEST(DataFileLines, NumbersAreTruncatedAndTextThatIsNoNumberReadsAsZero) {
    QStringList lines = plainLines(SavedState{}, std::nullopt);
    lines[0] = "3.9";
    lines[1] = "abc";
    lines[2] = "-0";
    lines[7] = "12.9";
    const auto r = applyPlainLines(lines, sample(), false);
    EXPECT_EQ(r.state.totals.totaltests, 3);
    EXPECT_EQ(r.state.totals.totalnotes, 0);
    EXPECT_EQ(r.state.totals.totalaccuracy, 0);
    EXPECT_EQ(r.state.earlychange, 12);
}

struct Damage {
    int line;  // 1-based
    const char* text;
};
// Names each case in test listings.
void PrintTo(const Damage& d, std::ostream* os) { *os << "line " << d.line << " \"" << d.text << "\""; }

class DamagedLines : public ::testing::TestWithParam<Damage> {};

// Values only a damaged or edited file can hold are ignored: the value held
// before the load stays.
TEST_P(DamagedLines, KeepTheValueHeldBefore) {
    QStringList lines = plainLines(SavedState{}, 0);
    lines[6] = "midi";
    lines[GetParam().line - 1] = GetParam().text;
    const SavedState before = sample();
    const auto r = applyPlainLines(lines, before, true);
    switch (GetParam().line) {
        case 1: EXPECT_EQ(r.state.totals.totaltests, before.totals.totaltests); break;
        case 2: EXPECT_EQ(r.state.totals.totalnotes, before.totals.totalnotes); break;
        case 3: EXPECT_EQ(r.state.totals.totalaccuracy, before.totals.totalaccuracy); break;
        case 6: EXPECT_EQ(r.state.totals.miss, before.totals.miss); break;
        case 8: EXPECT_EQ(r.state.earlychange, before.earlychange); break;
        case 10: EXPECT_EQ(r.state.tickspeed, before.tickspeed); break;
        case 12: EXPECT_FALSE(r.reopenDevice.has_value()); break;
        default: FAIL() << "no check for line " << GetParam().line;
    }
}

// Tempo runs from 20 to 80 and earlychange from 10 to 100, so 19, 81, 9 and 101 miss by one. The
// words tempo and x read as 0, which is out of range too. 99999999999 does not fit a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    EachKind, DamagedLines,
    ::testing::Values(Damage{10, "0"}, Damage{10, "tempo"}, Damage{10, "19"}, Damage{10, "81"}, Damage{10, "-60"},
                      Damage{10, "1e30"}, Damage{8, "0"}, Damage{8, "9"}, Damage{8, "101"}, Damage{8, "x"},
                      Damage{12, "-1"}, Damage{12, "99999999999"}, Damage{1, "-1"}, Damage{1, "1e19"},
                      Damage{1, "9223372036854775807"}, Damage{2, "-5"}, Damage{2, "1e300"}, Damage{3, "1e300"},
                      Damage{3, "-0.5"}, Damage{3, "100.5"}, Damage{6, "1e308"}));

TEST(DataFileLines, ValuesAtTheEndsOfTheirRangesAreKept) {
    QStringList lines = plainLines(SavedState{}, std::nullopt);
    lines[2] = "100";
    lines[7] = "10";
    lines[9] = "80";
    // sample() holds 87.25, 35 and 40, so the limits checked below must come from the lines.
    auto r = applyPlainLines(lines, sample(), false);
    EXPECT_EQ(r.state.totals.totalaccuracy, 100);
    EXPECT_EQ(r.state.earlychange, 10);
    EXPECT_EQ(r.state.tickspeed, 80);
    lines[7] = "100";
    lines[9] = "20";
    r = applyPlainLines(lines, sample(), false);
    EXPECT_EQ(r.state.earlychange, 100);
    EXPECT_EQ(r.state.tickspeed, 20);
}

TEST(DataFileLines, OnlyTheExactKeywordsSwitch) {
    QStringList lines = plainLines(sample(), 0);
    // Capitals, a trailing blank, an added mark or no text at all: none of these equals its
    // keyword, so each setting takes the value for unmatched text.
    lines[6] = "MIDI";
    lines[8] = "notlp ";
    lines[10] = "pmn!";
    lines[12] = "";
    const auto r = applyPlainLines(lines, SavedState{}, true);
    EXPECT_FALSE(r.state.midiinput);
    EXPECT_TRUE(r.state.listenplay);
    EXPECT_FALSE(r.state.playmidinotes);
    EXPECT_FALSE(r.state.reptest);
}
