/*
 * Writes a text as hexadecimal pairs, each a character code less a table offset, and reads it
 * back. Both directions must reach the same table index for a character: the writer counts shift
 * plus position with the filler included, the reader starts directly at the first text pair. With
 * shift 2, "A" becomes 2E6F573C: two markers, the filler "qj", then 65 - 5 = 60, or 3C.
 */
#include "scoring/LineScrambler.h"

#include <QList>
#include <array>

#include "platform/Random.h"
#include "platform/TextNumbers.h"

namespace scoring {

namespace {

// Offsets of indexes 1 to 34 (index 0 is never read); every later index uses
// kFillOffset.
constexpr std::array<int, 35> kOffsets = {0,  7, 13, 2,  19, 5,  11, 16, 3,  9,  20, 1,
                                          14, 6, 18, 10, 4,  17, 8,  12, 15, 2,  19, 7,
                                          0,  13, 5, 16, 11, 3,  20, 9,  14, 6,  18};
constexpr int kFillOffset = 12;
constexpr int kShifts = 10;
// One entry more than there are shifts, because the second marker is the entry after the first:
// shift 9 writes 5 and A. The entries must differ, as the reader finds the shift by searching for
// the first marker.
constexpr std::array<char16_t, 11> kMarkers = {u'7', u'C', u'2', u'E', u'9', u'4',
                                               u'B', u'0', u'F', u'5', u'A'};
constexpr char16_t kFiller[] = u"qjwmxkvzhp";

int offsetAt(qsizetype index) {
    return index < qsizetype(kOffsets.size()) ? kOffsets[std::size_t(index)] : kFillOffset;
}

platform::Random& shiftGenerator() {
    static platform::SystemRandom generator;
    return generator;
}

void appendPair(QString& out, int value) {
    static constexpr char16_t digits[] = u"0123456789ABCDEF";
    out += QChar(digits[(value >> 4) & 0xF]);
    out += QChar(digits[value & 0xF]);
}

}  // namespace

QString scrambleLine(const QString& text) {
    return scrambleLine(text, int(shiftGenerator().InRange(0, kShifts - 1)));
}

QString scrambleLine(const QString& text, int shift) {
    // The second modulo handles negative shifts: -3 gives 7.
    shift = ((shift % kShifts) + kShifts) % kShifts;
    std::u32string working;
    for (int i = 0; i < shift; ++i) working += char32_t(kFiller[i]);
    for (char32_t c : text.toUcs4()) working += c;

    QString out;
    out.reserve(2 + 2 * qsizetype(working.size()));
    out += QChar(kMarkers[std::size_t(shift)]);
    out += QChar(kMarkers[std::size_t(shift) + 1]);
    for (std::size_t p = 1; p <= working.size(); ++p) {
        char32_t c = working[p - 1];
        // Must come before the range test below, which would turn a tab (code 9) into "?".
        if (c == U'\t') c = U' ';
        const int offset = offsetAt(qsizetype(shift) + qsizetype(p));
        // The largest offset is 20 and the lowest code kept is 20, so the value never drops below
        // 0 and fits two digits.
        int value = int(c) - offset;
        if (c < 20 || c > 255) value = int(U'?') - offset;
        appendPair(out, value);
    }
    return out;
}

QString unscrambleLine(const QString& line) {
    const QList<uint> chars = line.toUcs4();
    if (chars.isEmpty()) return {};
    int shift = -1;
    for (std::size_t i = 0; i < kMarkers.size(); ++i)
        if (chars[0] == kMarkers[i]) { shift = int(i); break; }
    // The writer never makes such a line; it carries no text we can trust.
    if (shift < 0) return {};

    QString out;
    qsizetype k = 0;
    // Skips both markers and the filler. The first text character stood at position shift + 1,
    // hence table index 2 * shift + 1.
    for (qsizetype q = 2 * qsizetype(shift) + 2; q < chars.size(); q += 2, ++k) {
        const qsizetype n = q + 1 < chars.size() ? 2 : 1;
        const QString digits = QStringLiteral("&h") + QString::fromUcs4(reinterpret_cast<const char32_t*>(&chars[q]), n);
        const int code = int(platform::Val(digits)) + offsetAt(2 * qsizetype(shift) + 1 + k);
        out += platform::Chr(code);
    }
    return out;
}

}  // namespace scoring
