/*
 * Checks that scrambling a line and reading it back gives the same text, and what reading does
 * with damaged lines. A line is made of hexadecimal pairs: a marker pair whose first digit
 * announces the shift, as many filler pairs as the shift, then one pair per character.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "scoring/LineScrambler.h"

using scoring::scrambleLine;
using scoring::unscrambleLine;

namespace {
QString everyCarriedCharacter() {
    QString t;
    // Codes 20 to 255 are those a pair can carry unchanged; a tab and other characters outside
    // this range have their own cases below.
    for (int c = 20; c <= 255; ++c) t += QChar(c);
    return t;
}
const QRegularExpression kHexOnly(QStringLiteral("^[0-9A-F]*$"));
}  // namespace

TEST(LineScrambler, RoundTripsEveryCarriedCharacterAtEveryShift) {
    const QString all = everyCarriedCharacter();
    const QString longest = QString(all + all).left(scoring::kLongestPlainLine);
    for (int shift = 0; shift <= 9; ++shift) {
        for (const QString& text : {QString(), QStringLiteral("72.708333333333329"), all, longest}) {
            const QString line = scrambleLine(text, shift);
            // Each pair is two digits, so seven characters at shift 3 give 2 + 2 * (3 + 7) = 22.
            EXPECT_EQ(line.size(), 2 + 2 * (shift + text.size())) << shift;
            EXPECT_TRUE(kHexOnly.match(line).hasMatch()) << line.toStdString();
            EXPECT_EQ(unscrambleLine(line), text) << "shift " << shift << " length " << text.size();
        }
    }
}

TEST(LineScrambler, LinesLongerThanTheTableStillRoundTrip) {
    const QString text(400, u'7');
    for (int shift : {0, 9}) EXPECT_EQ(unscrambleLine(scrambleLine(text, shift)), text);
}

TEST(LineScrambler, DrawnShiftsVaryButAlwaysReadBack) {
    QSet<QString> lines;
    for (int i = 0; i < 50; ++i) {
        const QString line = scrambleLine(QStringLiteral("notmidi"));
        lines.insert(line);
        EXPECT_EQ(unscrambleLine(line), "notmidi");
    }
    // With 50 draws, lines that are all alike would mean that nothing varies.
    EXPECT_GT(lines.size(), 1);
}

TEST(LineScrambler, ATabComesBackAsABlank) {
    EXPECT_EQ(unscrambleLine(scrambleLine(QStringLiteral("a\tb"), 4)), "a b");
}

TEST(LineScrambler, CharactersThePairsCannotCarryBecomeQuestionMarks) {
    // Neither code 3 nor the euro sign fits the range, and each becomes one question mark, so the
    // length is kept.
    const QString text = QStringLiteral("1") + QChar(3) + QStringLiteral("\u20ac2");
    const QString line = scrambleLine(text, 3);
    EXPECT_TRUE(kHexOnly.match(line).hasMatch());
    EXPECT_EQ(unscrambleLine(line), "1??2");
}

TEST(LineScrambler, SmallPairValuesHaveALeadingZero) {
    // Some offset makes a character of code 20 give a value below 16.
    bool sawLeadingZero = false;
    for (int shift = 0; shift <= 9; ++shift) {
        const QString line = scrambleLine(QString(QChar(20)), shift);
        EXPECT_EQ(line.size(), 2 + 2 * (shift + 1));
        sawLeadingZero = sawLeadingZero || line.right(2).startsWith(u'0');
    }
    EXPECT_TRUE(sawLeadingZero);
}

TEST(LineScrambler, ReadsOnlyWhatTheFirstMarkerAnnounces) {
    const QString line = scrambleLine(QStringLiteral("1234"), 5);
    QString changed = line;
    changed[1] = changed[1] == u'0' ? u'1' : u'0';
    EXPECT_EQ(unscrambleLine(changed), "1234");  // the second marker is never read
    // At shift 5 the text starts at index 12, after the marker pair and five filler pairs.
    EXPECT_EQ(unscrambleLine(line.left(2 + 2 * 5)), "");  // markers and filler only
    EXPECT_EQ(unscrambleLine(line.left(5)), "");         // cut inside the filler
    EXPECT_EQ(unscrambleLine(line.left(line.size() - 1)).size(), 4);  // odd length: one digit read alone
    EXPECT_EQ(unscrambleLine(QString()), "");
}

TEST(LineScrambler, ALineWithoutAMarkerGivesTheEmptyText) {
    // The first character must be an upper-case hexadecimal digit; a leading blank is not skipped.
    // The last literal is split so that A does not become part of the escape before it.
    for (const char* bad : {"G0112233", "zz", "-1", " 7C00", "\xc3\xa9" "A"})
        EXPECT_EQ(unscrambleLine(QString::fromUtf8(bad)), "") << bad;
}

TEST(LineScrambler, PairsThatAreNoHexadecimalStayDefined) {
    // At shift 0 there is no filler, so indexes 2 and 3 are the pair of the first character.
    QString line = scrambleLine(QStringLiteral("55"), 0);
    line[2] = u'Z';
    line[3] = u'!';
    EXPECT_EQ(unscrambleLine(line).size(), 2);
}
