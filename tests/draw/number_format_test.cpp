#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// The text is "%f"'s, trimmed: compared with the C library's own "%f" on
// halfway cases, huge and tiny magnitudes, and random bit patterns.
TEST(FormatNumber, DigitsAreThoseOfPrintf) {
    auto expected = [](double v) {
        char text[kNumberTextSize];
        std::snprintf(text, sizeof text, "%f", v);
        std::string s = text;
        if (s.find('.') != std::string::npos) {
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
        }
        return s;
    };
    std::vector<double> values = {0.0000005, 0.0000015,  0.0000025,          1.0000005, -2.0000035,
                                  0.125,     1e15 + 0.5, 9007199254740993.0, 1e300,     -DBL_MAX,
                                  DBL_MIN,   -0.0,       123456.7890125,     5e-324};
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(bits >> 20)) / 1e6);
    }
    for (double v : values) {
        char text[kNumberTextSize];
        FormatNumber(text, v);
        EXPECT_EQ(text, expected(v)) << std::hexfloat << v;
    }
}
