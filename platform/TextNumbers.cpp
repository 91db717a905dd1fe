/*
 * Converts between numbers and text with no error channel: unreadable text becomes 0. Val skips
 * leading blanks, sends prefixed text to radixValue, and otherwise marks the longest numeric
 * stretch and lets Qt convert it. The functions share no state.
 */
#include "platform/TextNumbers.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

double radixValue(QStringView t, int i, int radix) {
    std::uint64_t v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i].toLower();
        int d;
        if (isDigit(c)) d = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f') d = 10 + (c.unicode() - u'a');
        else break;
        // A digit too large for the radix ends the number, so "&o18" reads as 1.
        if (d >= radix) break;
        v = v * radix + d;  // wraps like a 64-bit register; only damaged input gets that long
    }
    // The value stays unsigned: sixteen hex F digits give about 1.8e19, not -1.
    return double(v);
}
}  // namespace

double Val(QStringView t) {
    int i = 0;
    while (i < t.size() && (t[i] == u' ' || t[i] == u'\t')) ++i;
    if (i + 1 < t.size() && t[i] == u'&') {
        const QChar k = t[i + 1].toLower();
        if (k == u'h') return radixValue(t, i + 2, 16);
        if (k == u'o') return radixValue(t, i + 2, 8);
        if (k == u'b') return radixValue(t, i + 2, 2);
    }
    const int start = i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    int digits = 0;
    while (i < t.size() && isDigit(t[i])) { ++i; ++digits; }
    if (i < t.size() && t[i] == u'.') {
        ++i;
        while (i < t.size() && isDigit(t[i])) { ++i; ++digits; }
    }
    if (digits == 0) return 0.0;
    int end = i;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        int j = i + 1;
        if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) ++j;
        int expDigits = 0;
        while (j < t.size() && isDigit(t[j])) { ++j; ++expDigits; }
        // The exponent counts only when digits follow it: "2e3" reads as 2000, "2e+" as 2.
        if (expDigits > 0) end = j;
    }
    bool ok = false;
    const double v = t.mid(start, end - start).toString().toDouble(&ok);
    // Text too large for a double, such as "1e999", fails the conversion and also gives 0.
    return ok ? v : 0.0;
}

std::int64_t truncToInt(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = -9223372036854775808.0;  // -2^63
    constexpr double hi = 9223372036854775808.0;   // 2^63
    if (v <= lo) return std::numeric_limits<std::int64_t>::min();
    // The largest int64 is 2^63 - 1, so 2^63 itself must be caught here; casting it would be
    // undefined.
    if (v >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

QString Str(std::int64_t v) { return QString::number(v); }

QString StrReal(double v) {
    // Below 1e15 every whole double fits an int64 exactly, so the cast loses nothing.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15) return QString::number(std::int64_t(v));
    return QString::number(v, 'g', 17);
}

QString FormatHashDotHashHash(double v) {
    if (!std::isfinite(v)) return QString::number(v);
    QString s = QString::number(v, 'f', 2);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    // A small negative such as -0.001 can round to "-0.00", which the trimming leaves as "-0".
    if (s == u"-0") s = QStringLiteral("0");
    return s;
}

// Negative values show their two's complement bits: -1 gives sixteen F digits.
QString Hex(std::int64_t v) { return QString::number(static_cast<qulonglong>(v), 16).toUpper(); }

QString Chr(int code) {
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

int Asc(QStringView t) {
    if (t.isEmpty()) return 0;
    // A surrogate pair counts as one character; a lone surrogate returns its own code unit.
    if (t.size() > 1 && t[0].isHighSurrogate() && t[1].isLowSurrogate())
        return int(QChar::surrogateToUcs4(t[0], t[1]));
    return t[0].unicode();
}

}  // namespace platform
