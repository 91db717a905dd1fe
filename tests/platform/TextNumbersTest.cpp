/*
 * Checks the lenient conversions between text and numbers: parsing that stops at what it cannot
 * read, truncation to 64 bits, and the formatters back to text. Val and StrReal are also tested
 * against each other for exact equality.
 */
#include <gtest/gtest.h>

#include "platform/TextNumbers.h"

using namespace platform;

TEST(LenientNumbers, ReadsAsMuchOfANumberAsItCanAndZeroOtherwise) {
    // A dangling exponent is dropped (2e+ gives 2), 0x10 ends after its 0, and a space after the
    // sign leaves no number.
    struct Case { const char* text; double value; } cases[] = {
        {"", 0}, {"abc", 0}, {"  42", 42}, {"-2.5", -2.5}, {"+7", 7}, {"12.9xyz", 12.9},
        {"3.9", 3.9}, {"1e3", 1000}, {"1.5E-2", 0.015}, {"2e", 2}, {"2e+", 2}, {".5", 0.5},
        {"5.", 5}, {"-", 0}, {"- 3", 0}, {"&h1F", 31}, {"&hff", 255}, {"&H0A", 10}, {"&hZ", 0},
        {"&h", 0}, {"&b101", 5}, {"&o17", 15}, {"12 34", 12}, {"\t8", 8}, {"0x10", 0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(LenientNumbers, TruncationGoesTowardZeroAndClampsOutOfRange) {
    EXPECT_EQ(truncToInt(12.9), 12);
    EXPECT_EQ(truncToInt(-2.5), -2);
    EXPECT_EQ(truncToInt(std::nan("")), 0);
    // A plain cast of a value outside the 64-bit range is undefined in C++, so the clamped results
    // are pinned here.
    EXPECT_EQ(truncToInt(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(truncToInt(-1e300), std::numeric_limits<std::int64_t>::min());
}

TEST(NumberPattern, ShowsAtMostTwoRoundedDecimals) {
    // 99.999 rounds to 100.00 and sheds its zeros; -0.001 rounds to zero and sheds its sign.
    struct Case { double v; const char* text; } cases[] = {
        {72.708333, "72.71"}, {100, "100"}, {0, "0"}, {0.5, "0.5"}, {87.25, "87.25"},
        {66.6666667, "66.67"}, {99.999, "100"}, {-0.001, "0"}, {10.1, "10.1"}, {30, "30"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatHashDotHashHash(c.v), QString::fromLatin1(c.text)) << c.v;
}

TEST(NumberText, IntegersRealsAndHexRoundTrip) {
    EXPECT_EQ(Str(-12), "-12");
    for (double d : {72.70833333333333, 0.1, 1e-9, 123456.789, 60.0, -3.25})
        EXPECT_EQ(Val(StrReal(d)), d) << d;
    EXPECT_EQ(StrReal(60.0), "60");
    EXPECT_EQ(Hex(255), "FF");
    EXPECT_EQ(Hex(9), "9");
    EXPECT_EQ(Chr(65), "A");
    EXPECT_EQ(Asc(u"a"), 97);
    EXPECT_EQ(Asc(u""), 0);
}
