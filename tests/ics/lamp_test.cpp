// The LAMP IC through a control: the round lamp's size, shape, rim, band and
// bulb; the square lamp's bezel; the three-lamp row and column and their
// rounding to whole cells; which lamp each value lights; the truncated value
// and its repaint; the mouse.
#include <cmath>
#include <string>

#include "container/command_block.h"
#include "draw/palette.h"
#include "ic_panel.h"
#include "ics/ic_lamp.h"

using namespace win;

namespace {

constexpr int kId = 21;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0x808080;  // palette 8, the frame of most cases here

// Lamp colours of most cases: 0 red (12), 1 green (10), 2 blue (9).
constexpr int kLampColours[3] = {12, 10, 9};

COLORREF Light() {
    return LightenColor(8, 80);
}
COLORREF Dark() {
    return DarkenColor(8, 80);
}
// The centre of an unlit lamp of that colour.
COLORREF Dim(int colour) {
    return DarkenColor(colour, 80);
}

// Whether c is a tint of the palette colour: its channels where the colour
// is full stay full, the others well below them.
bool TintOf(COLORREF c, int code) {
    const COLORREF x = PaletteColor(code);
    const int ch[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
    const int xh[3] = {GetRValue(x), GetGValue(x), GetBValue(x)};
    for (int i = 0; i < 3; ++i) {
        if (xh[i] == 255 && ch[i] < 240) return false;
        if (xh[i] == 0 && ch[i] > 120) return false;
    }
    return true;
}

TEST(Lamp, RoundLampIsADiscWithRimBandAndBulb) {
    ICPanel panel;
    const COLORREF containerColour = panel.display().WindowPixel(panel.container(), 630, 470);
    // Radius 41 / 2 = 20, value 1: the green lamp; frame 8.
    panel.Add("LAMP", kId, "10,10,41,30", "12,10,9,8,1,0");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 10);
    EXPECT_EQ(rc.right - rc.left, 40);
    EXPECT_EQ(rc.bottom - rc.top, 40);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(panel.IC(kId), rgn), 0);
    EXPECT_FALSE(PtInRegion(rgn, 2, 2));
    EXPECT_TRUE(PtInRegion(rgn, 20, 20));
    EXPECT_TRUE(PtInRegion(rgn, 0, 20));
    DeleteObject(rgn);
    EXPECT_EQ(panel.Pixel(kId, 0, 0), containerColour);
    EXPECT_EQ(panel.Pixel(kId, 39, 39), containerColour);
    // Rim: 3 pixels, white at the left, dark grey at the right.
    EXPECT_GT(GetRValue(panel.Pixel(kId, 0, 20)), 240);
    EXPECT_LT(GetRValue(panel.Pixel(kId, 39, 20)), 80);
    // A band of the frame colour from radius 13 to 17, then the bulb: white
    // in its centre, green at its edge.
    EXPECT_NE(panel.Pixel(kId, 20, 2), kGrey);
    for (int y = 3; y <= 6; ++y) EXPECT_EQ(panel.Pixel(kId, 20, y), kGrey) << y;
    EXPECT_TRUE(TintOf(panel.Pixel(kId, 20, 7), 10));
    EXPECT_LT(GetRValue(panel.Pixel(kId, 20, 7)), 40);
    EXPECT_EQ(panel.Pixel(kId, 20, 20), kWhite);
    // Painting again keeps shape and picture.
    panel.ctrl().setICValue(kId, 0, 1);
    EXPECT_EQ(panel.Pixel(kId, 0, 0), containerColour);
    EXPECT_EQ(panel.Pixel(kId, 20, 20), kWhite);
}

struct BulbCase {
    const char* p1;
    const char* p2;
    int bulb;  // palette code of the bulb's tint, 0 for no bulb
};

class LampBulb : public ::testing::TestWithParam<BulbCase> {};

TEST_P(LampBulb, ValueAndRadiusChooseTheBulb) {
    const BulbCase& c = GetParam();
    ICPanel panel;
    panel.Add("LAMP", kId, c.p1, c.p2);
    RECT rc = panel.Rect(kId);
    const int r = (rc.right - rc.left) / 2;
    if (c.bulb == 0) {
        // Inside the rim only the frame colour.
        EXPECT_EQ(panel.Pixel(kId, r, r), kGrey) << c.p1 << " " << c.p2;
        EXPECT_EQ(panel.Pixel(kId, r, r - (r > 7 ? r - 8 : 0)), kGrey) << c.p1 << " " << c.p2;
    } else {
        EXPECT_EQ(panel.Pixel(kId, r, r), kWhite) << c.p1 << " " << c.p2;
        EXPECT_TRUE(TintOf(panel.Pixel(kId, r, 7), c.bulb)) << c.p1 << " " << c.p2;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, LampBulb,
    ::testing::Values(BulbCase{"10,10,41,30", "12,10,9,8,0,0", 12},
                      BulbCase{"10,10,41,30", "12,10,9,8,1,0", 10},
                      BulbCase{"10,10,41,30", "12,10,9,8,2,0", 9},
                      BulbCase{"10,10,41,30", "12,10,9,8,7,0", 9},   // above 2: lamp 2
                      BulbCase{"10,10,41,30", "12,10,9,8,-1,0", 0},  // negative: none
                      // The script's p2 unchanged: radius 20, value -1, style 0.
                      BulbCase{"10,10,41,30", "12,10,9,8,20,-1,0,0", 0},
                      BulbCase{"10,10,12,12", "12,10,9,8,1,0", 0},  // radius 6
                      BulbCase{"10,10,14,14", "12,10,9,8,1,0", 0},  // radius 7: bulb of 0
                      BulbCase{"10,10,20,20", "12,10,9,8,1,0", 10}));

TEST(Lamp, SquareLampHasItsSizeAndBezel) {
    ICPanel panel;
    // The style field missing reads as 1.
    panel.Add("LAMP", kId, "10,10,41,30", "12,10,9,8,1");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, 41);
    EXPECT_EQ(rc.bottom - rc.top, 30);
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(panel.IC(kId), rgn), ERROR);  // square: no shape
    DeleteObject(rgn);
    // Raised two, flat two, sunken one, from the left edge in.
    const COLORREF fromLeft[5] = {Light(), Light(), kGrey, kGrey, Dark()};
    const COLORREF fromRight[5] = {Dark(), Dark(), kGrey, kGrey, Light()};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(panel.Pixel(kId, i, 15), fromLeft[i]) << i;
        EXPECT_EQ(panel.Pixel(kId, 40 - i, 15), fromRight[i]) << i;
        EXPECT_EQ(panel.Pixel(kId, 20, i), fromLeft[i]) << i;
        EXPECT_EQ(panel.Pixel(kId, 20, 29 - i), fromRight[i]) << i;
    }
    // The lamp: white in the centre, green toward its corners.
    EXPECT_EQ(panel.Pixel(kId, 20, 15), kWhite);
    EXPECT_TRUE(TintOf(panel.Pixel(kId, 5, 5), 10));
    EXPECT_LT(GetRValue(panel.Pixel(kId, 5, 5)), 40);
}

TEST(Lamp, SquareLampOfANegativeValueShowsTheFrame) {
    ICPanel panel;
    panel.Add("LAMP", kId, "10,10,41,30", "12,10,9,8,-3");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.Count(kGrey, 5, 5, 36, 25), 31 * 20);
    // Above 2 the square lamp shows lamp 2.
    panel.ctrl().setICValue(kId, 0, 3);
    EXPECT_TRUE(TintOf(panel.Pixel(kId, 5, 5), 9));
}

TEST(Lamp, OtherStylesDrawOnlyTheFrameColour) {
    ICPanel panel;
    panel.Add("LAMP", kId, "10,10,41,30", "12,10,9,8,1,4");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.width, 41);
    EXPECT_EQ(pic.Count(kGrey), 41 * 30);
}

// The three lamps' cells: where each lamp sits, in a row or a column.
struct ThreeCase {
    const char* p1;
    int style;
    int side, across;  // the rounded length and the other side
    int lampCell[3];   // cell index of lamps 0, 1, 2
};

class LampThree : public ::testing::TestWithParam<ThreeCase> {};

TEST_P(LampThree, OneOfThreeLampsIsLit) {
    const ThreeCase& c = GetParam();
    const bool row = c.style == 2;
    for (int value : {-1, 0, 1, 2, 3}) {
        ICPanel panel;
        const std::string p2 = "12,10,9,8," + std::to_string(value) + "," + std::to_string(c.style);
        panel.Add("LAMP", kId, c.p1, p2.c_str());
        RECT rc = panel.Rect(kId);
        EXPECT_EQ(row ? rc.right - rc.left : rc.bottom - rc.top, c.side);
        EXPECT_EQ(row ? rc.bottom - rc.top : rc.right - rc.left, c.across);
        const int cell = c.side / 3;
        for (int lamp = 0; lamp < 3; ++lamp) {
            const int mid = c.lampCell[lamp] * cell + cell / 2;
            const int x = row ? mid : c.across / 2, y = row ? c.across / 2 : mid;
            const COLORREF expected = lamp == value ? kWhite : Dim(kLampColours[lamp]);
            EXPECT_EQ(panel.Pixel(kId, x, y), expected) << "value " << value << " lamp " << lamp;
        }
        // Each cell has its own bezel: the first cell's far edge is dark, the
        // second's near edge light.
        const int a = cell - 1, b = cell, m = c.across / 2;
        EXPECT_EQ(panel.Pixel(kId, row ? a : m, row ? m : a), Dark());
        EXPECT_EQ(panel.Pixel(kId, row ? b : m, row ? m : b), Light());
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, LampThree,
                         ::testing::Values(ThreeCase{"10,10,100,30", 2, 99, 30, {0, 1, 2}},
                                           ThreeCase{"10,10,99,30", 2, 99, 30, {0, 1, 2}},
                                           ThreeCase{"10,10,30,101", 3, 99, 30, {2, 1, 0}}));

TEST(Lamp, RoundingToWholeCellsPersists) {
    ICPanel panel;
    panel.Add("LAMP", kId, "10,10,100,30", "12,10,9,8,1,2");
    EXPECT_EQ(panel.Rect(kId).right - panel.Rect(kId).left, 99);
    for (int v : {0, 2, 1}) {
        panel.ctrl().setICValue(kId, 0, v);
        RECT rc = panel.Rect(kId);
        EXPECT_EQ(rc.right - rc.left, 99);
        EXPECT_EQ(rc.bottom - rc.top, 30);
    }
    EXPECT_EQ(panel.Pixel(kId, 49, 15), kWhite);
}

struct ValueCase {
    double set;
    double stored;
};

class LampValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(LampValue, SetValueTruncatesTowardZero) {
    const ValueCase& c = GetParam();
    ICPanel panel;
    panel.Add("LAMP", kId, "10,10,100,30", "12,10,9,8,1,2");
    panel.ctrl().setICValue(kId, 3, c.set);
    for (int m : {0, 1, 7}) EXPECT_EQ(panel.ctrl().getICValue(kId, m), c.stored) << c.set;
}

INSTANTIATE_TEST_SUITE_P(Values, LampValue,
                         ::testing::Values(ValueCase{1.9, 1}, ValueCase{-0.5, 0},
                                           ValueCase{-1.9, -1}, ValueCase{2, 2}, ValueCase{NAN, 0},
                                           ValueCase{1e300, 2147483647.0},
                                           ValueCase{-INFINITY, -2147483648.0}));

TEST(Lamp, SetValueRepaintsAtOnce) {
    ICPanel panel;
    panel.Add("LAMP", kId, "10,10,100,30", "12,10,9,8,1,2");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);  // the script's value
    // The command alone, without the container's repaint that setICValue adds.
    SetCommandValues(2, 0, 2, 2);
    SendMessage(panel.IC(kId), WM_COMMAND, ICCMD_SETVALUE, ICCMD_LPARAM);
    EXPECT_EQ(panel.Pixel(kId, 82, 15), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 49, 15), Dim(10));
}

TEST(Lamp, TheMouseChangesNothing) {
    ICPanel panel;
    panel.Add("LAMP", kId, "10,10,41,30", "12,10,9,8,1");
    panel.Click(kId, 20, 15);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    EXPECT_FALSE(panel.display().Tooltip().visible);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
    EXPECT_EQ(GetCapture(), nullptr);
    // The right button opens the About box.
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 20, 15);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
}

struct SizeCase {
    const char* p1;
    const char* p2;
    int width, height;
};

class LampSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LampSize, AbsurdSizesGiveBoundedWindows) {
    const SizeCase& c = GetParam();
    ICPanel panel;
    panel.Add("LAMP", kId, c.p1, c.p2);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.width) << c.p1 << " " << c.p2;
    EXPECT_EQ(rc.bottom - rc.top, c.height) << c.p1 << " " << c.p2;
    // A repaint keeps the size.
    panel.ctrl().setICValue(kId, 0, 1);
    rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.width) << c.p1 << " " << c.p2;
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LampSize,
    ::testing::Values(
        SizeCase{"10,10,2000000000,2000000000", "12,10,9,8,1", kMaxLampSide, kMaxLampSide},
        SizeCase{"10,10,2000000000,30", "12,10,9,8,1,0", kMaxLampSide, kMaxLampSide},
        SizeCase{"10,10,-50,-50", "12,10,9,8,1", 0, 0},
        SizeCase{"10,10,-50,30", "12,10,9,8,1,0", 0, 0},
        SizeCase{"10,10,2,30", "12,10,9,8,1,2", 0, 30},
        SizeCase{"10,10,30,5", "12,10,9,8,1,3", 30, 3},
        // The script's p2 unchanged: a radius far beyond the side.
        SizeCase{"10,10,30,30", "12,10,9,8,2000000000,-1,0,0", kMaxLampSide, kMaxLampSide}));

TEST(Lamp, WindowNearTheEndOfTheCoordinatesIsCut) {
    ICPanel panel;
    panel.Add("LAMP", kId, "2147483000,10,5000,30", "12,10,9,8,1");
    ASSERT_NE(panel.IC(kId), nullptr);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
}

}  // namespace
