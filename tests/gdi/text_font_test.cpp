// Fonts: which face a LOGFONT gets, and the metrics GDI reports for it.
#include <gtest/gtest.h>

#include <cstring>

#include "text_fixture.h"

namespace {

using namespace text_test;
using namespace win;

struct FaceCase {
    const char* requested;
    BYTE family;
    const char* expected;
};

class FaceResolution : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FaceResolution, StandardFacesAndFallbacksResolveToRealFaces) {
    const FaceCase& c = GetParam();
    Surface s(10, 10);
    Selected font(s.dc(), MakeFont(-15, c.requested, FW_NORMAL, 0, false, false, false, c.family));
    EXPECT_EQ(Face(s.dc()), c.expected) << "requested \"" << c.requested << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FaceResolution,
    ::testing::Values(FaceCase{"Times New Roman", FF_ROMAN, "Liberation Serif"},
                      FaceCase{"times new roman", FF_SWISS, "Liberation Serif"},
                      FaceCase{"Arial", FF_ROMAN, "Liberation Sans"},
                      FaceCase{"Courier New", FF_ROMAN, "Liberation Mono"},
                      FaceCase{"MS Sans Serif", FF_ROMAN, "Liberation Sans"},
                      FaceCase{"Liberation Mono", FF_ROMAN, "Liberation Mono"},
                      FaceCase{"DejaVu Sans", FF_ROMAN, "DejaVu Sans"},
                      FaceCase{"No Such Face", FF_ROMAN, "Liberation Serif"},
                      FaceCase{"No Such Face", FF_SWISS, "Liberation Sans"},
                      FaceCase{"No Such Face", FF_MODERN, "Liberation Mono"},
                      FaceCase{"", FF_ROMAN, "Liberation Serif"},
                      FaceCase{"", FF_DONTCARE, "Liberation Sans"},
                      FaceCase{"", FF_ROMAN | FIXED_PITCH, "Liberation Mono"}));

TEST(TextMetrics, NegativeHeightIsTheEmSizePositiveTheCellHeight) {
    Surface s(10, 10);
    for (int h : {8, 11, 15, 20, 37}) {
        Selected font(s.dc(), MakeFont(-h, "Times New Roman"));
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(s.dc(), &tm));
        // Ascent, descent and leading are each rounded: the em is within a pixel.
        EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, h, 1) << "em " << h;
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    }
    for (int h : {12, 16, 20, 31}) {
        Selected font(s.dc(), MakeFont(h, "Liberation Sans"));
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(s.dc(), &tm));
        EXPECT_LE(tm.tmHeight, h) << "cell " << h;
        EXPECT_GE(tm.tmHeight, h - 1) << "cell " << h;
    }
}

TEST(TextMetrics, KnownValuesOfTheStandardSerifFace) {
    // Liberation Serif at an em of 15 pixels: ascent 1825, descent 443 of 2048.
    Surface s(10, 10);
    Selected font(s.dc(), MakeFont(-15, "Times New Roman"));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(s.dc(), &tm));
    EXPECT_EQ(tm.tmAscent, 13);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
    EXPECT_EQ(tm.tmItalic, 0);
    EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
    EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_ROMAN);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GT(tm.tmMaxCharWidth, tm.tmAveCharWidth);
}

TEST(TextMetrics, ZeroHeightGivesTheDefaultCell) {
    Surface s(10, 10);
    Selected font(s.dc(), MakeFont(0, "Times New Roman"));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(s.dc(), &tm));
    EXPECT_LE(tm.tmHeight, 16);  // the largest em whose cell is at most 16 pixels
    EXPECT_GE(tm.tmHeight, 15);
}

TEST(TextMetrics, StylesUseTheRealBoldAndItalicFacesAndReportTheLines) {
    Surface s(10, 10);
    Selected font(s.dc(), MakeFont(-20, "Arial", FW_BOLD, 0, true, true, true));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(s.dc(), &tm));
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(tm.tmItalic, 255);
    EXPECT_EQ(tm.tmUnderlined, 1);
    EXPECT_EQ(tm.tmStruckOut, 1);
    SIZE bold{}, plain{};
    ASSERT_TRUE(GetTextExtentPoint32A(s.dc(), "Wide bold text", 14, &bold));
    Selected regular(s.dc(), MakeFont(-20, "Arial"));
    ASSERT_TRUE(GetTextExtentPoint32A(s.dc(), "Wide bold text", 14, &plain));
    EXPECT_GT(bold.cx, plain.cx);
}

TEST(TextMetrics, HeightsFollowTheMapMode) {
    // Logical units of 0.1 mm: 40 units are 15 pixels at 96 dpi.
    Surface s(10, 10);
    SetMapMode(s.dc(), MM_LOMETRIC);
    Selected font(s.dc(), MakeFont(-40, "Times New Roman"));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(s.dc(), &tm));
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 40, 3);
}

TEST(TextExtent, SumsTheAdvancesAndIsTheCellHigh) {
    Surface s(10, 10);
    Selected font(s.dc(), MakeFont(-15, "Courier New"));
    SIZE one{}, ten{}, none{};
    ASSERT_TRUE(GetTextExtentPoint32A(s.dc(), "M", 1, &one));
    ASSERT_TRUE(GetTextExtentPoint32A(s.dc(), "MMMMMiiiii", 10, &ten));
    EXPECT_EQ(ten.cx, 10 * one.cx);  // a fixed-pitch face
    ASSERT_TRUE(GetTextExtentPoint32A(s.dc(), "", 0, &none));
    EXPECT_EQ(none.cx, 0);
    TEXTMETRICA tm{};
    GetTextMetricsA(s.dc(), &tm);
    EXPECT_EQ(one.cy, tm.tmHeight);
    EXPECT_EQ(none.cy, tm.tmHeight);
}

TEST(TextExtent, BadArgumentsFail) {
    Surface s(10, 10);
    SIZE size{};
    EXPECT_FALSE(GetTextExtentPoint32A(s.dc(), nullptr, 3, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(s.dc(), "abc", -1, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(s.dc(), "abc", 3, nullptr));
    EXPECT_FALSE(GetTextExtentPoint32A(s.dc(), "abc", 1 << 30, &size));
    EXPECT_FALSE(GetTextExtentPoint32A(reinterpret_cast<HDC>(0x1234), "abc", 3, &size));
    TEXTMETRICA tm{};
    EXPECT_FALSE(GetTextMetricsA(s.dc(), nullptr));
    EXPECT_FALSE(GetTextMetricsA(reinterpret_cast<HDC>(0x1234), &tm));
}

TEST(TextFace, CopiesWithinTheBufferAndReportsTheNeededSize) {
    Surface s(10, 10);
    Selected font(s.dc(), MakeFont(-15, "Times New Roman"));
    const int needed = GetTextFaceA(s.dc(), 0, nullptr);
    EXPECT_EQ(needed, static_cast<int>(std::strlen("Liberation Serif")) + 1);
    char small[6];
    std::memset(small, 'x', sizeof small);
    EXPECT_EQ(GetTextFaceA(s.dc(), sizeof small, small), 5);
    EXPECT_STREQ(small, "Liber");
    char big[64];
    EXPECT_EQ(GetTextFaceA(s.dc(), sizeof big, big), needed - 1);
    EXPECT_EQ(GetTextFaceA(s.dc(), 0, big), 0);
    EXPECT_EQ(GetTextFaceA(s.dc(), -5, big), 0);
    EXPECT_EQ(GetTextFaceA(reinterpret_cast<HDC>(0x1234), sizeof big, big), 0);
}

TEST(FontBadInput, ExtremeLogFontsStillGiveAUsableFont) {
    Surface s(64, 64);
    LOGFONTA lf{};
    std::memset(lf.lfFaceName, 'A', sizeof lf.lfFaceName);  // no terminator
    const LONG extremes[] = {INT32_MIN, INT32_MAX, -100000, 100000};
    for (LONG h : extremes) {
        lf.lfHeight = h;
        lf.lfEscapement = h;
        lf.lfWeight = h;
        Selected font(s.dc(), CreateFontIndirectA(&lf));
        TEXTMETRICA tm{};
        ASSERT_TRUE(GetTextMetricsA(s.dc(), &tm)) << h;
        EXPECT_GT(tm.tmHeight, 0);
        EXPECT_LE(tm.tmHeight, 2000);  // sizes are bounded
        EXPECT_TRUE(TextOutA(s.dc(), 0, 0, "Ag", 2));
    }
}

}  // namespace
