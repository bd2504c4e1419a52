// The Tempature and DigitalMeter ICs through a control: window sizes, the
// thermometer's tube, column, ticks, bulb and labels, the bar, both tapes'
// scrolling scales and markers, the divisor and clamping of the drawn value,
// borders, the value tooltip, and scales without extent or divisions.
#include <chrono>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ic_panel.h"
#include "ics/ic_tempmeter.h"

using namespace win;

namespace {

constexpr int kId = 21;
constexpr COLORREF kBlack = 0x000000;  // the scale colour of every example

COLORREF Centre(int code) {
    return LightenColor(code, 50);
}
COLORREF Edge(int code, int dark) {
    return DarkenColor(code, dark);
}

// The thermometer example: a 20 x 180 tube at (30, 10) in a 60 x 220 window
// (200 plus the tube's width for the bulb), white background, face-coloured
// tube, red column, black scale, ten divisions, sunken border.
void AddThermometer(ICPanel& panel, const char* p4 = "0,100,25,1",
                    const char* p3 = "15,7,12,0,10,2,1") {
    panel.Add("Tempature", kId, "10,10,60,200", "30,10,10,10", p3, p4);
}

// The row where the column begins, found at the tube's middle column (the
// centre colour of the right half's gradient); 190 when there is none.
int ColumnTop(ICPanel& panel) {
    for (int y = 11; y < 190; ++y)
        if (panel.Pixel(kId, 40, y) == Centre(12)) return y;
    return 190;
}

TEST(Tempature, ThermometerExampleHasItsWindowTubeAndColumn) {
    ICPanel panel;
    AddThermometer(panel);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 10);
    EXPECT_EQ(rc.right - rc.left, 60);
    EXPECT_EQ(rc.bottom - rc.top, 220);
    // trunc(25 * 178 / 100) = 44 rows of column: 146 .. 189, light in the
    // middle (x 40), darker at the edge (x 31); the empty tube above it.
    EXPECT_EQ(panel.Pixel(kId, 40, 146), Centre(12));
    EXPECT_EQ(panel.Pixel(kId, 40, 189), Centre(12));
    EXPECT_EQ(panel.Pixel(kId, 31, 160), Edge(12, 25));
    EXPECT_EQ(panel.Pixel(kId, 40, 145), Centre(7));
    EXPECT_EQ(panel.Pixel(kId, 40, 11), Centre(7));
    EXPECT_EQ(panel.Pixel(kId, 31, 100), Edge(7, 25));
    // The outline: top row and left column of the tube box; its right
    // column is the one the even-width fills leave free.
    EXPECT_EQ(panel.Pixel(kId, 35, 10), kBlack);
    EXPECT_EQ(panel.Pixel(kId, 30, 100), kBlack);
    EXPECT_EQ(panel.Pixel(kId, 49, 100), kBlack);
    // Beside the tube: background.
    EXPECT_EQ(panel.Pixel(kId, 52, 100), PaletteColor(15));
}

TEST(Tempature, TicksRunLeftOfTheTubeAtEveryDivision) {
    ICPanel panel;
    AddThermometer(panel);
    // a = 18: ticks at y = 10 + 18 i from x 28 to 24 (the end point 23 is
    // not painted).
    for (int i = 0; i <= 10; ++i) {
        const int y = 10 + 18 * i;
        EXPECT_EQ(panel.Pixel(kId, 28, y), kBlack) << i;
        EXPECT_EQ(panel.Pixel(kId, 24, y), kBlack) << i;
        EXPECT_EQ(panel.Pixel(kId, 23, y), PaletteColor(15)) << i;
        EXPECT_EQ(panel.Pixel(kId, 29, y), PaletteColor(15)) << i;
    }
    EXPECT_EQ(panel.Pixel(kId, 26, 19), PaletteColor(15));
}

TEST(Tempature, BulbIsAShadedBallInABlackRingBelowTheTube) {
    ICPanel panel;
    AddThermometer(panel);
    // K = 10, centre (40, 199): the ball's highlight at its centre, shading
    // towards red at its rim, and around it what the ball leaves of the
    // black ring.
    EXPECT_EQ(panel.Pixel(kId, 40, 199), Centre(12));
    EXPECT_EQ(panel.Pixel(kId, 40, 208), kBlack);
    EXPECT_EQ(panel.Pixel(kId, 29, 199), kBlack);
    EXPECT_EQ(panel.Pixel(kId, 49, 199), kBlack);
    EXPECT_EQ(panel.Pixel(kId, 40, 209), PaletteColor(15));
    // The part of the ball under the tube is covered by the column.
    EXPECT_EQ(panel.Pixel(kId, 40, 189), Centre(12));
    // Style 2 has no bulb and no room for it.
    ICPanel flat;
    flat.Add("Tempature", kId, "10,10,60,200", "30,10,10,10", "15,7,12,0,10,0,2", "0,100,25,1");
    RECT rc = flat.Rect(kId);
    EXPECT_EQ(rc.bottom - rc.top, 200);
    EXPECT_EQ(flat.Pixel(kId, 40, 195), PaletteColor(15));
    EXPECT_EQ(flat.Pixel(kId, 40, 146), Centre(12));
}

// Rows [first, last] holding pixels of colour c in columns x0 .. x1 - 1.
std::vector<std::pair<int, int>> InkRows(const ICPanel::Picture& pic, COLORREF c, int x0, int x1,
                                         int y0, int y1) {
    std::vector<std::pair<int, int>> runs;
    for (int y = y0; y < y1; ++y) {
        if (pic.Count(c, x0, y, x1, y + 1) == 0) continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.push_back({y, y});
    }
    return runs;
}

TEST(Tempature, LabelsShowMaximumAtTheTopAndMinimumAtTheBottom) {
    ICPanel panel;
    AddThermometer(panel);
    ICPanel::Picture pic = panel.Grab(kId);
    // Right-aligned at x 22: "100" from y 6, "0" from y 180, nothing between.
    std::vector<std::pair<int, int>> rows = InkRows(pic, kBlack, 2, 22, 2, 210);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GE(rows[0].first, 6);
    EXPECT_LT(rows[0].second, 6 + 16);
    EXPECT_GE(rows[1].first, 180);
    EXPECT_LT(rows[1].second, 180 + 16);
    // Same font, same digits: the "0" has its ink 174 rows below the "100"'s.
    EXPECT_EQ(rows[1].second - rows[0].second, 174);
    EXPECT_EQ(pic.Count(kBlack, 22, 2, 24, 210), 0);  // nothing right of x 22
}

TEST(Tempature, DivisorScalesTheDrawingButNotTheStoredValue) {
    ICPanel panel;
    AddThermometer(panel, "0,100,250,10");
    EXPECT_EQ(ColumnTop(panel), 146);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 250.0);
    panel.ctrl().setICValue(kId, 0, 500);
    EXPECT_EQ(ColumnTop(panel), 190 - 89);  // trunc(50 * 178 / 100) = 89
    EXPECT_EQ(panel.ctrl().getICValue(kId, 2), 500.0);
}

struct ClampCase {
    double value;
    int columnTop;
};

class TempatureClamp : public ::testing::TestWithParam<ClampCase> {};

// Values outside the range are stored as they are and drawn at its ends;
// NaN draws as the minimum.
TEST_P(TempatureClamp, ColumnStaysInTheTube) {
    const ClampCase& c = GetParam();
    ICPanel panel;
    AddThermometer(panel);
    panel.ctrl().setICValue(kId, 5, c.value);  // any channel
    EXPECT_EQ(ColumnTop(panel), c.columnTop);
    const double stored = panel.ctrl().getICValue(kId, 0);
    if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(stored));
    } else {
        EXPECT_EQ(stored, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Values, TempatureClamp,
                         ::testing::Values(ClampCase{-5, 190}, ClampCase{0, 190},
                                           ClampCase{100, 12}, ClampCase{500, 12},
                                           ClampCase{INFINITY, 12}, ClampCase{-INFINITY, 190},
                                           ClampCase{NAN, 190}, ClampCase{1e308, 12},
                                           ClampCase{50, 101}));

TEST(Tempature, BarGrowsToTheRightWithTicksAndLabelsBelow) {
    ICPanel panel;
    // A 200 x 30 tube at (10, 10) in a 220 x 60 window, no border.
    panel.Add("Tempature", kId, "10,10,220,60", "10,10,10,20", "15,7,12,0,10,0,3", "0,100,50,1");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, 220);
    EXPECT_EQ(rc.bottom - rc.top, 60);
    // trunc(50 * 198 / 100) = 99 columns: 10 .. 108, lightest across the
    // middle row 25, darker at the top.
    EXPECT_EQ(panel.Pixel(kId, 108, 25), Centre(12));
    EXPECT_EQ(panel.Pixel(kId, 10, 25), Centre(12));
    EXPECT_EQ(panel.Pixel(kId, 50, 10), Edge(12, 25));
    EXPECT_EQ(panel.Pixel(kId, 109, 25), Centre(7));
    EXPECT_EQ(panel.Pixel(kId, 150, 10), Edge(7, 25));
    // Ticks every 20 pixels from row 42 to 46.
    for (int x = 10; x <= 210; x += 20) {
        EXPECT_EQ(panel.Pixel(kId, x, 42), kBlack) << x;
        EXPECT_EQ(panel.Pixel(kId, x, 46), kBlack) << x;
        EXPECT_EQ(panel.Pixel(kId, x, 47), PaletteColor(15)) << x;
        EXPECT_EQ(panel.Pixel(kId, x + 1, 44), PaletteColor(15)) << x;
    }
    // "0" left-aligned at x 10 and "100" right-aligned at x 210, from row 50.
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_GT(pic.Count(kBlack, 10, 50, 30, 60), 0);
    EXPECT_GT(pic.Count(kBlack, 185, 50, 210, 60), 0);
    EXPECT_EQ(pic.Count(kBlack, 0, 50, 10, 60), 0);
    EXPECT_EQ(pic.Count(kBlack, 210, 50, 220, 60), 0);
    EXPECT_EQ(pic.Count(kBlack, 40, 50, 170, 60), 0);

    panel.ctrl().setICValue(kId, 0, 100);
    EXPECT_EQ(panel.Pixel(kId, 207, 25), Centre(12));  // 198 columns
    EXPECT_EQ(panel.Pixel(kId, 208, 25), Centre(7));
}

// ---- Tapes ------------------------------------------------------------------------------

// The vertical tape example: a DigitalMeter of style 0 (4), 80 x 220, no
// margins, L = 200, ten divisions (a = 10), range 0 .. 100, value 40.
void AddVerticalTape(ICPanel& panel, const char* p4 = "0,100,40,1", const char* h = "220") {
    std::string p1 = std::string("10,10,80,") + h;
    panel.Add("DigitalMeter", kId, p1.c_str(), "0,0,0,0", "15,7,12,0,10,0,0", p4);
}

// Rows whose pixel at x is black.
std::vector<int> BlackRowsAt(ICPanel& panel, int x, int y0, int y1) {
    std::vector<int> rows;
    for (int y = y0; y < y1; ++y)
        if (panel.Pixel(kId, x, y) == kBlack) rows.push_back(y);
    return rows;
}

TEST(DigitalMeter, VerticalTapeTicksSitWhereTheValuePutsThem) {
    ICPanel panel;
    AddVerticalTape(panel);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, 80);
    EXPECT_EQ(rc.bottom - rc.top, 220);
    // J = 80, C = 20: minor ticks (x 10 .. 14) every 10 rows from 20 to 200,
    // major ticks (x 10 .. 19) at 40 j - 10, one of them on the middle row.
    std::vector<int> minor, major;
    for (int y = 20; y <= 200; y += 10) minor.push_back(y);
    for (int y = 30; y <= 190; y += 40) major.push_back(y);
    EXPECT_EQ(BlackRowsAt(panel, 14, 0, 220), minor);
    EXPECT_EQ(BlackRowsAt(panel, 19, 0, 220), major);
    EXPECT_EQ(BlackRowsAt(panel, 20, 0, 220), std::vector<int>{});
    EXPECT_EQ(panel.Pixel(kId, 10, 110), kBlack);

    // 45: J = 90, C = 10, everything 10 rows further down.
    panel.ctrl().setICValue(kId, 0, 45);
    major.clear();
    for (int y = 40; y <= 200; y += 40) major.push_back(y);
    EXPECT_EQ(BlackRowsAt(panel, 19, 0, 220), major);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 45.0);
}

TEST(DigitalMeter, VerticalTapeLabelsAreReadBetweenTheArrows) {
    ICPanel panel;
    AddVerticalTape(panel);
    ICPanel::Picture pic = panel.Grab(kId);
    // Labels 0, 20, 40, 60 and 80 with their tops at 183, 143, 103, 63 and 23:
    // five bands of ink right of x 25, one major step (40 rows) apart, the
    // band of 40 beginning 7 rows above the middle.
    std::vector<std::pair<int, int>> bands = InkRows(pic, kBlack, 25, 70, 0, 220);
    ASSERT_EQ(bands.size(), 5u);
    const int tops[5] = {23, 63, 103, 143, 183};
    for (int k = 0; k < 5; ++k) {
        EXPECT_GE(bands[k].first, tops[k]) << k;
        EXPECT_LT(bands[k].second, tops[k] + 16) << k;
    }
    for (int k = 1; k < 5; ++k) EXPECT_EQ(bands[k].second - bands[k - 1].second, 40) << k;
    EXPECT_EQ(pic.Count(kBlack, 21, 0, 25, 220), 0);

    // 45: C = 10, the labels 10 rows further down (as the ticks are).
    panel.ctrl().setICValue(kId, 0, 45);
    std::vector<std::pair<int, int>> moved = InkRows(panel.Grab(kId), kBlack, 25, 70, 0, 220);
    ASSERT_EQ(moved.size(), 5u);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(moved[k].second, bands[k].second + 10) << k;
    panel.Close();

    // The same font puts the ink of "40" as far below its top as the
    // thermometer's "0" below its own.
    ICPanel reference;
    AddThermometer(reference);
    std::vector<std::pair<int, int>> ref = InkRows(reference.Grab(kId), kBlack, 2, 22, 2, 210);
    ASSERT_EQ(ref.size(), 2u);
    EXPECT_EQ(bands[2].second - 103, ref[1].second - 180);
}

TEST(DigitalMeter, VerticalTapeArrowsPointAtTheMiddleRow) {
    ICPanel panel;
    AddVerticalTape(panel);
    const COLORREF red = PaletteColor(12);
    // Glyph 0 at (68, 104): apex (70, 110) pointing left, its tip unpainted.
    EXPECT_EQ(panel.Pixel(kId, 71, 110), red);
    EXPECT_EQ(panel.Pixel(kId, 76, 110), red);
    EXPECT_EQ(panel.Pixel(kId, 70, 110), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 76, 104), red);
    EXPECT_EQ(panel.Pixel(kId, 76, 103), PaletteColor(15));
    // Glyph 1 at (-1, 104): apex (8, 110) pointing right.
    EXPECT_EQ(panel.Pixel(kId, 8, 110), red);
    EXPECT_EQ(panel.Pixel(kId, 3, 110), red);
    EXPECT_EQ(panel.Pixel(kId, 9, 110), PaletteColor(15));
    // The scale between them, shaded top to bottom with an 80 darkening.
    EXPECT_EQ(panel.Pixel(kId, 40, 10), Edge(7, 80));
    EXPECT_EQ(panel.Pixel(kId, 40, 110), Centre(7));
    EXPECT_EQ(panel.Pixel(kId, 40, 9), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 70, 50), PaletteColor(15));
}

TEST(DigitalMeter, VerticalTapeWithAnOddHeightMovesToTheEvenOne) {
    ICPanel panel;
    AddVerticalTape(panel, "0,100,40,1", "221");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.bottom - rc.top, 220);
    EXPECT_EQ(BlackRowsAt(panel, 19, 0, 220), (std::vector<int>{30, 70, 110, 150, 190}));
    panel.ctrl().setICValue(kId, 0, 40);
    EXPECT_EQ(panel.Rect(kId).bottom - panel.Rect(kId).top, 220);
}

// The horizontal tape: a DigitalMeter whose style is missing (1 + 4 = 5),
// 221 x 60 (drawn at 220), L = 200, a = 10, value 40.
void AddHorizontalTape(ICPanel& panel) {
    panel.Add("DigitalMeter", kId, "10,10,221,60", "0,0,0,0", "15,7,12,0,10,0", "0,100,40,1");
}

std::vector<int> BlackColumnsAt(ICPanel& panel, int y, int x0, int x1) {
    std::vector<int> columns;
    for (int x = x0; x < x1; ++x)
        if (panel.Pixel(kId, x, y) == kBlack) columns.push_back(x);
    return columns;
}

TEST(DigitalMeter, HorizontalTapeScrollsLeftAsTheValueGrows) {
    ICPanel panel;
    AddHorizontalTape(panel);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, 220);
    EXPECT_EQ(rc.bottom - rc.top, 60);
    // C = 20: major ticks (rows 10 .. 19) at 40 j + 30, the middle one at
    // 110; minor ticks (rows 10 .. 14) every 10 columns from 20 to 200.
    EXPECT_EQ(BlackColumnsAt(panel, 19, 0, 220), (std::vector<int>{30, 70, 110, 150, 190}));
    std::vector<int> minor;
    for (int x = 20; x <= 200; x += 10) minor.push_back(x);
    EXPECT_EQ(BlackColumnsAt(panel, 14, 0, 220), minor);
    EXPECT_EQ(BlackColumnsAt(panel, 20, 0, 25), std::vector<int>{});

    panel.ctrl().setICValue(kId, 0, 45);  // C = 10
    EXPECT_EQ(BlackColumnsAt(panel, 19, 0, 220), (std::vector<int>{20, 60, 100, 140, 180}));
}

TEST(DigitalMeter, HorizontalTapeLabelsAreCentredOnTheirTicks) {
    ICPanel panel;
    AddHorizontalTape(panel);
    ICPanel::Picture pic = panel.Grab(kId);
    // Labels centred on 30, 70, 110, 150 and 190 from row 25: the ink of
    // each lies within a few pixels of its tick and is centred on it.
    for (int x : {30, 70, 110, 150, 190}) {
        int left = -1, right = -1;
        for (int c = x - 19; c <= x + 19; ++c)
            if (pic.Count(kBlack, c, 25, c + 1, 45) > 0) {
                if (left < 0) left = c;
                right = c;
            }
        ASSERT_GE(left, 0) << x;
        EXPECT_LE(std::abs(left + right - 2 * x), 3) << x;
    }
    EXPECT_EQ(pic.Count(kBlack, 0, 21, 12, 60), 0);
    // The arrows: glyph 3 at (104, 0) pointing down to (110, 9), glyph 2 at
    // (104, 48) pointing up at (110, 50), whose tip stays unpainted.
    const COLORREF red = PaletteColor(12);
    EXPECT_EQ(panel.Pixel(kId, 110, 9), red);
    EXPECT_EQ(panel.Pixel(kId, 110, 4), red);
    EXPECT_EQ(panel.Pixel(kId, 110, 3), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 110, 51), red);
    EXPECT_EQ(panel.Pixel(kId, 110, 56), red);
    EXPECT_EQ(panel.Pixel(kId, 110, 50), PaletteColor(15));
    // The scale shaded left to right: dark at 10, light at 110.
    EXPECT_EQ(panel.Pixel(kId, 10, 40), Edge(7, 80));
    EXPECT_EQ(panel.Pixel(kId, 110, 45), Centre(7));
}

// ---- Styles, sizes and borders --------------------------------------------------------------

struct StyleCase {
    const char* key;
    const char* p3;
    int width, height;
};

class TempatureStyle : public ::testing::TestWithParam<StyleCase> {};

// Margins 30, 10, 10, 10 in a 60 x 200 script rectangle.
TEST_P(TempatureStyle, WindowSizeFollowsTheStyle) {
    const StyleCase& c = GetParam();
    ICPanel panel;
    panel.Add(c.key, kId, "10,10,60,201", "30,10,10,10", c.p3, "0,100,25,1");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.width);
    EXPECT_EQ(rc.bottom - rc.top, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TempatureStyle,
    ::testing::Values(StyleCase{"Tempature", "15,7,12,0,10,0", 60, 221},  // missing: style 1
                      StyleCase{"Tempature", "15,7,12,0,10,0,1", 60, 221},
                      StyleCase{"tempature", "15,7,12,0,10,0,2", 60, 201},
                      StyleCase{"Tempature", "15,7,12,0,10,0,3", 60, 201},
                      StyleCase{"Tempature", "15,7,12,0,10,0,4", 60, 200},
                      StyleCase{"Tempature", "15,7,12,0,10,0,9", 60, 201},
                      StyleCase{"DigitalMeter", "15,7,12,0,10,0,0", 60, 200},
                      StyleCase{"DIGITALMETER", "15,7,12,0,10,0,-3", 60, 221},   // style 1
                      StyleCase{"DigitalMeter", "15,7,12,0,10,0,1", 60, 201}));  // style 5

TEST(Tempature, UnknownStyleDrawsOnlyBackgroundAndBorder) {
    ICPanel panel;
    panel.Add("Tempature", kId, "10,10,60,200", "30,10,10,10", "14,7,12,0,10,1,6", "0,100,25,1");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.Count(PaletteColor(14), 2, 2, 58, 198), 56 * 196);
    EXPECT_EQ(panel.Pixel(kId, 0, 0), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 59, 100), PaletteColor(8));
}

struct BorderCase {
    int border;
    int outer, inner;  // palette codes at (0, 0) and (1, 1); 14 is the background
    int outerDark;     // at the right edge (W - 1, H / 2)
};

class TempatureBorder : public ::testing::TestWithParam<BorderCase> {};

TEST_P(TempatureBorder, OneTwoAndThreeSelectABorder) {
    const BorderCase& c = GetParam();
    ICPanel panel;
    std::string p3 = "14,7,12,0,10," + std::to_string(c.border) + ",3";
    panel.Add("Tempature", kId, "10,10,220,60", "10,10,10,20", p3.c_str(), "0,100,50,1");
    EXPECT_EQ(panel.Pixel(kId, 0, 0), PaletteColor(c.outer));
    EXPECT_EQ(panel.Pixel(kId, 1, 1), PaletteColor(c.inner));
    EXPECT_EQ(panel.Pixel(kId, 219, 30), PaletteColor(c.outerDark));
    EXPECT_EQ(panel.Pixel(kId, 100, 2), PaletteColor(14));
}

INSTANTIATE_TEST_SUITE_P(Values, TempatureBorder,
                         ::testing::Values(BorderCase{1, 15, 15, 8}, BorderCase{2, 8, 8, 15},
                                           BorderCase{3, 15, 8, 8}, BorderCase{0, 14, 14, 14},
                                           BorderCase{4, 14, 14, 14}, BorderCase{-1, 14, 14, 14}));

// ---- Mouse -----------------------------------------------------------------------------

TEST(Tempature, PressShowsTheStoredValueAndReleaseHidesIt) {
    ICPanel panel;
    AddThermometer(panel, "0,100,250,10");
    const TrackingTooltipState& tip = panel.display().Tooltip();
    panel.Down(kId, 40, 100);
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(tip.text, "value = 250.000000");  // not divided
    POINT origin = panel.Screen(kId, 0, 0);
    EXPECT_EQ(tip.position.x, origin.x + 2);
    EXPECT_EQ(tip.position.y, origin.y - 18);
    EXPECT_EQ(GetCapture(), nullptr);
    panel.Up(kId, 40, 100);
    EXPECT_FALSE(tip.visible);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 250.0);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

TEST(Tempature, TooltipHoldsTheLongestValue) {
    ICPanel panel;
    AddThermometer(panel, "0,100,-1e308,1");
    panel.Down(kId, 40, 100);
    const std::string& text = panel.display().Tooltip().text;
    EXPECT_EQ(text.rfind("value = -1000000000000000010979063629440455417404923", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");
    panel.Up(kId, 40, 100);
}

TEST(Tempature, RightButtonOpensTheAboutBox) {
    ICPanel panel;
    AddThermometer(panel);
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 40, 100);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 25.0);
}

// Strings and arrays are not this IC's: the block keeps what the container
// put there and the value stays.
TEST(Tempature, StringCommandsLeaveTheBlockAndTheValue) {
    ICPanel panel;
    AddThermometer(panel);
    panel.ctrl().setICString(kId, 0, "not a value");
    EXPECT_EQ(panel.ctrl().getICString(kId, 1), "not a value");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 25.0);
    EXPECT_EQ(ColumnTop(panel), 146);
}

// ---- Degenerate scales and sizes ------------------------------------------------------

// Ranges without extent (or the wrong way round) show the minimum: an empty
// tube, never a column computed from a division by zero.
TEST(Tempature, ScalesWithoutExtentShowAnEmptyTube) {
    for (const char* p4 :
         {"50,50,50,1", "100,0,50,1", "", "0,100,nan,1", "-inf,inf,50,1", "nan,100,50,1"}) {
        ICPanel panel;
        AddThermometer(panel, p4);
        EXPECT_EQ(ColumnTop(panel), 190) << p4;
        EXPECT_EQ(panel.Pixel(kId, 40, 100), Centre(7)) << p4;
    }
}

// A divisor of 0 (also what an unreadable one reads as) divides by nothing.
TEST(Tempature, DivisorOfZeroShowsTheValueUndivided) {
    for (const char* p4 : {"0,100,25,0", "0,100,25,x"}) {
        ICPanel panel;
        AddThermometer(panel, p4);
        EXPECT_EQ(ColumnTop(panel), 146) << p4;
    }
}

// No divisions (or fewer): no ticks and, on the tapes, no labels; the rest
// is drawn.
TEST(Tempature, NoDivisionsDrawNoTicks) {
    ICPanel panel;
    AddThermometer(panel, "0,100,25,1", "15,7,12,0,0,2,1");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.Count(kBlack, 23, 2, 29, 210), 0);
    EXPECT_EQ(ColumnTop(panel), 146);

    for (const char* n : {"0", "-4"}) {
        ICPanel tape;
        std::string p3 = std::string("15,7,12,0,") + n + ",0,0";
        tape.Add("DigitalMeter", kId, "10,10,80,220", "0,0,0,0", p3.c_str(), "0,100,40,1");
        ICPanel::Picture t = tape.Grab(kId);
        EXPECT_EQ(t.Count(kBlack), 0) << n;
        EXPECT_EQ(tape.Pixel(kId, 71, 110), PaletteColor(12)) << n;
        EXPECT_EQ(tape.Pixel(kId, 40, 110), Centre(7)) << n;
    }
}

// A tape whose range has no extent keeps its minimum in the middle.
TEST(DigitalMeter, TapeWithoutExtentKeepsTheMinimumInTheMiddle) {
    ICPanel panel;
    AddVerticalTape(panel, "30,30,40,1");
    // J = 0, C = 100: the major tick of j = 5 on the middle row.
    EXPECT_EQ(panel.Pixel(kId, 19, 110), kBlack);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 40.0);
    // An infinite range does the same; its labels are not numbers but are
    // drawn at the usual places.
    panel.Close();
    ICPanel infinite;
    AddVerticalTape(infinite, "-inf,inf,40,1");
    EXPECT_EQ(infinite.Pixel(kId, 19, 110), kBlack);
    EXPECT_EQ(infinite.Pixel(kId, 14, 120), kBlack);
}

// Division counts in the billions draw in bounded time: beyond
// kMaxTempatureDivisions they draw as that many.
TEST(Tempature, HugeDivisionCountsStayBounded) {
    const auto start = std::chrono::steady_clock::now();
    ICPanel panel;
    AddThermometer(panel, "0,100,25,1", "15,7,12,0,2147483647,2,1");
    EXPECT_EQ(panel.Pixel(kId, 26, 100), kBlack);  // ticks on every row
    ICPanel tape;
    tape.Add("DigitalMeter", kId, "10,10,80,220", "0,0,0,0", "15,7,12,0,2147483647,0,0",
             "0,100,40,1");
    EXPECT_EQ(tape.Pixel(kId, 14, 100), kBlack);
    tape.ctrl().setICValue(kId, 0, 41);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST(Tempature, AbsurdMarginsGiveABoundedWindow) {
    ICPanel panel;
    panel.Add("Tempature", kId, "10,10,2000000000,150", "10,10,10,10", "15,7,12,0,10,2,3",
              "0,100,25,1");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, kMaxTempatureSide);
    EXPECT_EQ(rc.bottom - rc.top, 150);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 25.0);
    panel.Add("Tempature", 24, "10,10,60,2000000000", "30,10,10,10", "15,7,12,0,10,2,1",
              "0,100,25,1");
    rc = panel.Rect(24);
    EXPECT_EQ(rc.right - rc.left, 60);
    EXPECT_EQ(rc.bottom - rc.top, kMaxTempatureSide);

    // Margins larger than the window: negative inner sizes, a window of the
    // script's size still, and a paint that completes.
    panel.Add("Tempature", 22, "300,10,60,200", "2147483647,-2147483647,100,100",
              "15,7,12,0,10,2,1", "0,100,25,1");
    panel.Add("DigitalMeter", 23, "300,10,-50,-50", "0,0,0,0", "15,7,12,0,10,2,0", "0,100,25,1");
    rc = panel.Rect(23);
    EXPECT_EQ(rc.right - rc.left, 0);
    EXPECT_EQ(rc.bottom - rc.top, 0);
    panel.ctrl().setICValue(22, 0, 50);
    EXPECT_EQ(panel.ctrl().getICValue(22, 0), 50.0);
}

}  // namespace
