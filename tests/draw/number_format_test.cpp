#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "draw/number_format.h"

namespace {

struct FormatCase {
    double value;
    const char* text;
};

TEST(FormatNumber, TrailingZerosAndPointAreRemoved) {
    const FormatCase cases[] = {
        {100, "100"},
        {0.5, "0.5"},
        {-2, "-2"},
        {1e-7, "0"},
        {12.3450001, "12.345"},
        {2.5, "2.5"},
        {3.0, "3"},
        {-0.000001, "-0.000001"},
        {-0.0000001, "-0"},
        {1234.56789, "1234.56789"},
        {0, "0"},
        {10, "10"},
        {1000000, "1000000"},
        {0.1, "0.1"},
        {-123.4560, "-123.456"},
    };
    for (const auto& c : cases) {
        char text[kNumberTextSize];
        FormatNumber(text, c.value);
        EXPECT_STREQ(text, c.text) << c.value;
    }
}

TEST(FormatNumber, NonFiniteValuesKeepTheirText) {
    char text[kNumberTextSize];
    FormatNumber(text, std::numeric_limits<double>::infinity());
    EXPECT_STREQ(text, "inf");
    FormatNumber(text, -std::numeric_limits<double>::infinity());
    EXPECT_STREQ(text, "-inf");
    FormatNumber(text, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::strcmp(text, "nan") == 0 || std::strcmp(text, "-nan") == 0) << text;
}

TEST(FormatNumber, TheLargestValueFitsTheNamedSize) {
    char text[kNumberTextSize];
    FormatNumber(text, -DBL_MAX);
    EXPECT_EQ(std::strlen(text), 310u);  // "-" and 309 digits; the zero decimals are gone
    EXPECT_EQ(text[0], '-');
    EXPECT_EQ(std::string(text, 4), "-179");
}

TEST(FormatNumber, SmallBuffersGetTheCutTextTerminated) {
    // The zeros go first, so "100.000000" still fits 4 bytes as "100".
    char four[4];
    FormatNumber(four, 100.0);
    EXPECT_STREQ(four, "100");
    // A text that is still too long is cut to the buffer.
    char eight[8] = "xxxxxxx";
    FormatNumber(eight, 1234.56789);
    EXPECT_STREQ(eight, "1234.56");
    char guarded[16];
    std::memset(guarded, '@', sizeof guarded);
    FormatNumber(guarded, 5, 1e300);
    EXPECT_STREQ(guarded, "1000");
    EXPECT_EQ(guarded[5], '@');  // nothing written beyond the given size
    char one[1] = {'x'};
    FormatNumber(one, 42.0);
    EXPECT_EQ(one[0], '\0');
    char untouched = 'x';
    FormatNumber(&untouched, 0, 42.0);
    EXPECT_EQ(untouched, 'x');
    FormatNumber(nullptr, 10, 42.0);  // no buffer: nothing happens
}

}  // namespace
