/*
 * Scores a test row by row from its answer key, words the result, and folds it into the running
 * means. scoreTest gathers counts and error sums first, then derives mean error and accuracy, and
 * only then builds the texts, which read those fields. addTest is separate and changes nothing but
 * the copy it returns.
 */
#include "scoring/Scoring.h"


#include "platform/TextNumbers.h"
#include "platform/TextTable.h"

namespace scoring {

namespace {

constexpr double kMissPenalty = 60;  // ticks a note without a tap adds to the late sum
constexpr double kNearTicks = 5;

// Puts a tap into exactly one of the three counters and adds its distance to the early or late
// sum. A tap at 64 for a note at 60 adds 4 to the late sum and counts as near; one at 53 adds 7 to
// the early sum and counts as way off.
void classify(TestScore& s, double tap, double expected) {
    ++s.playedcount;
    if (tap == expected) { ++s.perfectcount; return; }
    const double d = tap > expected ? tap - expected : expected - tap;
    (tap > expected ? s.latesum : s.earlysum) += d;
    (d <= kNearTicks ? s.nearcount : s.wayoffcount) += 1;
}

QString count(double n) { return platform::Str(platform::truncToInt(n)); }

QString summaryText(const TestScore& s) {
    using platform::Str;
    const QString acc = platform::FormatHashDotHashHash(s.accuracy);
    // Tested before the missed notes, so a test without a single tap gets this sentence and no
    // accuracy.
    if (s.playedcount == 0) return QStringLiteral("You played nothing that time");
    if (s.missedcount > 0)
        return QStringLiteral("You played ") + Str(s.playedcount) + QStringLiteral(" notes but missed out ") +
               Str(s.missedcount) + QStringLiteral(" and were ") + acc + QStringLiteral("% accurate");
    return QStringLiteral("You played ") + Str(s.playedcount) + QStringLiteral(" notes and were ") + acc +
           QStringLiteral("% accurate");
}

// The bounds are strict. A mean error of 2 ticks gives about 96.7 and "very slightly", 6 ticks
// give 90 and "generally", 12 ticks give 80 and "well".
QString beatSentence(double accuracy, bool ahead) {
    if (accuracy > 98) return QStringLiteral("The was pretty close to perfect");
    if (accuracy > 96)
        return ahead ? QStringLiteral("You are very slightly ahead of the beat ")
                     : QStringLiteral("You are very slightly behind  the beat ");
    if (accuracy > 85)
        return ahead ? QStringLiteral("You are generally ahead of the beat ")
                     : QStringLiteral("You are generally behind the beat ");
    return ahead ? QStringLiteral("You are generally well ahead of the beat ")
                 : QStringLiteral("You are generally well behind the beat ");
}

std::optional<QString> summary2Text(const TestScore& s) {
    // Compares with the taps, not the rows, so missed notes do not prevent this sentence.
    if (s.perfectcount == double(s.playedcount) && s.playedcount > 0)
        return QStringLiteral("That couldn't have been more perfect!");
    if (s.latesum < s.earlysum) return beatSentence(s.accuracy, true);
    if (s.earlysum < s.latesum) return beatSentence(s.accuracy, false);
    return std::nullopt;
}

}  // namespace

TestScore scoreTest(const platform::TextTable& key) {
    TestScore s;
    for (int row = 0; row < key.RowCount(); ++row) {
        const QString tap = key.Cell(row, 1);
        if (tap.isEmpty()) {
            ++s.missedcount;
            ++s.wayoffcount;
            s.latesum += kMissPenalty;
        } else {
            classify(s, platform::Val(tap), platform::Val(key.Cell(row, 0)));
        }
    }
    s.rows = key.RowCount();
    // Missed notes add to the sum but not to the divisor. Three taps each 2 ticks late and one
    // missed note give 66 / 3 = 22, an accuracy of about 63.3; one exact tap and two missed notes
    // give 120, which is capped at 60 below.
    s.meanerror = s.playedcount > 0 ? (s.earlysum + s.latesum) / double(s.playedcount) : 60;
    // Also catches a mean that is not a number (only absurd typed-in taps
    // could make one): it must not reach the running statistics.
    if (!(s.meanerror <= 60)) s.meanerror = 60;
    s.accuracy = (60 - s.meanerror) / 6 * 10;

    s.perfectText = QStringLiteral("Perfect hits = ") + count(s.perfectcount);
    s.closeText = QStringLiteral("Near perfect hits ") + count(s.nearcount);
    s.whoopsText = QStringLiteral("whoops a daisy ") + count(s.wayoffcount);
    s.summaryText = summaryText(s);
    s.summary2Text = summary2Text(s);
    return s;
}

Totals addTest(const Totals& before, const TestScore& test) {
    // Also keeps the divisions by R below from dividing by zero.
    if (test.rows <= 0) return before;
    Totals t = before;
    const double T = double(before.totaltests);
    const double R = double(test.rows);
    // Turns the means back into sums so the new test can be added: two tests at 80 and a new one
    // at 50 give (160 + 50) / 3 = 70. With no tests before, the old means are multiplied away.
    t.totalaccuracy *= T;
    t.correct *= T;
    t.almost *= T;
    t.miss *= T;
    t.totalnotes += test.rows;
    t.totalaccuracy += test.accuracy;
    // Each row is in one of the three counts, so these three shares add up to 100 for a test.
    t.correct += test.perfectcount / R * 100;
    t.almost += test.nearcount / R * 100;
    t.miss += test.wayoffcount / R * 100;
    t.totaltests += 1;
    const double n = double(t.totaltests);
    t.totalaccuracy /= n;
    t.correct /= n;
    t.almost /= n;
    t.miss /= n;
    return t;
}

}  // namespace scoring
