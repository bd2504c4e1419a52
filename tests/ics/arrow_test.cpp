// The Arrow IC through a control: the bar and heads of both orientations
// pixel for pixel, head flags that move the bar's ends, the window's place
// and size, out-of-range parameters, and the refresh that is its only
// command.
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "container/command_block.h"
#include "draw/palette.h"
#include "ic_panel.h"
#include "ics/ic_arrow.h"

using namespace win;

namespace {

constexpr int kId = 31;
const COLORREF kRed = PaletteColor(12);

using Runs = std::vector<std::pair<int, int>>;  // first and last pixel of each run

// The runs of colour c along row y (or column x when vertical).
Runs RunsOf(const ICPanel::Picture& pic, COLORREF c, int line, bool vertical) {
    Runs runs;
    const int n = vertical ? pic.height : pic.width;
    int start = -1;
    for (int i = 0; i <= n; ++i) {
        const bool on = i < n && (vertical ? pic.at(line, i) : pic.at(i, line)) == c;
        if (on && start < 0) start = i;
        if (!on && start >= 0) {
            runs.emplace_back(start, i - 1);
            start = -1;
        }
    }
    return runs;
}

// Every pixel is either the arrow's colour or the button face.
void ExpectOnlyArrowAndFace(const ICPanel::Picture& pic, COLORREF arrow) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(pic.Count(arrow) + pic.Count(face), pic.width * pic.height);
}

struct RunCase {
    int line;
    Runs runs;
};

TEST(Arrow, HorizontalDoubleArrowPixelForPixel) {
    ICPanel panel;
    panel.Add("Arrow", kId, "10,10,100,20", "12,1,1,0");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 10);
    EXPECT_EQ(rc.right, 110);
    EXPECT_EQ(rc.bottom, 30);
    ICPanel::Picture pic = panel.Grab(kId);
    ExpectOnlyArrowAndFace(pic, kRed);
    // a = 10, q = 5: the bar covers columns 10..88 of rows 6..14; the left
    // head's apex (0, 10) stays unpainted, the right head's (95, 10) is
    // painted; the bases are the columns 10 and 85.
    const RunCase rows[] = {
        {0, {{10, 10}, {85, 85}}},  // the base corners
        {1, {{10, 10}, {86, 86}}},
        {5, {{6, 10}, {86, 90}}},  // just above the bar
        {6, {{5, 91}}},            // the bar joins the heads
        {10, {{1, 95}}},           // the axis
        {14, {{5, 91}}},
        {15, {{6, 10}, {86, 90}}},   // just below the bar
        {19, {{10, 10}, {86, 86}}},  // the last row; the base corners are row 20
    };
    for (const RunCase& r : rows)
        EXPECT_EQ(RunsOf(pic, kRed, r.line, false), r.runs) << "row " << r.line;
}

TEST(Arrow, VerticalDoubleArrowPixelForPixel) {
    ICPanel panel;
    panel.Add("Arrow", kId, "10,10,100,20", "12,1,1,1");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, 20);
    EXPECT_EQ(rc.bottom - rc.top, 100);
    ICPanel::Picture pic = panel.Grab(kId);
    ExpectOnlyArrowAndFace(pic, kRed);
    // The bar covers columns 6..14 of rows 10..93; the up head's apex (10, 0)
    // stays unpainted, the down head's (10, 99) is painted.
    const RunCase columns[] = {
        {0, {{10, 10}, {89, 89}}},  // the base corners
        {5, {{6, 10}, {90, 94}}},  {6, {{5, 95}}},
        {10, {{1, 99}}},           {14, {{5, 95}}},
        {15, {{6, 10}, {90, 94}}}, {19, {{10, 10}, {90, 90}}},
    };
    for (const RunCase& c : columns)
        EXPECT_EQ(RunsOf(pic, kRed, c.line, true), c.runs) << "column " << c.line;
}

struct FlagCase {
    const char* p2;
    Runs axis;      // along row 10
    Runs belowBar;  // along row 15, below the bar
};

class ArrowHeads : public ::testing::TestWithParam<FlagCase> {};

TEST_P(ArrowHeads, FlagsDrawHeadsAndMoveTheBarEnds) {
    const FlagCase& c = GetParam();
    ICPanel panel;
    panel.Add("Arrow", kId, "10,10,100,20", c.p2);
    ICPanel::Picture pic = panel.Grab(kId);
    ExpectOnlyArrowAndFace(pic, kRed);
    EXPECT_EQ(RunsOf(pic, kRed, 10, false), c.axis);
    EXPECT_EQ(RunsOf(pic, kRed, 15, false), c.belowBar);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, ArrowHeads,
    ::testing::Values(
        // No heads: a plain bar over the full length (FillBox leaves the last column).
        FlagCase{"12,0,0,0", {{0, 98}}, {}},
        // Only a start head: the bar runs from a to the end.
        FlagCase{"12,1,0,0", {{1, 98}}, {{6, 10}}},
        // Only an end head: the bar stops a before the end.
        FlagCase{"12,0,1,0", {{0, 95}}, {{86, 90}}},
        // Flag 2 draws no head and moves the bar's start 2a in.
        FlagCase{"12,2,0,0", {{20, 98}}, {}},
        // A flag beyond the length reverses the bar's box, which then covers
        // only the last column of the window; the same for the largest flag.
        FlagCase{"12,20,0,0", {{99, 99}}, {}}, FlagCase{"12,2147483647,0,0", {{99, 99}}, {}},
        // Both ends pushed far out to the left: nothing.
        FlagCase{"12,-2147483647,2147483647,0", {}, {}}));

TEST(Arrow, OtherOrientationsLieLikeOrientationZero) {
    ICPanel panel;
    panel.Add("Arrow", 1, "10,10,100,20", "12,1,1,0");
    panel.Add("Arrow", 2, "10,40,100,20", "12,1,1,2");
    panel.Add("Arrow", 3, "10,70,100,20", "12,1,1,-7");
    ICPanel::Picture lying = panel.Grab(1);
    for (int id : {2, 3}) {
        RECT rc = panel.Rect(id);
        EXPECT_EQ(rc.right - rc.left, 100) << id;
        EXPECT_EQ(rc.bottom - rc.top, 20) << id;
        EXPECT_EQ(panel.Grab(id).pixels, lying.pixels) << id;
    }
}

TEST(Arrow, MissingFieldsReadAsOne) {
    // Empty p2: colour 1, both heads, orientation 1 (standing).
    ICPanel panel;
    panel.Add("Arrow", kId, "10,10,60,16");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, 16);
    EXPECT_EQ(rc.bottom - rc.top, 60);
    ICPanel::Picture pic = panel.Grab(kId);
    ExpectOnlyArrowAndFace(pic, PaletteColor(1));
    // a = 8, q = 4: the axis column 8 runs from below the apex to the last row.
    EXPECT_EQ(RunsOf(pic, PaletteColor(1), 8, true), (Runs{{1, 59}}));
}

TEST(Arrow, ColourMayBeAnyColorref) {
    ICPanel panel;
    panel.Add("Arrow", kId, "10,10,100,20", "1193046,1,1,0");  // 0x123456
    EXPECT_EQ(panel.Pixel(kId, 50, 10), COLORREF{0x123456});
    EXPECT_EQ(panel.Pixel(kId, 50, 2), GetSysColor(COLOR_BTNFACE));
}

struct SizeCase {
    const char* p1;
    const char* p2;
    int width, height;
};

class ArrowSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ArrowSizes, OutOfRangeSizesGiveABoundedWindow) {
    const SizeCase& c = GetParam();
    ICPanel panel;
    panel.Add("Arrow", kId, c.p1, c.p2);
    ASSERT_NE(panel.IC(kId), nullptr);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.width);
    EXPECT_EQ(rc.bottom - rc.top, c.height);
    // The refresh paints it again without trouble.
    SendDlgItemMessage(panel.container(), kId, WM_COMMAND, ICCMD_REFRESH, ICCMD_REFRESH);
    panel.display().Pump();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, ArrowSizes,
    ::testing::Values(SizeCase{"0,0,0,0", "12,1,1,0", 0, 0}, SizeCase{"0,0,1,1", "12,1,1,0", 1, 1},
                      SizeCase{"0,0,40,2", "12,1,1,1", 2, 40},
                      SizeCase{"0,0,-50,20", "12,1,1,0", 0, 20},
                      SizeCase{"0,0,100,2147483647", "12,1,1,0", 100, kMaxArrowSide},
                      SizeCase{"0,0,2147483647,2147483647", "12,1,1,1", kMaxArrowSide,
                               kMaxArrowSide},
                      SizeCase{"2147483647,-2147483647,100,20", "12,1,1,0", 100, 20}));

TEST(Arrow, ThicknessOneIsAOnePixelBar) {
    // a = 0: the bar's box of height 0 is read as the row above it, so the bar
    // covers columns 0..28 of the only row; the start head is the single
    // pixel (0, 0), the end head's pixel lies outside at (30, 0).
    ICPanel panel;
    panel.Add("Arrow", kId, "10,10,30,1", "12,1,1,0");
    ICPanel::Picture pic = panel.Grab(kId);
    ExpectOnlyArrowAndFace(pic, kRed);
    EXPECT_EQ(RunsOf(pic, kRed, 0, false), (Runs{{0, 28}}));
}

TEST(Arrow, RefreshRepaintsAndNothingElseIsServed) {
    ICPanel panel;
    panel.Add("Arrow", kId, "10,10,100,20", "12,1,1,0");
    const ICPanel::Picture before = panel.Grab(kId);
    auto spoil = [&] {
        HDC dc = GetDC(panel.IC(kId));
        HBRUSH b = CreateSolidBrush(RGB(0, 0, 255));
        RECT all{0, 0, 100, 20};
        FillRect(dc, &all, b);
        DeleteObject(b);
        ReleaseDC(panel.IC(kId), dc);
        panel.display().Pump();
    };
    spoil();
    // wParam 9999 with lParam 1 is not a refresh.
    SendDlgItemMessage(panel.container(), kId, WM_COMMAND, ICCMD_REFRESH, 1);
    panel.display().Pump();
    EXPECT_EQ(panel.Pixel(kId, 50, 10), COLORREF{0xFF0000});
    SendDlgItemMessage(panel.container(), kId, WM_COMMAND, ICCMD_REFRESH, ICCMD_REFRESH);
    panel.display().Pump();
    EXPECT_EQ(panel.Grab(kId).pixels, before.pixels);
    // No value or string: the getters read back what the container put in the block.
    EXPECT_EQ(panel.ctrl().getICValue(kId, 3), 3.0);
    panel.ctrl().setICValue(kId, 0, 42.0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    panel.ctrl().setICString(kId, 0, "kept");
    EXPECT_EQ(panel.ctrl().getICString(kId, 0), "kept");
}

TEST(Arrow, RightButtonOpensTheAboutBoxAndLeftDoesNothing) {
    ICPanel panel;
    panel.Add("Arrow", kId, "10,10,100,20", "12,1,1,0");
    const ICPanel::Picture before = panel.Grab(kId);
    panel.Click(kId, 50, 10);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
    EXPECT_EQ(panel.Grab(kId).pixels, before.pixels);
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 50, 10);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);  // a dialog took the answer
}

}  // namespace
