// The Font label through a control: the shaded background of each
// direction, the text placed by direction and alignment (found as the
// pixels where a label differs from the same label without text), styles,
// sizes and shades, bounded texts, and a label that scripts can neither
// change nor read.
#include <algorithm>
#include <string>
#include <vector>

#include "container/command_block.h"
#include "draw/palette.h"
#include "ic_panel.h"
#include "ics/ic_font.h"

using namespace win;

namespace {

constexpr int kLabel = 61;
constexpr int kBlank = 62;

// Where a label's text is: the box of the pixels in which it differs from a
// label with the same parameters and no text.
struct Ink {
    int left = 0, top = 0, right = -1, bottom = -1;  // right and bottom inclusive
    int count = 0;
    int CentreX2() const { return left + right; }  // twice the centre, to stay exact
    int CentreY2() const { return top + bottom; }
};

Ink InkOf(const ICPanel::Picture& label, const ICPanel::Picture& blank) {
    Ink ink;
    ink.left = label.width;
    ink.top = label.height;
    for (int y = 0; y < label.height; ++y)
        for (int x = 0; x < label.width; ++x) {
            if (label.at(x, y) == blank.at(x, y)) continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

// Adds the label and its blank twin (same size, 100 pixels lower) and reads
// the ink.
Ink AddLabel(ICPanel& panel, const char* p2, const char* text, const char* p4, int w = 160,
             int h = 48, ICPanel::Picture* picture = nullptr) {
    const std::string size = std::to_string(w) + "," + std::to_string(h);
    panel.Add("Font", kLabel, ("10,10," + size).c_str(), p2, text, p4);
    panel.Add("Font", kBlank, ("10,240," + size).c_str(), p2, "", p4);
    ICPanel::Picture label = panel.Grab(kLabel);
    if (picture) *picture = label;
    return InkOf(label, panel.Grab(kBlank));
}

// ---- Placement by direction and alignment -------------------------------------

struct PlaceCase {
    const char* p2;
    const char* p4;
    int w, h;
    // The ink's box must lie within these bounds, and its start (or end)
    // within two pixels of where the label begins (or ends).
    int minLeft, minTop, maxRight, maxBottom;
    enum Edge { kLeft, kRight, kTop, kBottom, kCentreX, kCentreY } edge;
    int at;  // the edge's expected position (twice the centre for kCentre*)
};

class FontPlacement : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FontPlacement, TextSitsWhereDirectionAndAlignmentPutIt) {
    const PlaceCase& c = GetParam();
    ICPanel panel;
    const Ink ink = AddLabel(panel, c.p2, "Voltage", c.p4, c.w, c.h);
    ASSERT_GT(ink.count, 0);
    EXPECT_GE(ink.left, c.minLeft);
    EXPECT_GE(ink.top, c.minTop);
    EXPECT_LE(ink.right, c.maxRight);
    EXPECT_LE(ink.bottom, c.maxBottom);
    const int seen[] = {ink.left, ink.right, ink.top, ink.bottom, ink.CentreX2(), ink.CentreY2()};
    EXPECT_NEAR(seen[c.edge], c.at, 2)
        << "ink " << ink.left << "," << ink.top << " .. " << ink.right << "," << ink.bottom;
}

// 12 points: t = trunc(12 * 5 / 7) = 8. Lying text has its cell's top at
// h / 2 - t = 16; a turned cell is about 2t wide, its top edge at w / 2 - t - 1
// = 15 (upward, on its left) or w / 2 + t + 1 = 33 (downward, on its right).
INSTANTIATE_TEST_SUITE_P(
    Directions, FontPlacement,
    ::testing::Values(
        // Lying: starts 6 in from the left, is centred, or ends 6 in from the right.
        PlaceCase{"12,0,0", "0,7,0,1", 160, 48, 6, 16, 154, 33, PlaceCase::kLeft, 6},
        PlaceCase{"12,1,0", "0,7,0,1", 160, 48, 6, 16, 154, 33, PlaceCase::kCentreX, 160},
        PlaceCase{"12,2,0", "0,7,0,1", 160, 48, 6, 16, 154, 33, PlaceCase::kRight, 153},
        // Reading upward: starts 6 above the bottom, centred, or ends 6 below the top.
        PlaceCase{"12,0,0", "1,7,0,1", 48, 160, 15, 6, 33, 154, PlaceCase::kBottom, 153},
        PlaceCase{"12,1,0", "1,7,0,1", 48, 160, 15, 6, 33, 154, PlaceCase::kCentreY, 160},
        PlaceCase{"12,2,0", "1,7,0,1", 48, 160, 15, 5, 33, 154, PlaceCase::kTop, 6},
        // Reading downward: starts 6 below the top, centred, or ends 6 above the bottom.
        PlaceCase{"12,0,0", "2,7,0,1", 48, 160, 15, 4, 33, 154, PlaceCase::kTop, 6},
        PlaceCase{"12,1,0", "2,7,0,1", 48, 160, 15, 4, 33, 154, PlaceCase::kCentreY, 160},
        PlaceCase{"12,2,0", "2,7,0,1", 48, 160, 15, 4, 33, 155, PlaceCase::kBottom, 153},
        // 24 points: t = 17, the cell's top at 40 - 17 = 23, about twice as tall.
        PlaceCase{"24,1,0", "0,7,0,1", 160, 80, 6, 23, 154, 63, PlaceCase::kCentreX, 160}));

TEST(Font, TurnedLabelsReadInOppositeDirections) {
    // The same text turned upward and downward: the second is the first
    // turned half a turn (up to a pixel of rounding), never the same picture.
    ICPanel panel;
    ICPanel::Picture up, down;
    const Ink a = AddLabel(panel, "12,1,0", "Volts", "1,15,0,0", 48, 160, &up);
    const Ink b = AddLabel(panel, "12,1,0", "Volts", "2,15,0,0", 48, 160, &down);
    ASSERT_GT(a.count, 0);
    EXPECT_EQ(a.bottom - a.top, b.bottom - b.top);
    EXPECT_NEAR(a.right - a.left, b.right - b.left, 1);
    // Upward the first letter is at the bottom: its dark pixels lie low; downward at the top.
    int upLow = 0, downLow = 0;
    for (int y = 80; y < 160; ++y)
        for (int x = 0; x < 48; ++x) {
            upLow += up.at(x, y) != PaletteColor(15);
            downLow += down.at(x, y) != PaletteColor(15);
        }
    EXPECT_NE(upLow, downLow);
}

TEST(Font, OtherAlignmentsDrawTheBackgroundOnly) {
    ICPanel panel;
    for (const char* p2 : {"12,3,0", "12,-1,0", "12,2147483647,0"}) {
        ICPanel::Picture label;
        const Ink ink = AddLabel(panel, p2, "Voltage", "0,7,0,1", 160, 48, &label);
        EXPECT_EQ(ink.count, 0) << p2;
        EXPECT_EQ(label.at(2, 0), DarkenColor(7, 50)) << p2;
    }
}

TEST(Font, OtherDirectionsDrawNothing) {
    for (const char* p4 : {"3,1193046,12,1", "-1,1193046,12,1"}) {
        ICPanel panel;
        panel.Add("Font", kLabel, "10,10,160,48", "12,1,0", "Voltage", p4);
        ASSERT_NE(panel.IC(kLabel), nullptr);
        const ICPanel::Picture pic = panel.Grab(kLabel);
        // Neither the shaded 0x123456 nor the red text is anywhere.
        const COLORREF base = 0x123456;
        for (COLORREF c : {base, LightenColor(base, 50), DarkenColor(base, 50), PaletteColor(12)})
            EXPECT_EQ(pic.Count(c), 0) << p4;
        // What shows is what lay there before: the container's background.
        EXPECT_EQ(pic.at(80, 24), pic.at(0, 0)) << p4;
    }
}

// ---- Background shading -------------------------------------------------------------

struct ShadeCase {
    const char* p4;  // direction, background, text colour, shade
    int amount;      // (shade * 50) & 0xFF
};

class FontShading : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(FontShading, EdgesDarkerMiddleLighterByTheShadeAmount) {
    const ShadeCase& c = GetParam();
    ICPanel panel;
    ICPanel::Picture pic;
    AddLabel(panel, "12,1,0", "", c.p4, 160, 48, &pic);
    const int base = c.p4[2] == '7' ? 7 : 0x408060;
    const COLORREF light = LightenColor(base, c.amount), dark = DarkenColor(base, c.amount);
    if (c.p4[0] == '0') {
        // Lying: dark at the top and bottom rows, light from the middle row on.
        EXPECT_EQ(pic.at(3, 0), dark);
        EXPECT_EQ(pic.at(3, 24), light);
        // The lower half mirrors the upper one about the middle row.
        for (int y = 1; y < 24; ++y) EXPECT_EQ(pic.at(3, y), pic.at(150, 48 - y)) << y;
    } else {
        // Turned: dark at the left and right columns, light from the middle column on.
        EXPECT_EQ(pic.at(0, 3), dark);
        EXPECT_EQ(pic.at(80, 3), light);
        for (int x = 1; x < 80; ++x) EXPECT_EQ(pic.at(x, 3), pic.at(160 - x, 40)) << x;
    }
    if (c.amount == 0) {
        EXPECT_EQ(pic.Count(PaletteColor(base)), 160 * 48);
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, FontShading,
                         ::testing::Values(ShadeCase{"0,7,0,1", 50}, ShadeCase{"0,7,0,0", 0},
                                           ShadeCase{"0,4227168,0,6", 44},  // 300 & 0xFF
                                           ShadeCase{"0,4227168,0,-1", 206},
                                           ShadeCase{"0,4227168,0,2147483647", 206},
                                           ShadeCase{"1,7,0,2", 100},
                                           ShadeCase{"2,4227168,0,3", 150},
                                           ShadeCase{"2,4227168,0,0", 0}));

TEST(Font, RedTextReadingDownwardOnWhite) {
    // Base 15: lightening would overflow every channel, so the middle stays
    // white; the edges are 255 - 100 = 155 per channel.
    ICPanel panel;
    ICPanel::Picture pic;
    const Ink ink = AddLabel(panel, "12,0,0", "Voltage", "2,15,12,2", 48, 160, &pic);
    EXPECT_EQ(pic.at(0, 150), RGB(155, 155, 155));
    EXPECT_EQ(pic.at(24, 150), RGB(255, 255, 255));
    ASSERT_GT(ink.count, 0);
    // The text's darkest pixel is red.
    int reddest = 0;
    for (int y = ink.top; y <= ink.bottom; ++y)
        for (int x = ink.left; x <= ink.right; ++x)
            if (pic.at(x, y) == PaletteColor(12)) ++reddest;
    EXPECT_GT(reddest, 0);
}

TEST(Font, OddSizesEndInTheEdgeColour) {
    // The two halves of an odd height (width) leave one row (column); it
    // takes the edge colour instead of what lay there before.
    ICPanel panel;
    ICPanel::Picture lying, standing;
    AddLabel(panel, "12,1,0", "", "0,7,0,1", 160, 47, &lying);
    EXPECT_EQ(lying.at(5, 46), DarkenColor(7, 50));
    EXPECT_EQ(lying.at(5, 0), DarkenColor(7, 50));
    AddLabel(panel, "12,1,0", "", "1,7,0,1", 47, 160, &standing);
    EXPECT_EQ(standing.at(46, 5), DarkenColor(7, 50));
}

// ---- Styles, sizes, texts --------------------------------------------------------------

TEST(Font, EachStyleHasItsOwnLookAndOthersArePlain) {
    ICPanel panel;
    std::vector<ICPanel::Picture> pics(6);
    std::vector<Ink> inks;
    for (int style = 0; style <= 5; ++style) {
        const std::string p2 = "14,0,";
        inks.push_back(AddLabel(panel, (p2 + std::to_string(style)).c_str(), "Voltage", "0,15,0,0",
                                200, 48, &pics[style]));
    }
    for (int a = 0; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b) EXPECT_NE(pics[a].pixels, pics[b].pixels) << a << b;
    EXPECT_EQ(pics[5].pixels, pics[0].pixels);  // style 5 is plain
    EXPECT_GT(inks[1].count, inks[0].count);    // bold has more ink
    // Underline and strike-out draw a line as wide as the text.
    auto longestRun = [](const ICPanel::Picture& p, int y) {
        int best = 0, run = 0;
        for (int x = 0; x < p.width; ++x) {
            run = p.at(x, y) == PaletteColor(0) ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    };
    const int width = inks[0].right - inks[0].left;
    int underline = 0, strike = 0, plain = 0;
    for (int y = 0; y < 48; ++y) {
        underline = std::max(underline, longestRun(pics[3], y));
        strike = std::max(strike, longestRun(pics[4], y));
        plain = std::max(plain, longestRun(pics[0], y));
    }
    EXPECT_GT(underline, width * 9 / 10);
    EXPECT_GT(strike, width * 9 / 10);
    EXPECT_LT(plain, width / 2);
}

TEST(Font, TextIsTakenWholeCommasIncluded) {
    ICPanel panel;
    const Ink both = AddLabel(panel, "12,0,0", "Volts, DC", "0,15,0,0", 200, 48);
    const Ink first = AddLabel(panel, "12,0,0", "Volts", "0,15,0,0", 200, 48);
    EXPECT_GT(both.right, first.right + 10);
    EXPECT_EQ(both.left, first.left);
}

TEST(Font, TextsAreCutAt255Characters) {
    // Right-aligned, the label shows its end: a text of 255 characters and
    // the same text with more behind it look the same.
    ICPanel panel;
    const std::string kept(255, 'x');
    ICPanel::Picture longer, exact;
    AddLabel(panel, "12,2,0", (kept + "WWWW").c_str(), "0,15,0,0", 200, 48, &longer);
    AddLabel(panel, "12,2,0", kept.c_str(), "0,15,0,0", 200, 48, &exact);
    EXPECT_EQ(longer.pixels, exact.pixels);
    // The label keeps at most 255 characters also when it is given more.
    CICFont* label = new CICFont;
    const std::string huge(5000, 'y');
    label->CreateIC("10,10,10,10,50,20", "12,0,0", huge.c_str(), "0,7,0,1", panel.container(), 99);
    EXPECT_EQ(std::string(label->m_text), huge.substr(0, 255));
    label->CreateIC("10,10,10,10,50,20", "12,0,0", nullptr, "0,7,0,1", panel.container(), 98);
    EXPECT_STREQ(label->m_text, "");
    DestroyWindow(label->m_hWnd);  // the label goes with its window
}

TEST(Font, MissingFieldsReadAsOne) {
    // p2 and p4 empty: 1 point, centred, bold; reading upward on navy, black
    // text, shade 1; the text is the caller's p3.
    ICPanel panel;
    panel.Add("Font", kLabel, "10,10,48,160", "", "Volts");
    const ICPanel::Picture pic = panel.Grab(kLabel);
    EXPECT_EQ(pic.at(0, 3), DarkenColor(1, 50));
    EXPECT_EQ(pic.at(24, 3), LightenColor(1, 50));
}

struct ExtremeCase {
    const char* p1;
    const char* p2;
    const char* p4;
    int width, height;
};

class FontExtremes : public ::testing::TestWithParam<ExtremeCase> {};

TEST_P(FontExtremes, OutOfRangeParametersPaintABoundedLabel) {
    const ExtremeCase& c = GetParam();
    ICPanel panel;
    panel.Add("Font", kLabel, c.p1, c.p2, "Voltage", c.p4);
    ASSERT_NE(panel.IC(kLabel), nullptr);
    RECT rc = panel.Rect(kLabel);
    EXPECT_EQ(rc.right - rc.left, c.width);
    EXPECT_EQ(rc.bottom - rc.top, c.height);
    SendDlgItemMessage(panel.container(), kLabel, WM_COMMAND, ICCMD_REFRESH, ICCMD_REFRESH);
    panel.display().Pump();
}

INSTANTIATE_TEST_SUITE_P(
    Extremes, FontExtremes,
    ::testing::Values(ExtremeCase{"0,0,0,0", "12,1,0", "0,7,0,1", 0, 0},
                      ExtremeCase{"0,0,1,1", "12,1,0", "1,7,0,1", 1, 1},
                      ExtremeCase{"0,0,-5,30", "12,1,0", "0,7,0,1", 0, 30},
                      ExtremeCase{"0,0,2147483647,2147483647", "12,1,0", "2,7,0,1", kMaxFontSide,
                                  kMaxFontSide},
                      ExtremeCase{"2147483647,-2147483647,50,20", "12,1,0", "0,7,0,1", 50, 20},
                      ExtremeCase{"0,0,160,48", "2147483647,1,0", "0,7,0,1", 160, 48},
                      ExtremeCase{"0,0,160,48", "-2147483647,2,0", "1,7,0,1", 160, 48},
                      ExtremeCase{"0,0,160,48", "-2147483647,0,0", "2,7,0,1", 160, 48},
                      ExtremeCase{"0,0,160,48", "0,1,0", "0,7,0,1", 160, 48}));

// ---- Commands and mouse -------------------------------------------------------------

TEST(Font, ScriptsCanNeitherChangeNorReadTheText) {
    ICPanel panel;
    panel.Add("Font", kLabel, "10,10,160,48", "12,1,1", "Voltage", "0,7,0,1");
    const ICPanel::Picture before = panel.Grab(kLabel);
    panel.ctrl().setICString(kLabel, 0, "Current");
    panel.display().Pump();
    EXPECT_EQ(panel.Grab(kLabel).pixels, before.pixels);
    // The getter reads back what is left in the block, not the label.
    EXPECT_EQ(panel.ctrl().getICString(kLabel, 0), "Current");
    EXPECT_EQ(panel.ctrl().getICValue(kLabel, 1), 1.0);
}

TEST(Font, RefreshRepaintsTheLabel) {
    ICPanel panel;
    panel.Add("Font", kLabel, "10,10,160,48", "12,1,1", "Voltage", "0,7,0,1");
    const ICPanel::Picture before = panel.Grab(kLabel);
    HDC dc = GetDC(panel.IC(kLabel));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 160, 48};
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    ReleaseDC(panel.IC(kLabel), dc);
    panel.display().Pump();
    SendDlgItemMessage(panel.container(), kLabel, WM_COMMAND, ICCMD_REFRESH, 1);  // not a refresh
    panel.display().Pump();
    EXPECT_EQ(panel.Pixel(kLabel, 80, 24), COLORREF{0xFF0000});
    SendDlgItemMessage(panel.container(), kLabel, WM_COMMAND, ICCMD_REFRESH, ICCMD_REFRESH);
    panel.display().Pump();
    EXPECT_EQ(panel.Grab(kLabel).pixels, before.pixels);
    RECT rc = panel.Rect(kLabel);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 10);
}

TEST(Font, RightButtonOpensTheAboutBoxAndLeftDoesNothing) {
    ICPanel panel;
    panel.Add("Font", kLabel, "10,10,160,48", "12,1,1", "Voltage", "0,7,0,1", "cmd");
    const ICPanel::Picture before = panel.Grab(kLabel);
    panel.Click(kLabel, 80, 24);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
    EXPECT_EQ(panel.Grab(kLabel).pixels, before.pixels);
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kLabel, 80, 24);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
}

}  // namespace
