// The EdgeLine IC through a control: the bevels of each style pixel for
// pixel, the frame-shaped window through which the panel and the ICs inside
// show and take their own clicks, the shape kept over repaints without a
// paint leading to another, and out-of-range parameters.
#include <string>
#include <vector>

#include "container/command_block.h"
#include "draw/palette.h"
#include "ic_panel.h"
#include "ics/ic_edgeline.h"

using namespace win;

namespace {

constexpr int kId = 41;
const COLORREF kWhite = PaletteColor(15);
const COLORREF kGrey = PaletteColor(8);
const COLORREF kFace = PaletteColor(7);

// Whether the window's region holds the client point.
bool InShape(ICPanel& panel, int id, int x, int y) {
    HRGN rgn = CreateRectRgn(0, 0, 0, 0);
    const bool in = GetWindowRgn(panel.IC(id), rgn) != ERROR && PtInRegion(rgn, x, y);
    DeleteObject(rgn);
    return in;
}

// The window that takes the mouse at a client point of the IC.
HWND WindowAt(ICPanel& panel, int id, int x, int y) {
    return WindowFromPoint(panel.Screen(id, x, y));
}

struct Probe {
    int x, y;
    COLORREF colour;
};

struct StyleCase {
    const char* p2;
    int frame;  // thickness + 1: the outermost pixels that belong to the window
    std::vector<Probe> probes;
};

class EdgeLineStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(EdgeLineStyles, BevelsAndFrameShape) {
    const StyleCase& c = GetParam();
    ICPanel panel;
    panel.Add("EdgeLine", kId, "10,10,200,100", c.p2);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 10);
    EXPECT_EQ(rc.right, 210);
    EXPECT_EQ(rc.bottom, 110);
    for (const Probe& p : c.probes)
        EXPECT_EQ(panel.Pixel(kId, p.x, p.y), p.colour) << p.x << "," << p.y;
    // The shape is the window less (a, a) .. (w - a - 1, h - a - 1), whatever the style.
    const int a = c.frame;
    EXPECT_TRUE(InShape(panel, kId, 0, 0));
    EXPECT_TRUE(InShape(panel, kId, a - 1, 50));
    EXPECT_FALSE(InShape(panel, kId, a, 50));
    EXPECT_FALSE(InShape(panel, kId, 100, a));
    EXPECT_FALSE(InShape(panel, kId, 200 - a - 1, 100 - a - 1));
    EXPECT_TRUE(InShape(panel, kId, 200 - a, 50));
    EXPECT_TRUE(InShape(panel, kId, 100, 100 - a));
    EXPECT_TRUE(InShape(panel, kId, 199, 99));
    EXPECT_FALSE(InShape(panel, kId, 200, 50));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, EdgeLineStyles,
    ::testing::Values(
        // Raised, two rings: light top and left, dark right and bottom, then a
        // face-coloured ring on the shape's inner edge.
        StyleCase{"0,2",
                  3,
                  {{0, 0, kWhite},
                   {1, 1, kWhite},
                   {0, 50, kWhite},
                   {1, 50, kWhite},
                   {2, 50, kFace},
                   {100, 0, kWhite},
                   {100, 2, kFace},
                   {199, 0, kGrey},  // the top-right corner belongs to the dark edge
                   {199, 50, kGrey},
                   {198, 50, kGrey},
                   {197, 50, kFace},
                   {100, 99, kGrey},
                   {100, 98, kGrey},
                   {100, 97, kFace},
                   {1, 98, kFace},  // each ring leaves its bottom-left pixel to the face
                   {0, 99, kFace}}},
        // Sunken, three rings.
        StyleCase{"1,3",
                  4,
                  {{0, 0, kGrey},
                   {2, 50, kGrey},
                   {3, 50, kFace},
                   {197, 50, kWhite},
                   {196, 50, kFace},
                   {100, 97, kWhite},
                   {100, 96, kFace}}},
        // Bump: raised at the edge, sunken 4 pixels in, on the shape's inner edge.
        StyleCase{"2,4",
                  5,
                  {{0, 0, kWhite},
                   {0, 50, kWhite},
                   {1, 50, kFace},
                   {3, 50, kFace},
                   {4, 50, kGrey},
                   {100, 4, kGrey},
                   {199, 50, kGrey},
                   {195, 50, kWhite},
                   {196, 50, kFace},
                   {100, 99, kGrey},
                   {100, 95, kWhite}}},
        // Etched: the other way round.
        StyleCase{"3,4",
                  5,
                  {{0, 50, kGrey},
                   {2, 50, kFace},
                   {4, 50, kWhite},
                   {199, 50, kWhite},
                   {195, 50, kGrey},
                   {100, 95, kGrey}}},
        // Thickness 0 with style 0: no bevel, a one-pixel frame of face colour.
        StyleCase{
            "0,0",
            1,
            {{0, 0, kFace}, {0, 50, kFace}, {100, 0, kFace}, {199, 50, kFace}, {100, 99, kFace}}},
        // Thickness 0 with style 2: both bevels on the edge, the inner (sunken) one last.
        StyleCase{"2,0", 1, {{0, 50, kGrey}, {100, 0, kGrey}, {199, 50, kWhite}}},
        // Other styles draw only the face.
        StyleCase{"4,2", 3, {{0, 0, kFace}, {1, 50, kFace}, {199, 50, kFace}, {100, 99, kFace}}},
        StyleCase{"-1,2", 3, {{0, 0, kFace}, {100, 1, kFace}}},
        // An empty p2 is style 1, thickness 1: one sunken ring.
        StyleCase{"", 2, {{0, 0, kGrey}, {0, 50, kGrey}, {1, 50, kFace}, {199, 50, kWhite}}},
        // A negative thickness reads as 0.
        StyleCase{"1,-5", 1, {{0, 50, kFace}, {199, 50, kFace}}}));

TEST(EdgeLine, ClicksInTheMiddleReachTheIcsInsideWhicheverIsOnTop) {
    for (bool frameFirst : {true, false}) {
        ICPanel panel;
        auto addButton = [&] {
            panel.Add("Button", 7, "70,40,80,40", "12,1,0", "Off/On", "0,6316128,0,2", "pressed");
        };
        if (!frameFirst) addButton();
        panel.Add("EdgeLine", kId, "10,10,200,100", "0,2");
        if (frameFirst) addButton();
        // The middle of the frame is the button's, the frame itself the EdgeLine's.
        EXPECT_EQ(WindowAt(panel, kId, 100, 50), panel.IC(7));
        EXPECT_EQ(WindowAt(panel, kId, 1, 50), panel.IC(kId));
        EXPECT_EQ(WindowAt(panel, kId, 20, 50), panel.container());
        panel.Click(kId, 100, 50);
        EXPECT_EQ(panel.ctrl().getICValue(7, 0), 1.0) << frameFirst;
        EXPECT_EQ(panel.host().RecordedCommands(), std::vector<std::string>{"pressed"});
        // What shows through the middle is the button, not the frame's face.
        ICPanel::Picture frame = panel.Grab(kId);
        EXPECT_EQ(frame.at(100, 50), panel.Pixel(7, 40, 20));
        EXPECT_NE(frame.at(20, 50), kFace);  // the container's own background
    }
}

// Counts the paints of a window by subclassing it.
struct PaintCounter {
    static inline int paints = 0;
    static inline WNDPROC previous = nullptr;
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
        if (msg == WM_PAINT) ++paints;
        return CallWindowProcA(previous, hwnd, msg, wp, lp);
    }
    explicit PaintCounter(HWND hwnd) : m_hwnd(hwnd) {
        paints = 0;
        previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    }
    ~PaintCounter() {
        if (IsWindow(m_hwnd))
            SetWindowLongPtrA(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    HWND m_hwnd;
};

TEST(EdgeLine, RefreshPaintsOnceAndKeepsTheShape) {
    ICPanel panel;
    panel.Add("EdgeLine", kId, "10,10,200,100", "2,4");
    HRGN before = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(panel.IC(kId), before), ERROR);
    // Spoil the frame, then refresh: it is drawn again, by one paint.
    HDC dc = GetDC(panel.IC(kId));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 200, 100};
    FillRect(dc, &all, blue);
    DeleteObject(blue);
    ReleaseDC(panel.IC(kId), dc);
    panel.display().Pump();
    ASSERT_EQ(panel.Pixel(kId, 0, 50), COLORREF{0xFF0000});
    {
        PaintCounter counter(panel.IC(kId));
        SendDlgItemMessage(panel.container(), kId, WM_COMMAND, ICCMD_REFRESH, 1);  // not a refresh
        panel.display().Pump();
        EXPECT_EQ(PaintCounter::paints, 0);
        SendDlgItemMessage(panel.container(), kId, WM_COMMAND, ICCMD_REFRESH, ICCMD_REFRESH);
        panel.display().Pump();
        EXPECT_EQ(PaintCounter::paints, 1);
        RECT pending{};
        EXPECT_FALSE(GetUpdateRect(panel.IC(kId), &pending, FALSE));
    }
    EXPECT_EQ(panel.Pixel(kId, 0, 50), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 4, 50), kGrey);
    HRGN after = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(panel.IC(kId), after), ERROR);
    EXPECT_TRUE(EqualRgn(before, after));
    DeleteObject(before);
    DeleteObject(after);
    // A container repaint (as after every setter) refreshes it too, once.
    PaintCounter counter(panel.IC(kId));
    panel.ctrl().setICValue(kId, 0, 5.0);
    panel.display().Pump();
    EXPECT_EQ(PaintCounter::paints, 1);
    // No value: the getter reads back the channel the container put in the block.
    EXPECT_EQ(panel.ctrl().getICValue(kId, 2), 2.0);
}

TEST(EdgeLine, FrameAsThickAsHalfTheWindowHasNoMiddle) {
    // a = 13 on a 20 x 40 window: no inner rectangle is left, the whole
    // window is frame (crossed sides must not cut a slot into it).
    ICPanel panel;
    panel.Add("EdgeLine", kId, "10,10,20,40", "0,12");
    for (int x : {0, 7, 10, 12, 19})
        for (int y : {0, 10, 20, 39}) EXPECT_TRUE(InShape(panel, kId, x, y)) << x << "," << y;
    EXPECT_EQ(WindowAt(panel, kId, 10, 20), panel.IC(kId));
    // Exactly half (a = 10 on 20 wide): no middle either.
    panel.Add("EdgeLine", kId + 1, "40,10,20,40", "1,9");
    EXPECT_TRUE(InShape(panel, kId + 1, 10, 20));
    // One more pixel of width leaves a one-column middle.
    panel.Add("EdgeLine", kId + 2, "70,10,21,40", "1,9");
    EXPECT_FALSE(InShape(panel, kId + 2, 10, 20));
    EXPECT_TRUE(InShape(panel, kId + 2, 9, 20));
    EXPECT_TRUE(InShape(panel, kId + 2, 11, 20));
}

struct SizeCase {
    const char* p1;
    const char* p2;
    int width, height;
};

class EdgeLineSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(EdgeLineSizes, OutOfRangeSizesGiveABoundedWindow) {
    const SizeCase& c = GetParam();
    ICPanel panel;
    panel.Add("EdgeLine", kId, c.p1, c.p2);
    ASSERT_NE(panel.IC(kId), nullptr);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.width);
    EXPECT_EQ(rc.bottom - rc.top, c.height);
    SendDlgItemMessage(panel.container(), kId, WM_COMMAND, ICCMD_REFRESH, ICCMD_REFRESH);
    panel.display().Pump();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, EdgeLineSizes,
    ::testing::Values(SizeCase{"0,0,0,0", "0,2", 0, 0}, SizeCase{"0,0,1,1", "2,1", 1, 1},
                      SizeCase{"0,0,-30,20", "0,2", 0, 20},
                      SizeCase{"0,0,200,100", "0,2147483647", 200, 100},
                      SizeCase{"0,0,200,100", "3,2147483647", 200, 100},
                      SizeCase{"0,0,2147483647,2147483647", "0,2147483647", kMaxEdgeLineSide,
                               kMaxEdgeLineSide},
                      SizeCase{"-2147483647,2147483647,50,50", "1,1", 50, 50}));

TEST(EdgeLine, RightButtonOnTheFrameOpensTheAboutBox) {
    ICPanel panel;
    panel.Add("EdgeLine", kId, "10,10,200,100", "0,2");
    panel.Click(kId, 1, 50);  // the left button does nothing
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
    EXPECT_EQ(panel.Pixel(kId, 1, 50), kWhite);
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 1, 50);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
}

}  // namespace
