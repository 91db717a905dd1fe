#pragma once
// Text and numbers as the program's tables keep them: numbers written as
// text, read back leniently.
#include <QString>
#include <cstdint>

namespace platform {

// Lenient text to number: leading blanks, an optional sign, digits, a
// decimal point and an exponent; "&h" (also "&o", "&b") for hexadecimal
// (octal, binary) whole numbers. Reading stops at the first character that
// is not part of a number; no number at all reads as 0.
double Val(QStringView text);

// Truncates toward zero into an Integer; NaN gives 0 and values beyond the
// Integer range give its nearest end.
std::int64_t truncToInt(double v);

// Integer to decimal text ("-12").
QString Str(std::int64_t v);
// Real to text: the shortest form that reads back to the same Double.
QString StrReal(double v);
// Formats with the pattern "#.##": at most two decimals, rounded, trailing
// zeros and a trailing point dropped; 0 shows "0", 100 shows "100".
QString FormatHashDotHashHash(double v);
// Integer to upper-case hexadecimal text without leading zeros.
QString Hex(std::int64_t v);
QString Chr(int code);
int Asc(QStringView text);

}  // namespace platform
