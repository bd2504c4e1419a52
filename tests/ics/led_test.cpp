// The LED and Progress ICs through a control: digits lit per cell in both
// alignments, the progress bar and wedges, values kept exactly, the window
// put back where it was created.
#include <cmath>
#include <string>

#include "ic_panel.h"

using namespace win;

namespace {

// A 6-digit LED of 204 x 64 has cells of exactly 2 x 2 pixels per unit: cell
// i starts at x = 30 i + 14, all cells at y = 14.
constexpr int kLedId = 21;
constexpr COLORREF kLit = 0x00FF00;  // palette 10
constexpr COLORREF kDim = 0x323232;  // LightenColor(0, 50)

// Probe points of the seven segments and the decimal point, in pixels from
// the cell's corner (units of 2 pixels): top, upper left, lower left,
// middle, bottom, upper right, lower right, point.
constexpr int kProbes[8][2] = {{11, 2},  {2, 9},  {2, 23},  {11, 16},
                               {11, 30}, {20, 9}, {21, 20}, {20, 25}};

// Which character a cell shows: ' ' for a dim cell, '?' for anything else.
char ReadCell(ICPanel& panel, int id, int cellX, int cellY) {
    unsigned lit = 0;
    for (int s = 0; s < 8; ++s) {
        COLORREF c = panel.Pixel(id, cellX + kProbes[s][0], cellY + kProbes[s][1]);
        if (c == kLit) {
            lit |= 1u << s;
        } else if (c != kDim) {
            return '?';
        }
    }
    // Inside the lower right segment the point is lit with it.
    if (lit & (1u << 6)) lit &= ~(1u << 7);
    struct Shape {
        unsigned bits;
        char ch;
    };
    constexpr unsigned T = 1, UL = 2, LL = 4, M = 8, B = 16, UR = 32, LR = 64, P = 128;
    const Shape shapes[] = {
        {0, ' '},
        {T | UL | LL | B | UR | LR, '0'},
        {UR | LR, '1'},
        {T | LL | M | B | UR, '2'},
        {T | M | B | UR | LR, '3'},
        {UL | M | UR | LR, '4'},
        {T | UL | M | B | LR, '5'},
        {T | UL | LL | M | B | LR, '6'},
        {T | UR | LR, '7'},
        {T | UL | LL | M | B | UR | LR, '8'},
        {T | UL | M | B | UR | LR, '9'},
        {P, '.'},
        {M, '-'},
    };
    for (const Shape& s : shapes)
        if (s.bits == lit) return s.ch;
    return '?';
}

std::string ReadLed(ICPanel& panel, int id, int digits) {
    std::string shown;
    for (int i = 0; i < digits; ++i) shown += ReadCell(panel, id, 30 * i + 14, 14);
    return shown;
}

struct LedCase {
    const char* key;
    const char* p2;
    double value;
    const char* shown;
};

class LedDigits : public ::testing::TestWithParam<LedCase> {};

TEST_P(LedDigits, LightsTheCellsOfTheFormattedValue) {
    const LedCase& c = GetParam();
    ICPanel panel;
    panel.Add(c.key, kLedId, "10,10,204,64", c.p2, "0");
    panel.ctrl().setICValue(kLedId, 0, c.value);
    EXPECT_EQ(ReadLed(panel, kLedId, 6), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Values, LedDigits,
                         ::testing::Values(LedCase{"LED", "0,10,6,1", 3.5, "   3.5"},
                                           LedCase{"LED", "0,10,6,0", 3.5, "3.5   "},
                                           LedCase{"LED", "0,10,6,1", -2, "    -2"},
                                           LedCase{"LED", "0,10,6,0", 0, "0     "},
                                           LedCase{"LED", "0,10,6,1", 123456789.25, "123456"},
                                           LedCase{"LED", "0,10,6,0", 123456789.25, "123456"},
                                           LedCase{"LED", "0,10,6,2", 3.5, "      "},
                                           // A Progress of mode 0 is a right-aligned digit display.
                                           LedCase{"Progress", "0,0,10,6", 42.5, "  42.5"}));

TEST(Led, FourDigitsShowTheFirstFourCharacters) {
    // 144 / (15 * 4 + 12) = 2: the same 2 x 2 pixel units.
    ICPanel panel;
    for (int align : {0, 1}) {
        const int id = 30 + align;
        std::string p2 = "0,10,4," + std::to_string(align);
        panel.Add("LED", id, align ? "10,100,144,64" : "10,10,144,64", p2.c_str(), "1234567.25");
        std::string shown;
        for (int i = 0; i < 4; ++i) shown += ReadCell(panel, id, 30 * i + 14, 14);
        EXPECT_EQ(shown, "1234") << "alignment " << align;
    }
}

TEST(Led, DisplayBoxHasTheRaisedDoubleFrame) {
    ICPanel panel;
    panel.Add("LED", kLedId, "10,10,204,64", "0,10,6,1", "1");
    EXPECT_EQ(panel.Pixel(kLedId, 0, 0), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kLedId, 1, 1), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kLedId, 203, 30), PaletteColor(8));
    EXPECT_EQ(panel.Pixel(kLedId, 202, 30), PaletteColor(8));
    // The display area inside the frame, 4 units in: black (colour1 0).
    EXPECT_EQ(panel.Pixel(kLedId, 9, 9), PaletteColor(0));
    EXPECT_EQ(panel.Pixel(kLedId, 7, 7), PaletteColor(7));
}

TEST(Led, GetValueReturnsExactlyWhatWasSet) {
    ICPanel panel;
    panel.Add("LED", kLedId, "10,10,204,64", "0,10,6,1", "7.25");
    EXPECT_EQ(panel.ctrl().getICValue(kLedId, 0), 7.25);
    for (double v : {250.0, -3.125, 1e300, 0.1}) {
        panel.ctrl().setICValue(kLedId, 3, v);  // any channel
        EXPECT_EQ(panel.ctrl().getICValue(kLedId, 0), v);
    }
    panel.ctrl().setICValue(kLedId, 0, std::nan(""));
    EXPECT_TRUE(std::isnan(panel.ctrl().getICValue(kLedId, 0)));
    EXPECT_EQ(ReadLed(panel, kLedId, 6), "      ");  // "nan" has no segment characters
}

TEST(Led, MissingValueReadsAsOne) {
    ICPanel panel;
    panel.Add("LED", kLedId, "10,10,204,64", "0,10,6,1");
    EXPECT_EQ(panel.ctrl().getICValue(kLedId, 0), 1.0);
    EXPECT_EQ(ReadLed(panel, kLedId, 6), "     1");
}

TEST(Progress, BarCoversThePercentageOfTheTrack) {
    ICPanel panel;
    // Mode 1, bar red, text black, track white; track 200 wide from x 6.
    panel.Add("Progress", 40, "10,10,212,40", "1,12,0,15", "42.9");
    // pct(200) = trunc(85.8) = 85: a FillBox of width 85 paints x 6..89.
    EXPECT_EQ(panel.Pixel(40, 6, 7), PaletteColor(12));
    EXPECT_EQ(panel.Pixel(40, 89, 7), PaletteColor(12));
    EXPECT_EQ(panel.Pixel(40, 90, 7), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(40, 204, 7), PaletteColor(15));
    // The frame: raised outside, face, sunken inside.
    EXPECT_EQ(panel.Pixel(40, 0, 0), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(40, 3, 3), PaletteColor(7));
    EXPECT_EQ(panel.Pixel(40, 5, 5), PaletteColor(8));
    // Some of the text "42%" in black in the middle.
    ICPanel::Picture pic = panel.Grab(40);
    EXPECT_GT(pic.Count(PaletteColor(0), 80, 8, 132, 32), 10);
}

TEST(Progress, ValuesOutsideTheTrackAreClippedByTheWindow) {
    ICPanel panel;
    panel.Add("Progress", 40, "10,10,212,40", "1,12,0,15", "250");
    EXPECT_EQ(panel.Pixel(40, 204, 7), PaletteColor(12));
    panel.ctrl().setICValue(40, 0, -50);
    EXPECT_EQ(panel.Pixel(40, 6, 7), PaletteColor(15));
    panel.ctrl().setICValue(40, 0, 1e300);
    EXPECT_EQ(panel.Pixel(40, 100, 7), PaletteColor(12));
    EXPECT_EQ(panel.ctrl().getICValue(40, 0), 1e300);
}

struct WedgeCase {
    const char* p1;
    bool wedge;
};

class ProgressWedge : public ::testing::TestWithParam<std::tuple<int, WedgeCase>> {};

// Colour1 red for the empty wedge; colour2 (text and filled wedge) is the
// background blue, so anything not blue inside the frame is wedge.
TEST_P(ProgressWedge, NoWedgeInAWindowTooSmallForIt) {
    const int mode = std::get<0>(GetParam());
    const WedgeCase& c = std::get<1>(GetParam());
    ICPanel panel;
    std::string p2 = std::to_string(mode) + ",12,9,9";
    panel.Add("Progress", 41, c.p1, p2.c_str(), "60");
    ICPanel::Picture pic = panel.Grab(41);
    const int inside = (pic.width - 4) * (pic.height - 4);
    const int blue = pic.Count(PaletteColor(9), 2, 2, pic.width - 2, pic.height - 2);
    if (c.wedge) {
        EXPECT_LT(blue, inside);
    } else {
        EXPECT_EQ(blue, inside);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgressWedge,
                         ::testing::Values(std::tuple{2, WedgeCase{"10,10,15,60", false}},
                                           std::tuple{2, WedgeCase{"10,10,10,60", false}},
                                           std::tuple{2, WedgeCase{"10,10,60,60", true}},
                                           std::tuple{3, WedgeCase{"10,10,60,15", false}},
                                           std::tuple{3, WedgeCase{"10,10,60,5", false}},
                                           std::tuple{3, WedgeCase{"10,10,60,60", true}}));

TEST(Progress, WedgesFillWithTheValue) {
    ICPanel panel;
    // Mode 2 on 115 x 60: the filled wedge reaches x = pct(100) + 5.
    panel.Add("Progress", 42, "10,10,115,60", "2,9,12,15", "50");
    // Inside the filled part near the base: a shade of red; beyond it the
    // empty wedge in shades of blue.
    // (Columns 40 and 41 are a segment gap in the background colour.)
    COLORREF filled = panel.Pixel(42, 37, 48);
    COLORREF empty = panel.Pixel(42, 93, 48);
    EXPECT_GT(GetRValue(filled), 2 * GetBValue(filled));
    EXPECT_GT(GetBValue(empty), 2 * GetRValue(empty));
    EXPECT_EQ(panel.Pixel(42, 40, 48), PaletteColor(15));
    // Mode 3 on 60 x 115: filled from the bottom up to H - 10 - 50.
    panel.Add("Progress", 43, "200,10,60,115", "3,9,12,15", "50");
    filled = panel.Pixel(43, 8, 90);
    empty = panel.Pixel(43, 8, 30);
    EXPECT_GT(GetRValue(filled), 2 * GetBValue(filled));
    EXPECT_GT(GetBValue(empty), 2 * GetRValue(empty));
}

TEST(Led, UnknownModeShowsTheBackgroundOnly) {
    ICPanel panel;
    panel.Add("Progress", 44, "10,10,60,40", "7,12,9,9", "50");
    ICPanel::Picture pic = panel.Grab(44);
    const COLORREF bg = pic.at(0, 0);
    EXPECT_EQ(pic.Count(bg), pic.width * pic.height);
}

TEST(Led, EveryPaintPutsTheWindowBackAtItsCreationRectangle) {
    ICPanel panel;
    panel.Add("LED", kLedId, "10,10,204,64", "0,10,6,1", "1");
    MoveWindow(panel.IC(kLedId), 100, 150, 50, 20, TRUE);
    RECT moved = panel.Rect(kLedId);
    EXPECT_EQ(moved.left, 100);
    panel.ctrl().setICValue(kLedId, 0, 2);
    RECT rc = panel.Rect(kLedId);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 10);
    EXPECT_EQ(rc.right, 214);
    EXPECT_EQ(rc.bottom, 74);
}

TEST(Led, HugeDigitCountsStayBounded) {
    ICPanel panel;
    // Two billion cells read as the largest drawn count; the paint ends.
    panel.Add("LED", 45, "10,10,300,40", "0,10,2000000000,1", "5");
    panel.ctrl().setICValue(45, 0, 6);
    EXPECT_EQ(panel.ctrl().getICValue(45, 0), 6.0);
    panel.Add("LED", 46, "10,60,300,40", "0,10,-5,1", "5");
    EXPECT_EQ(panel.ctrl().getICValue(46, 0), 5.0);
}

}  // namespace
