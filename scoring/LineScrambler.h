#pragma once
// The data file's line scrambler. A scrambled line holds only upper-case
// hexadecimal digits: a marker that tells the shift, a second marker, one
// filler pair per step of the shift, then one pair per character of the text,
// each pair the character's code less an offset from a fixed table.
#include <QString>

namespace scoring {

// The longest text whose every pair has an offset of its own table index,
// whatever the shift. Longer texts still round-trip: every index past the
// table's end uses the same fill offset as its last entries.
inline constexpr int kLongestPlainLine = 282;

// Scrambles with a shift drawn from the scrambler's own generator.
QString scrambleLine(const QString& text);
// Scrambles with the given shift (0 to 9; other values are brought into
// that range). A character that a pair cannot carry (a code below 20 other
// than the tab, or above 255) is stored as "?"; a tab is stored as a blank.
QString scrambleLine(const QString& text, int shift);

// Undoes scrambleLine. A line whose first character is no marker, an empty
// line, and a line that ends within its filler all give the empty text. A
// last digit without its partner is read as a one-digit number.
QString unscrambleLine(const QString& line);

}  // namespace scoring
