/*
 * Pulls the taps in the answer key toward their onsets, then derives the displayed times from the
 * result. The cells hold text, so each step parses numbers and writes text back, and every pass
 * starts from what the one before it stored.
 */
#include "scoring/Correction.h"

#include "platform/TextNumbers.h"
#include "platform/TextTable.h"

namespace scoring {

namespace {
constexpr int kOnset = 0, kTap = 1, kShown = 2;

double number(const platform::TextTable& key, int row, int column) {
    return platform::Val(key.Cell(row, column));
}

// After two passes a tap at 7 for onset 10 stands at 9, and one at 11 stands at 10.
void onePass(platform::TextTable& key) {
    for (int row = 0; row < key.RowCount(); ++row) {
        if (key.Cell(row, kTap).isEmpty()) continue;
        const double t = number(key, row, kTap);
        if (t < number(key, row, kOnset)) key.SetCell(row, kTap, platform::StrReal(t + 1));
        const double now = number(key, row, kTap);
        if (now > number(key, row, kOnset)) key.SetCell(row, kTap, platform::StrReal(now - 1));
    }
}

bool onTwoBarBoundary(double onset, std::int64_t twoBars) {
    // Testing for zero or less first also keeps the remainder from dividing by zero.
    return twoBars <= 0 || platform::truncToInt(onset) % twoBars == 0;
}
}  // namespace

void correctTaps(platform::TextTable& key, std::int64_t passes, std::int64_t twoBars) {
    for (std::int64_t pass = 1; pass <= passes; ++pass) onePass(key);
    if (key.RowCount() == 0) return;

    key.SetCell(0, kShown, key.Cell(0, kTap));
    for (int row = 1; row < key.RowCount(); ++row) {
        const double t = number(key, row, kTap);
        const double e = number(key, row, kOnset);
        if (onTwoBarBoundary(e, twoBars) && t < e)
            key.SetCell(row, kShown, platform::StrReal(t - double(twoBars)));
        else
            key.SetCell(row, kShown, platform::Str(platform::truncToInt(t)));
    }
}

}  // namespace scoring
