#include <gtest/gtest.h>

#include <cstring>

#include "draw/draw_font.h"
#include "draw_fixture.h"

using namespace win;
using draw_test::DrawSurface;

namespace {

LOGFONTA FontOf(HGDIOBJ font) {
    LOGFONTA lf{};
    GetObjectA(font, sizeof lf, &lf);
    return lf;
}

TEST(CDrawFont, StartsAsTwelvePixelTimesNewRoman) {
    CDrawFont font;
    ASSERT_NE(font.GetSafeHandle(), nullptr);
    const LOGFONTA lf = FontOf(font.GetSafeHandle());
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfEscapement, 0);
    EXPECT_EQ(lf.lfOrientation, 0);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(lf.lfOutPrecision, 0);
    EXPECT_EQ(lf.lfClipPrecision, 0);
    EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(lf.lfPitchAndFamily, FF_ROMAN | VARIABLE_PITCH);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(std::memcmp(&lf, &font.GetLogFontData(), sizeof lf), 0);
    EXPECT_EQ(font.GetReferenceDC(), nullptr);
}

TEST(CDrawFont, EachSetterReturnsThePreviousValueAndMakesTheFontAnew) {
    CDrawFont font;
    HGDIOBJ before = font.GetSafeHandle();
    EXPECT_EQ(font.SetEscapement(900), 0);
    EXPECT_EQ(font.SetEscapement(0), 900);
    EXPECT_EQ(font.SetWeight(600), FW_NORMAL);
    EXPECT_EQ(font.SetItalic(5), 0);
    EXPECT_EQ(font.SetItalic(0), 1);  // stored as a flag
    EXPECT_EQ(font.SetUnderline(1), 0);
    EXPECT_EQ(font.SetStrikeOut(1), 0);
    EXPECT_EQ(GetObjectType(before), 0u);  // the old HFONT is deleted
    const LOGFONTA lf = FontOf(font.GetSafeHandle());
    EXPECT_EQ(lf.lfWeight, 600);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 1);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfOrientation, 0);  // only the escapement turns text
}

TEST(CDrawFont, ASetterGivenTheCurrentValueKeepsTheFont) {
    CDrawFont font;
    font.SetPointSize(10);
    HGDIOBJ handle = font.GetSafeHandle();
    EXPECT_EQ(font.SetPointSize(10), FontOf(handle).lfHeight);
    EXPECT_EQ(font.SetEscapement(0), 0);
    EXPECT_EQ(font.SetWeight(FW_NORMAL), FW_NORMAL);
    EXPECT_EQ(font.SetBold(0), 0);
    EXPECT_EQ(font.SetItalic(0), 0);
    EXPECT_EQ(font.SetUnderline(0), 0);
    EXPECT_EQ(font.SetStrikeOut(0), 0);
    EXPECT_EQ(font.GetSafeHandle(), handle);
    EXPECT_NE(GetObjectType(handle), 0u);
    // A flag given as any non-zero value is the same flag.
    font.SetItalic(1);
    handle = font.GetSafeHandle();
    font.SetItalic(7);
    EXPECT_EQ(font.GetSafeHandle(), handle);
}

TEST(CDrawFont, SetBoldReportsWhetherTheFontWasBold) {
    CDrawFont font;
    EXPECT_EQ(font.SetBold(1), 0);
    EXPECT_EQ(font.GetLogFontData().lfWeight, FW_BOLD);
    EXPECT_EQ(font.SetBold(0), 1);
    EXPECT_EQ(font.GetLogFontData().lfWeight, FW_NORMAL);
    font.SetWeight(FW_MEDIUM);
    EXPECT_EQ(font.SetBold(0), 1);  // 500 counts as bold
    font.SetWeight(499);
    EXPECT_EQ(font.SetBold(1), 0);
}

TEST(CDrawFont, PointSizesAreAtTheScreensResolution) {
    DrawSurface s(8, 8);
    CDrawFont font;
    HGDIOBJ handle = font.GetSafeHandle();
    font.SetReferenceDC(s.dc());
    EXPECT_EQ(font.GetSafeHandle(), handle);  // no new font for the reference DC
    ASSERT_EQ(GetDeviceCaps(s.dc(), LOGPIXELSY), 96);
    EXPECT_EQ(font.SetPointSize(11), -12);
    EXPECT_EQ(FontOf(font.GetSafeHandle()).lfHeight, -15);
    EXPECT_EQ(font.SetPointSize(10), -15);
    EXPECT_EQ(font.GetLogFontData().lfHeight, -13);  // 133.33 / 10 rounds to 13
    // The conversion at other resolutions (the GDI layer's surfaces are all 96 dpi).
    EXPECT_EQ(PointSizeToHeight(11, 96), -15);
    EXPECT_EQ(PointSizeToHeight(11, 120), -18);
    EXPECT_EQ(PointSizeToHeight(12, 120), -20);
    EXPECT_EQ(PointSizeToHeight(0, 96), 0);
    EXPECT_EQ(PointSizeToHeight(-10, 96), 13);
}

TEST(CDrawFont, WithoutAReferenceDCThePointSizeGivesHeightZero) {
    CDrawFont font;
    font.SetPointSize(11);
    EXPECT_EQ(font.GetLogFontData().lfHeight, 0);  // GetDeviceCaps of no DC is 0
    EXPECT_NE(font.GetSafeHandle(), nullptr);
}

}  // namespace
