// The RMeter IC through a control: the disc window and its size, the zones,
// bezels, scale and needle of the example, the divisor, clamping, a set value
// that shows only at the next paint, scales without extent, the value tooltip
// and the About box.
#include <cmath>
#include <string>

#include "container/command_block.h"
#include "ic_panel.h"
#include "ics/ic_rmeter.h"

using namespace win;

namespace {

constexpr int kId = 12;
constexpr COLORREF kWhite = 0xFFFFFF;  // palette 15, the background
constexpr COLORREF kBlack = 0x000000;  // the scale colour 0
constexpr COLORREF kRed = 0x0000FF;    // palette 12, needle and red zone

// R = (160 - 2 * (5 + 5)) / 2 = 70, white background, black scale, red
// needle, zones 8 wide; range 0 .. 100, zones at 60 and 80, raised bezel.
// The scale centre is (80, 80).
void AddExample(ICPanel& panel, const char* p3 = "0,100,40,60,80,1,0") {
    panel.Add("RMeter", kId, "20,20,160,160", "5,5,15,0,12,8", p3);
}

// The client pixel r pixels from the centre at the scale angle theta.
POINT Polar(double r, double theta) {
    const double a = theta * 3.14 / 180;
    return POINT{static_cast<int>(80 + r * std::cos(a)), static_cast<int>(80 - r * std::sin(a))};
}

// Whether the needle covers its axis at radii 12 and 20 at that angle (the
// hub covers it up to radius 6).
bool NeedleAt(ICPanel& panel, double theta) {
    for (double r : {12.0, 20.0}) {
        POINT p = Polar(r, theta);
        if (panel.Pixel(kId, p.x, p.y) != kRed) return false;
    }
    return true;
}

// Pixels of the colour within d of the point.
int CountNear(const ICPanel::Picture& pic, COLORREF c, POINT p, int d) {
    return pic.Count(c, p.x - d, p.y - d, p.x + d + 1, p.y + d + 1);
}

TEST(RMeter, ExampleIsADiscOfItsSize) {
    ICPanel panel;
    const COLORREF containerColour = panel.display().WindowPixel(panel.container(), 630, 470);
    AddExample(panel);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 20);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right - rc.left, 160);
    EXPECT_EQ(rc.bottom - rc.top, 160);
    // The shape is the ellipse (0, 0)-(162, 162): the corners show the
    // container, the disc the meter.
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(panel.IC(kId), rgn), 0);
    EXPECT_FALSE(PtInRegion(rgn, 0, 0));
    EXPECT_FALSE(PtInRegion(rgn, 10, 10));
    EXPECT_TRUE(PtInRegion(rgn, 0, 81));
    EXPECT_TRUE(PtInRegion(rgn, 160, 81));
    DeleteObject(rgn);
    EXPECT_EQ(panel.Pixel(kId, 0, 0), containerColour);
    EXPECT_EQ(panel.Pixel(kId, 5, 155), containerColour);
    EXPECT_EQ(panel.Pixel(kId, 40, 80), kWhite);
    // Painting again keeps the shape.
    panel.ctrl().setICValue(kId, 0, 50);
    EXPECT_EQ(panel.Pixel(kId, 0, 0), containerColour);
    EXPECT_EQ(panel.Pixel(kId, 40, 80), kWhite);
}

TEST(RMeter, ZonesAreGreenYellowRedBetweenTheRadii54And62) {
    ICPanel panel;
    AddExample(panel);
    // Green from 240 to 60 degrees (values 0 .. 60), yellow from 60 to 0
    // (60 .. 80), red from 0 to -60 (80 .. 100).
    struct Probe {
        double theta;
        COLORREF colour;
    };
    // (Away from the labels, which sit on the band at 60, 0 and -60.)
    for (Probe p : {Probe{200, PaletteColor(10)}, Probe{90, PaletteColor(10)},
                    Probe{75, PaletteColor(10)}, Probe{45, PaletteColor(14)},
                    Probe{15, PaletteColor(14)}, Probe{-20, kRed}, Probe{-40, kRed}}) {
        POINT at = Polar(58, p.theta);
        EXPECT_EQ(panel.Pixel(kId, at.x, at.y), p.colour) << p.theta;
    }
    // No zone in the gap below the scale.
    POINT gap = Polar(58, 270);
    EXPECT_EQ(panel.Pixel(kId, gap.x, gap.y), kWhite);
    // Straight up from the centre: rows 18 to 25 are the band.
    EXPECT_EQ(panel.Pixel(kId, 80, 17), kWhite);
    for (int y = 18; y <= 25; ++y) EXPECT_EQ(panel.Pixel(kId, 80, y), PaletteColor(10)) << y;
    EXPECT_EQ(panel.Pixel(kId, 80, 26), kWhite);
}

TEST(RMeter, ScaleArcTicksAndLabels) {
    ICPanel panel;
    AddExample(panel, "0,100,40,60,80,1,2");  // no bezel, no zones
    // The top tick (90 degrees) runs from radius 71 to 65, the end left out.
    for (int y = 9; y <= 14; ++y) EXPECT_EQ(panel.Pixel(kId, 80, y), kBlack) << y;
    EXPECT_NE(panel.Pixel(kId, 80, 15), kBlack);
    // The tick at 0 degrees, from x 151 down to 146.
    EXPECT_EQ(panel.Pixel(kId, 146, 80), kBlack);
    EXPECT_NE(panel.Pixel(kId, 144, 80), kBlack);
    // The arc leaves the bottom open.
    EXPECT_EQ(panel.Pixel(kId, 80, 150), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 80, 145), kWhite);

    // Labels sit at radius 58 at the even ticks only.
    ICPanel::Picture pic = panel.Grab(kId);
    for (double theta : {-60.0, 0.0, 60.0, 180.0, 240.0})
        EXPECT_GT(CountNear(pic, kBlack, Polar(58, theta), 5), 3) << theta;
    for (double theta : {-30.0, 30.0, 90.0, 150.0, 210.0})
        EXPECT_EQ(CountNear(pic, kBlack, Polar(58, theta), 2), 0) << theta;
}

TEST(RMeter, LabelsReadFromTheMaximumAtTheLowerRight) {
    // A scale 0 .. 100 and one of 0 .. 5 share the "0" at the lower left and
    // differ at the lower right.
    ICPanel::Picture pa, pb;
    {
        ICPanel a;
        AddExample(a, "0,100,0,0,0,1,2");
        pa = a.Grab(kId);
    }
    {
        ICPanel b;
        AddExample(b, "0,5,0,0,0,1,2");
        pb = b.Grab(kId);
    }
    auto same = [&](POINT c) {
        for (int y = c.y - 8; y <= c.y + 8; ++y)
            for (int x = c.x - 8; x <= c.x + 8; ++x)
                if (pa.at(x, y) != pb.at(x, y)) return false;
        return true;
    };
    EXPECT_TRUE(same(Polar(58, 240)));
    EXPECT_FALSE(same(Polar(58, -60)));
}

TEST(RMeter, NeedleAndHubOfTheExample) {
    ICPanel panel;
    AddExample(panel);
    EXPECT_TRUE(NeedleAt(panel, 120));  // 40 of 0 .. 100
    EXPECT_FALSE(NeedleAt(panel, 90));
    // The tip reaches radius 64, not 66.
    POINT tip = Polar(62, 120), past = Polar(66, 120);
    EXPECT_EQ(panel.Pixel(kId, tip.x, tip.y), kRed);
    EXPECT_NE(panel.Pixel(kId, past.x, past.y), kRed);
    // The hub of radius 6 shades from white at the top to grey at the bottom.
    COLORREF top = panel.Pixel(kId, 80, 75), bottom = panel.Pixel(kId, 80, 84);
    EXPECT_GT(GetRValue(top), 220);
    EXPECT_LT(GetRValue(bottom), 160);
    EXPECT_GT(GetRValue(bottom), 100);
}

TEST(RMeter, DivisorScalesTheNeedleNotTheValue) {
    ICPanel panel;
    AddExample(panel, "0,100,400,60,80,10,0");
    EXPECT_TRUE(NeedleAt(panel, 120));
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 400.0);
    panel.ctrl().setICValue(kId, 0, 1000);  // 100: the lower right end
    EXPECT_TRUE(NeedleAt(panel, -60));
    EXPECT_EQ(panel.ctrl().getICValue(kId, 2), 1000.0);
}

struct ClampCase {
    double value;
    double theta;
};

class RMeterClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(RMeterClamp, ValuesAreStoredAndDrawnWithinTheRange) {
    const ClampCase& c = GetParam();
    ICPanel panel;
    AddExample(panel);
    panel.ctrl().setICValue(kId, 5, c.value);  // any channel
    EXPECT_TRUE(NeedleAt(panel, c.theta));
    const double back = panel.ctrl().getICValue(kId, 0);
    if (std::isnan(c.value))
        EXPECT_TRUE(std::isnan(back));
    else
        EXPECT_EQ(back, c.value);
}

INSTANTIATE_TEST_SUITE_P(Values, RMeterClamp,
                         ::testing::Values(ClampCase{0, 240}, ClampCase{100, -60},
                                           ClampCase{50, 90}, ClampCase{250, -60},
                                           ClampCase{-7, 240}, ClampCase{INFINITY, -60},
                                           ClampCase{-INFINITY, 240}, ClampCase{NAN, 240}));

TEST(RMeter, SetValueShowsOnlyAtTheNextPaint) {
    ICPanel panel;
    AddExample(panel);
    // The command alone, without the container's repaint that setICValue adds.
    SetCommandValues(90, 0, 90, 90);
    SendMessage(panel.IC(kId), WM_COMMAND, ICCMD_SETVALUE, ICCMD_LPARAM);
    panel.display().Pump();
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 90.0);
    EXPECT_TRUE(NeedleAt(panel, 120));
    // A refresh counts only with both words 9999.
    SendMessage(panel.IC(kId), WM_COMMAND, ICCMD_REFRESH, 0);
    EXPECT_TRUE(NeedleAt(panel, 120));
    SendMessage(panel.IC(kId), WM_COMMAND, ICCMD_REFRESH, ICCMD_REFRESH);
    EXPECT_TRUE(NeedleAt(panel, 240 - 270));
    EXPECT_FALSE(NeedleAt(panel, 120));
}

TEST(RMeter, UnknownCommandsLeaveTheBlock) {
    ICPanel panel;
    AddExample(panel);
    SetCommandValues(7, 8, 9, 10);
    SendMessage(panel.IC(kId), WM_COMMAND, ICCMD_GETSTRING, ICCMD_LPARAM);
    double a, b, c, d;
    GetCommandValues(&a, &b, &c, &d);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(d, 10);
    // The block's text (shared by every IC) comes back as it was.
    SetCommandText("left by another IC");
    EXPECT_EQ(panel.ctrl().getICString(kId, 0), "left by another IC");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 40.0);
}

struct BezelCase {
    const char* p3;
    bool raised;  // white at the left rim, dark at the right
    bool thin;    // dark at the left rim
    bool zones;
};

class RMeterBezel : public ::testing::TestWithParam<BezelCase> {};

TEST_P(RMeterBezel, StyleChoosesBezelAndZones) {
    const BezelCase& c = GetParam();
    ICPanel panel;
    AddExample(panel, c.p3);
    // The raised ring: centre (81, 81), radius 80, 3 pixels, white to grey.
    const COLORREF left = panel.Pixel(kId, 2, 81), right = panel.Pixel(kId, 158, 81);
    // The thin ring: radius 81, 2 pixels, dark grey to white.
    const COLORREF rim = panel.Pixel(kId, 0, 81);
    EXPECT_EQ(c.raised, GetRValue(left) > 230 && GetRValue(right) < 100) << c.p3;
    EXPECT_EQ(c.thin, GetRValue(rim) < 100) << c.p3;
    if (!c.raised && !c.thin) {
        EXPECT_EQ(left, kWhite);
        EXPECT_EQ(rim, kWhite);
        EXPECT_EQ(right, kWhite);
    }
    EXPECT_EQ(panel.Pixel(kId, 80, 22), c.zones ? PaletteColor(10) : kWhite) << c.p3;
}

INSTANTIATE_TEST_SUITE_P(
    Styles, RMeterBezel,
    ::testing::Values(BezelCase{"0,100,40,60,80,1,0", true, false, true},
                      BezelCase{"0,100,40,0,80,1,0", true, false, false},  // zone low 0
                      BezelCase{"0,100,40,60,80,1,1", false, true, false},
                      BezelCase{"0,100,40,60,80,1", false, true, false},  // missing: 1
                      BezelCase{"0,100,40,60,80,1,2", false, false, false},
                      BezelCase{"0,100,40,60,80,1,0.5", false, false, false},
                      BezelCase{"0,100,40,60,80,1,-1", false, false, false}));

struct SizeCase {
    const char* p1;
    const char* p2;
    int side;
};

class RMeterSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(RMeterSize, SideIsTwiceRadiusAndMargins) {
    const SizeCase& c = GetParam();
    ICPanel panel;
    panel.Add("RMeter", kId, c.p1, c.p2, "0,100,40,60,80,1,0");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.side) << c.p1;
    EXPECT_EQ(rc.bottom - rc.top, c.side) << c.p1;
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 40.0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RMeterSize,
    ::testing::Values(SizeCase{"20,20,160,160", "5,5,15,0,12,8", 160},
                      SizeCase{"20,20,161,90", "5,5,15,0,12,8", 160},  // h is ignored
                      SizeCase{"20,20,9,9", "1,1", 8},                 // R = 2
                      SizeCase{"20,20,3,3", "1,1", 4},                 // R = 0
                      SizeCase{"20,20,-400,-400", "5,5", 0},
                      SizeCase{"20,20,2000000000,10", "5,5", kMaxRMeterSide},
                      SizeCase{"20,20,160,160", "-2000000000,-2000000000", 0},
                      SizeCase{"20,20,160,160", "2000000000,2000000000", kMaxRMeterSide}));

TEST(RMeter, AbsurdZonesAndRangesDrawBoundedShapes) {
    ICPanel panel;
    panel.Add("RMeter", kId, "20,20,160,160", "5,5,15,0,12,2000000000",
              "-1e308,1e308,1e300,1e307,-1e307,1e-300,0");
    panel.Add("RMeter", 13, "200,20,160,160", "5,5,15,0,12,-2000000000", "0,100,40,60,80,1,0");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1e300);
    EXPECT_EQ(panel.ctrl().getICValue(13, 0), 40.0);
    EXPECT_EQ(panel.Rect(kId).right - panel.Rect(kId).left, 160);
}

TEST(RMeter, WindowNearTheEndOfTheCoordinatesIsCut) {
    ICPanel panel;
    panel.Add("RMeter", kId, "2147483000,2147483000,4000,4000", "5,5", "0,100,40,60,80,1,0");
    ASSERT_NE(panel.IC(kId), nullptr);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 40.0);
    panel.ctrl().setICValue(kId, 0, 50);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
}

// A scale without extent (both ends 1 when p3 is empty) and a divisor of 0.
TEST(RMeter, ScaleWithoutExtentRestsAtTheMinimumAndDivisorZeroShowsTheValue) {
    ICPanel panel;
    AddExample(panel, "");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    EXPECT_TRUE(NeedleAt(panel, 240));
    panel.ctrl().setICValue(kId, 0, 30);
    EXPECT_TRUE(NeedleAt(panel, 240));

    ICPanel other;
    AddExample(other, "0,100,40,60,80,0,0");
    EXPECT_TRUE(NeedleAt(other, 120));
    other.ctrl().setICValue(kId, 0, 0);
    EXPECT_TRUE(NeedleAt(other, 240));
}

TEST(RMeter, PressShowsTheStoredValueAndReleaseHidesIt) {
    ICPanel panel;
    AddExample(panel, "0,100,400,60,80,10,0");
    const TrackingTooltipState& tip = panel.display().Tooltip();
    panel.Down(kId, 80, 50);
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(tip.text, "value = 400.000000");
    POINT origin = panel.Screen(kId, 0, 0);
    EXPECT_EQ(tip.position.x, origin.x + 2);
    EXPECT_EQ(tip.position.y, origin.y - 18);
    EXPECT_EQ(GetCapture(), nullptr);
    panel.Up(kId, 80, 50);
    EXPECT_FALSE(tip.visible);
    // Outside the disc the press reaches the container, not the meter.
    panel.Down(kId, 2, 2);
    EXPECT_FALSE(tip.visible);
    panel.Up(kId, 2, 2);
}

TEST(RMeter, HugeValueFitsTheTooltip) {
    ICPanel panel;
    AddExample(panel, "0,100,-1.5e308,60,80,1,0");
    panel.Down(kId, 80, 50);
    const std::string& text = panel.display().Tooltip().text;
    ASSERT_GT(text.size(), 300u);
    EXPECT_EQ(text.substr(0, 10), "value = -1");
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
    panel.Up(kId, 80, 50);
}

TEST(RMeter, RightButtonOpensTheAboutBox) {
    ICPanel panel;
    AddExample(panel);
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 80, 50);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 40.0);
}

}  // namespace
