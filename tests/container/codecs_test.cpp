#include "container/codecs.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

struct IntListCase {
    const char* text;
    int expected[8];
};

class ParseIntListTable : public ::testing::TestWithParam<IntListCase> {};

TEST_P(ParseIntListTable, ReadsFieldsInOrderWithMissingOnesOne) {
    const IntListCase& c = GetParam();
    int o[8];
    ParseIntList(c.text, &o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7]);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(o[i], c.expected[i]) << "field " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseIntListTable,
    ::testing::Values(IntListCase{"10,20", {10, 20, 1, 1, 1, 1, 1, 1}},
                      IntListCase{"", {1, 1, 1, 1, 1, 1, 1, 1}},
                      IntListCase{",,5", {5, 1, 1, 1, 1, 1, 1, 1}},
                      IntListCase{"1,,3", {1, 3, 1, 1, 1, 1, 1, 1}},
                      IntListCase{"3.7, 12abc,abc,-4,+6,0x10,  -0", {3, 12, 0, -4, 6, 0, 0, 1}},
                      IntListCase{"1,2,3,4,5,6,7,8,9,10", {1, 2, 3, 4, 5, 6, 7, 8}},
                      IntListCase{"99999999999,-99999999999", {INT_MAX, INT_MIN, 1, 1, 1, 1, 1, 1}},
                      IntListCase{"7,", {7, 1, 1, 1, 1, 1, 1, 1}},
                      IntListCase{" 8 ,\t9", {8, 9, 1, 1, 1, 1, 1, 1}}));

TEST(ParseIntList, NullOutputConsumesItsFieldAndIsNotWritten) {
    int a = 0, b = 0, d = 0, untouched = 77;
    ParseIntList("1,2,3,4", &a, &b, nullptr, &d);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(d, 4);
    ParseIntList("5", nullptr, nullptr);  // no output at all: nothing to write
    EXPECT_EQ(untouched, 77);
}

TEST(ParseIntList, LeavesTheCallersTextUnchangedAndReadsNullAsEmpty) {
    char text[] = "1,2,3";
    int a, b;
    ParseIntList(text, &a, &b);
    EXPECT_STREQ(text, "1,2,3");
    ParseIntList(nullptr, &a, &b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(ParseIntList, OverLongTextIsCutAt255Characters) {
    // 250 characters of padding then fields that straddle the cut.
    std::string text = std::string(250, ',') + "12,3456";
    int a, b;
    ParseIntList(text.c_str(), &a, &b);
    EXPECT_EQ(a, 12);
    EXPECT_EQ(b, 34);  // "3456" cut to "34" at 255 characters
    std::string huge(100000, '7');
    ParseIntList(huge.c_str(), &a);
    EXPECT_EQ(a, INT_MAX);
}

TEST(ParseDoubleList, ConvertsLikeAtofWithDefaultsOne) {
    double o[4];
    ParseDoubleList("0.5,abc", &o[0], &o[1], &o[2], &o[3]);
    EXPECT_EQ(o[0], 0.5);
    EXPECT_EQ(o[1], 0.0);
    EXPECT_EQ(o[2], 1.0);
    EXPECT_EQ(o[3], 1.0);
    ParseDoubleList(" -1.5e2x,  .25,1e400,nan", &o[0], &o[1], &o[2], &o[3]);
    EXPECT_EQ(o[0], -150.0);
    EXPECT_EQ(o[1], 0.25);
    EXPECT_TRUE(std::isinf(o[2]));
    EXPECT_TRUE(std::isnan(o[3]));
}

TEST(ClassicConversions, PrefixRulesOfAtoiAndAtof) {
    EXPECT_EQ(ClassicAtoi("  42xyz"), 42);
    EXPECT_EQ(ClassicAtoi("-"), 0);
    EXPECT_EQ(ClassicAtoi(nullptr), 0);
    EXPECT_EQ(ClassicAtof("0x1p4"), 16.0);
    EXPECT_EQ(ClassicAtof("1,5"), 1.0);
    EXPECT_EQ(ClassicAtof("e5"), 0.0);
    EXPECT_EQ(ClassicAtof("-inf"), -INFINITY);
}

// A process locale whose decimal separator is ',' must not change how numbers
// read. The locale is compiled into a temporary directory when the system
// does not have it.
class GermanProcessLocale : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = setlocale(LC_ALL, nullptr);
        if (setlocale(LC_ALL, "de_DE.UTF-8")) return;
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora-locale-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        std::string command =
            "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            setenv("LOCPATH", dir_.c_str(), 1);
            if (setlocale(LC_ALL, "de_DE.UTF-8")) return;
        }
        FAIL() << "no de_DE.UTF-8 locale can be had (localedef needs the locales package, which "
                  "scripts/setup installs)";
    }
    void TearDown() override {
        setlocale(LC_ALL, saved_.c_str());
        unsetenv("LOCPATH");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    std::string saved_;
    std::filesystem::path dir_;
};

TEST_F(GermanProcessLocale, NumbersStillReadWithAPoint) {
    // The library's own atof now reads a comma as the decimal separator...
    ASSERT_EQ(std::atof("2,5"), 2.5);
    ASSERT_EQ(std::atof("2.5"), 2.0);
    // ...while the codecs keep the classic rules.
    EXPECT_EQ(ClassicAtof("2.5"), 2.5);
    EXPECT_EQ(ClassicAtof("2,5"), 2.0);
    double a, b;
    ParseDoubleList("0.125,3.5e1", &a, &b);
    EXPECT_EQ(a, 0.125);
    EXPECT_EQ(b, 35.0);
    double values[kDoubleArrayCount];
    ParseDoubleArray("1.5,2.25", values);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], 2.25);
}

struct MatchCase {
    const char* text;
    const char* key;
    bool equal;
};

class MatchTypeKeyTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTypeKeyTable, ExactIgnoringAsciiCase) {
    const MatchCase& c = GetParam();
    EXPECT_EQ(MatchTypeKey(c.text, c.key) == 0, c.equal) << c.text << " vs " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchTypeKeyTable,
    ::testing::Values(MatchCase{"button", "Button", true}, MatchCase{"BUTTON", "Button", true},
                      MatchCase{"Button ", "Button", false}, MatchCase{"Meter", "RMeter", false},
                      MatchCase{"Meters", "Meter", false}, MatchCase{"ICON", "Image", false},
                      MatchCase{"", "", true}, MatchCase{"\xe4", "\xc4", false},  // not ASCII
                      MatchCase{"set", "SET", true}));

TEST(MatchTypeKey, TextsThatDoNotFitTheBuffersNeverMatch) {
    std::string fits(127, 'a'), tooLong(128, 'a');
    EXPECT_EQ(MatchTypeKey(fits.c_str(), std::string(127, 'A').c_str()), 0);
    EXPECT_NE(MatchTypeKey(tooLong.c_str(), tooLong.c_str()), 0);
    EXPECT_NE(MatchTypeKey((std::string("Button") + std::string(200, ' ')).c_str(), "Button"), 0);
    EXPECT_NE(MatchTypeKey(nullptr, "Button"), 0);
}

TEST(SplitNameList, CountsAndNamesFollowTheListRules) {
    NameTable names;
    int count = -5;
    SplitNameList("A", names, &count);
    EXPECT_EQ(count, 0);
    SplitNameList("A,B", names, &count);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(names[0], "A");
    EXPECT_STREQ(names[1], "B");
    SplitNameList(",,", names, &count);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(names[0], ",,");
    SplitNameList(",x,,y,", names, &count);
    EXPECT_EQ(count, 2);
    EXPECT_STREQ(names[0], "x");
    EXPECT_STREQ(names[1], "y");
}

TEST(SplitNameList, FortyNamesStoreThirtyTwoAndCountThirtyOne) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += (i ? "," : "") + std::to_string(i);
    NameTable names;
    int count = 0;
    SplitNameList(text.c_str(), names, &count);
    EXPECT_EQ(count, 31);
    EXPECT_STREQ(names[31], "31");
    std::string thirtyOne;
    for (int i = 0; i < 31; ++i) thirtyOne += (i ? "," : "") + std::to_string(i);
    SplitNameList(thirtyOne.c_str(), names, &count);
    EXPECT_EQ(count, 31);
}

TEST(SplitNameList, ClearsOnlyTheFirstSixteenNamesAndFillsLongNamesWithoutTerminator) {
    NameTable names;
    std::memset(names, 'z', sizeof names);
    int count = 0;
    std::string longName(40, 'q');
    SplitNameList((longName + ",b").c_str(), names, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(names[0], kNameSize), std::string(kNameSize, 'q'));
    EXPECT_EQ(names[1][0], 'b');
    for (int i = 1; i < kNameSize; ++i) EXPECT_EQ(names[1][i], '\0');
    EXPECT_EQ(names[2][0], '\0');  // cleared
    EXPECT_EQ(names[16][0], 'z');  // beyond the cleared part: untouched
}

TEST(SplitNameList, TakesAtMost254Characters) {
    std::string text = std::string(250, ',') + "abcdefgh";
    NameTable names;
    int count = 0;
    SplitNameList(text.c_str(), names, &count);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(names[0], "abcd");
}

TEST(ParseDoubleArray, OneCharacterIsIgnoredAndMissingValuesAreZero) {
    double v[kDoubleArrayCount];
    ParseDoubleArray("7", v);
    for (double x : v) EXPECT_EQ(x, 0.0);
    ParseDoubleArray("7,8", v);
    EXPECT_EQ(v[0], 7.0);
    EXPECT_EQ(v[1], 8.0);
    for (int i = 2; i < kDoubleArrayCount; ++i) EXPECT_EQ(v[i], 0.0);
    std::string many;
    for (int i = 0; i < 20; ++i) many += (i ? "," : "") + std::to_string(i + 1);
    ParseDoubleArray(many.c_str(), v);
    EXPECT_EQ(v[15], 16.0);
}

struct HashCase {
    const char* src;
    int count;
    int n;
    const char* expected;  // "<unchanged>" when the destination keeps its text
};

class PickHashFieldTable : public ::testing::TestWithParam<HashCase> {};

TEST_P(PickHashFieldTable, DeliversFieldNOnlyWithinCount) {
    const HashCase& c = GetParam();
    char dst[64] = "<unchanged>";
    PickHashField(c.src, dst, c.count, c.n);
    EXPECT_STREQ(dst, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickHashFieldTable,
    ::testing::Values(HashCase{"a#b#c", 3, 2, "c"}, HashCase{"a#b#c", 2, 2, "<unchanged>"},
                      HashCase{"a#b#c", 3, 0, "a"}, HashCase{"a#b#c", 0, 0, "a"},
                      HashCase{"", 3, 0, "<unchanged>"}, HashCase{"a##b", 3, 1, "b"},
                      HashCase{"a#b", 5, 3, "<unchanged>"}, HashCase{"a#b", 5, -1, "<unchanged>"}));

TEST(PickHashField, CopyIsBoundedByTheDestination) {
    char dst[4];
    PickHashField("abcdefgh#x", dst, 2, 0);
    EXPECT_STREQ(dst, "abc");
}

struct SlashCase {
    int mode;
    const char* src;
    const char* expected;
};

class SplitAtLastSlashTable : public ::testing::TestWithParam<SlashCase> {};

TEST_P(SplitAtLastSlashTable, PicksTheSideOfTheLastSlash) {
    const SlashCase& c = GetParam();
    char dst[128] = "junk";
    SplitAtLastSlash(c.mode, c.src, dst);
    EXPECT_STREQ(dst, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitAtLastSlashTable,
                         ::testing::Values(SlashCase{0, "run/stop", "run"},
                                           SlashCase{1, "run/stop", "stop"},
                                           SlashCase{0, "go", "go"}, SlashCase{1, "go", "go"},
                                           SlashCase{0, "/x", "/x"}, SlashCase{1, "/x", "/x"},
                                           SlashCase{0, "a/b/c", "a/b"}, SlashCase{1, "a/b/c", "c"},
                                           SlashCase{2, "a/b", "a/b"}, SlashCase{1, "ab/", ""},
                                           SlashCase{0, "", ""}));

TEST(SplitAtLastSlash, CopyIsBoundedByTheDestination) {
    char dst[5];
    SplitAtLastSlash(1, "x/abcdefgh", dst);
    EXPECT_STREQ(dst, "abcd");
    SplitAtLastSlash(0, std::string(1000, 'w').c_str(), dst);
    EXPECT_STREQ(dst, "wwww");
}

TEST(PointInRectStrict, EdgesAreOutside) {
    EXPECT_FALSE(PointInRectStrict(10, 10, 10, 0, 5, 50));
    EXPECT_TRUE(PointInRectStrict(11, 1, 10, 0, 5, 50));
    EXPECT_FALSE(PointInRectStrict(15, 1, 10, 0, 5, 50));
    EXPECT_FALSE(PointInRectStrict(11, 50, 10, 0, 5, 50));
    EXPECT_FALSE(PointInRectStrict(11, 0, 10, 0, 5, 50));
    EXPECT_TRUE(PointInRectStrict(INT_MAX - 1, 1, INT_MAX - 5, 0, 100, 50));  // no overflow
}

}  // namespace
