// The Meter IC through a control: window sizes of every style, the style 4
// example's centre and needle, clamping, borders, the round style's window
// shape, and the value tooltip.
#include <cmath>
#include <string>

#include "ic_panel.h"
#include "ics/ic_meter.h"

using namespace win;

namespace {

constexpr int kId = 12;
constexpr COLORREF kRed = 0x0000FF;   // palette 12
constexpr COLORREF kNavy = 0x800000;  // palette 1

// The example: R = 200 / 2 - 10 = 90, style 4, white background, navy scale,
// red needle, range 0 .. 100.
void AddExample(ICPanel& panel, const char* p3 = "0,100,50") {
    panel.Add("Meter", kId, "10,10,200,150", "10,10,15,1,12,1,1,4", p3);
}

TEST(Meter, StyleFourExampleHasItsSizeCentreAndNeedle) {
    ICPanel panel;
    AddExample(panel);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 10);
    EXPECT_EQ(rc.right - rc.left, 200);
    EXPECT_EQ(rc.bottom - rc.top, 105);
    // The needle for 50 points straight up from the centre (100, 100) to y 14.
    EXPECT_EQ(panel.Pixel(kId, 100, 20), kRed);
    EXPECT_EQ(panel.Pixel(kId, 100, 60), kRed);
    EXPECT_NE(panel.Pixel(kId, 100, 12), kRed);
    EXPECT_NE(panel.Pixel(kId, 92, 60), kRed);
    // The hub: a disc of radius 6 at the centre shading white to black.
    COLORREF top = panel.Pixel(kId, 100, 95), bottom = panel.Pixel(kId, 100, 105 - 1);
    EXPECT_GT(GetRValue(top), 200);
    EXPECT_NE(top, bottom);
    // The long tick at 0 degrees runs from radius 85 to 95 on the centre row.
    EXPECT_EQ(panel.Pixel(kId, 186, 100), kNavy);
    EXPECT_EQ(panel.Pixel(kId, 190, 100), kNavy);
    // White background inside the dial, raised border.
    EXPECT_EQ(panel.Pixel(kId, 50, 80), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 150, 60), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 199, 50), PaletteColor(8));
    EXPECT_EQ(panel.Pixel(kId, 198, 50), PaletteColor(8));
}

TEST(Meter, NeedleFollowsTheValueAcrossTheScale) {
    ICPanel panel;
    AddExample(panel, "0,100,0");
    EXPECT_EQ(panel.Pixel(kId, 50, 100), kRed);  // 0: pointing left
    EXPECT_NE(panel.Pixel(kId, 150, 100), kRed);
    panel.ctrl().setICValue(kId, 0, 100);
    EXPECT_EQ(panel.Pixel(kId, 150, 100), kRed);  // 100: pointing right
    EXPECT_NE(panel.Pixel(kId, 50, 100), kRed);
    EXPECT_NE(panel.Pixel(kId, 100, 40), kRed);
}

TEST(Meter, ValuesOutsideTheRangeAreClampedAndStored) {
    ICPanel panel;
    AddExample(panel);
    panel.ctrl().setICValue(kId, 0, 250);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 100.0);
    EXPECT_EQ(panel.Pixel(kId, 150, 100), kRed);
    panel.ctrl().setICValue(kId, 0, -7);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    panel.ctrl().setICValue(kId, 7, 42.5);  // any channel
    EXPECT_EQ(panel.ctrl().getICValue(kId, 3), 42.5);
}

TEST(Meter, MinimumAboveMaximumShowsAndStoresTheMinimum) {
    ICPanel panel;
    AddExample(panel, "100,0,50");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 100.0);
    for (double v : {-5.0, 50.0, 500.0}) {
        panel.ctrl().setICValue(kId, 0, v);
        EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 100.0);
        EXPECT_EQ(panel.Pixel(kId, 50, 100), kRed);
    }
}

// A scale without extent (both ends 1 when p3 is empty) rests the needle at
// the minimum's end; a NaN value does the same and stays NaN.
TEST(Meter, ScaleWithoutExtentAndNaNPutTheNeedleAtTheMinimum) {
    ICPanel panel;
    AddExample(panel, "");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    EXPECT_EQ(panel.Pixel(kId, 50, 100), kRed);
    panel.ctrl().setICValue(kId, 0, 30);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);

    ICPanel other;
    AddExample(other);
    other.ctrl().setICValue(kId, 0, std::nan(""));
    EXPECT_TRUE(std::isnan(other.ctrl().getICValue(kId, 0)));
    EXPECT_EQ(other.Pixel(kId, 50, 100), kRed);
    other.ctrl().setICValue(kId, 0, INFINITY);
    EXPECT_EQ(other.ctrl().getICValue(kId, 0), 100.0);
}

struct SizeCase {
    int style;
    int width, height;
};

class MeterSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(MeterSize, WindowSizeFollowsTheStyle) {
    const SizeCase& c = GetParam();
    ICPanel panel;
    std::string p2 = "10,10,15,1,12,1,1," + std::to_string(c.style);
    panel.Add("Meter", kId, "10,10,200,150", p2.c_str(), "0,100,50");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.width);
    EXPECT_EQ(rc.bottom - rc.top, c.height);
    // A paint keeps that size.
    panel.ctrl().setICValue(kId, 0, 20);
    rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.width);
    EXPECT_EQ(rc.bottom - rc.top, c.height);
}

// R = 90, margins 10.
INSTANTIATE_TEST_SUITE_P(Styles, MeterSize,
                         ::testing::Values(SizeCase{0, 200, 120}, SizeCase{1, 122, 200},
                                           SizeCase{2, 122, 200}, SizeCase{3, 200, 120},
                                           SizeCase{4, 200, 105}, SizeCase{5, 105, 200},
                                           SizeCase{6, 105, 200}, SizeCase{7, 105, 200},
                                           SizeCase{-1, 200, 150}));

TEST(Meter, StyleSevenDrawsOnlyBackgroundAndBorder) {
    ICPanel panel;
    panel.Add("Meter", kId, "10,10,200,150", "10,10,14,1,12,1,1,7", "0,100,50");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.Count(PaletteColor(14), 2, 2, pic.width - 2, pic.height - 2),
              (pic.width - 4) * (pic.height - 4));
}

struct BorderCase {
    const char* border;
    int outer, inner;  // palette codes at (0, 0) and (1, 1); 14 is the background
};

class MeterBorder : public ::testing::TestWithParam<BorderCase> {};

TEST_P(MeterBorder, ExactlyOneTwoOrThreeSelectABorder) {
    const BorderCase& c = GetParam();
    ICPanel panel;
    std::string p3 = std::string("0,100,50,1,1,1,") + c.border;
    panel.Add("Meter", kId, "10,10,200,150", "10,10,14,1,12,1,1,4", p3.c_str());
    EXPECT_EQ(panel.Pixel(kId, 0, 0), PaletteColor(c.outer));
    EXPECT_EQ(panel.Pixel(kId, 1, 1), PaletteColor(c.inner));
    EXPECT_EQ(panel.Pixel(kId, 100, 2), PaletteColor(14));
}

INSTANTIATE_TEST_SUITE_P(Values, MeterBorder,
                         ::testing::Values(BorderCase{"1", 15, 15}, BorderCase{"2", 8, 8},
                                           BorderCase{"3", 15, 8}, BorderCase{"1.5", 14, 14},
                                           BorderCase{"0", 14, 14}, BorderCase{"-1", 14, 14}));

TEST(Meter, RoundStyleShapesItsWindow) {
    ICPanel panel;
    const COLORREF containerColour = panel.display().WindowPixel(panel.container(), 630, 470);
    // Style 3, face light yellow (14): R 90, margins 10, a 200 x 120 window
    // centred at (100, 100), cut flat 10 pixels below the centre.
    panel.Add("Meter", kId, "10,10,200,150", "10,10,14,1,12,1,1,3", "0,100,0");
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(panel.IC(kId), rgn), 0);
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));
    EXPECT_FALSE(PtInRegion(rgn, 50, 115));  // below the cut, outside the hub
    EXPECT_TRUE(PtInRegion(rgn, 100, 114));  // the hub's disc is kept
    EXPECT_TRUE(PtInRegion(rgn, 100, 50));
    DeleteObject(rgn);
    // Outside the shape the container shows through; no background fill and
    // no border are drawn.
    EXPECT_EQ(panel.Pixel(kId, 0, 0), containerColour);
    EXPECT_EQ(panel.Pixel(kId, 50, 115), containerColour);
    EXPECT_EQ(panel.Pixel(kId, 199, 119), containerColour);
    // A 2-pixel outline in palette 9 around a face in the background colour.
    EXPECT_EQ(panel.Pixel(kId, 100, 1), PaletteColor(9));
    EXPECT_EQ(panel.Pixel(kId, 100, 50), PaletteColor(14));
    // The needle of 0 points left along the centre row.
    EXPECT_EQ(panel.Pixel(kId, 50, 100), kRed);
    // Painting again keeps the shape and the picture.
    panel.ctrl().setICValue(kId, 0, 0);
    EXPECT_EQ(panel.Pixel(kId, 0, 0), containerColour);
    EXPECT_EQ(panel.Pixel(kId, 50, 100), kRed);
}

TEST(Meter, PressShowsTheValueInTheTooltipAndReleaseHidesIt) {
    ICPanel panel;
    AddExample(panel);
    const TrackingTooltipState& tip = panel.display().Tooltip();
    panel.Down(kId, 100, 80);
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(tip.text, "value = 50.000000");
    POINT origin = panel.Screen(kId, 0, 0);
    EXPECT_EQ(tip.position.x, origin.x + 2);
    EXPECT_EQ(tip.position.y, origin.y - 18);
    EXPECT_EQ(GetCapture(), nullptr);  // the mouse is not captured
    panel.Up(kId, 100, 80);
    EXPECT_FALSE(tip.visible);
}

TEST(Meter, ReleaseOutsideEveryGaugeLeavesTheTipShown) {
    ICPanel panel;
    AddExample(panel);
    panel.Add("Meter", 13, "300,10,200,150", "10,10,15,1,12,1,1,4", "0,10,7.5");
    const TrackingTooltipState& tip = panel.display().Tooltip();
    panel.Down(kId, 100, 80);
    POINT away{ICPanel::kFrameX + 600, ICPanel::kFrameY + 400};
    panel.display().MouseMove(away.x, away.y);
    panel.display().MouseUp(away.x, away.y);
    EXPECT_TRUE(tip.visible);
    // The next press moves the one tip to the other gauge.
    panel.Down(13, 100, 80);
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(tip.position.x, panel.Screen(13, 0, 0).x + 2);
    panel.Up(13, 100, 80);
    EXPECT_FALSE(tip.visible);
}

TEST(Meter, AbsurdRadiiGiveABoundedWindow) {
    ICPanel panel;
    panel.Add("Meter", kId, "10,10,2000000000,150", "10,10,15,1,12,1,1,0", "0,100,50");
    RECT rc = panel.Rect(kId);
    EXPECT_LE(rc.right - rc.left, kMaxMeterSide);
    panel.Add("Meter", 14, "10,10,-400,-400", "10,10,15,1,12,1,1,4", "0,100,50");
    rc = panel.Rect(14);
    EXPECT_EQ(rc.right - rc.left, 0);
    EXPECT_EQ(panel.ctrl().getICValue(14, 0), 50.0);
}

}  // namespace
