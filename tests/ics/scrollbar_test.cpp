// The ScrollBar IC through a control: parameters as a script writes them,
// values per channel, dragging every style's thumbs (steps, jump limit,
// range limits, pointers outside the window), the tooltip, the release's
// notice and command in their order, each style's paint, the borders, and
// bad numbers (no step, no ticks, huge counts and sizes, empty ranges).
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "container/command_block.h"
#include "ic_panel.h"
#include "ics/ic_scrollbar.h"

using namespace win;

namespace {

constexpr int kId = 40;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kRed = 0x0000FF;   // palette 12
constexpr COLORREF kNavy = 0x800000;  // palette 1

// The example: a raised vertical slider 60 x 200 on white, track 7, red
// thumb, black lines, ten tick intervals, range 0 .. 100 at 25.
constexpr const char* kSliderP1 = "10,10,60,200";
constexpr const char* kSliderP2 = "1,7,12,0,0,15,10,0";

void AddBar(ICPanel& panel, const char* p1, const char* p2, const char* p3,
            const char* command = "moved", int id = kId) {
    panel.Add("ScrollBar", id, p1, p2, p3, command);
}

// Script p2 of a style: no border, track 7, red thumb, navy lines, white
// background, ten ticks.
std::string StyleP2(int style, int border = 0) {
    return std::to_string(border) + ",7,12,1,0,15,10," + std::to_string(style);
}

double Value(ICPanel& panel, int m, int id = kId) {
    return panel.ctrl().getICValue(id, m);
}

const std::string& TipText(ICPanel& panel) {
    return panel.display().Tooltip().text;
}

// The row of a thumb with a horizontal groove in column x: the groove is a
// white row over a grey row, and the grey row is the thumb's centre.
int GrooveRow(const ICPanel::Picture& pic, int x, COLORREF thumb) {
    for (int y = 1; y + 2 < pic.height; ++y)
        if (pic.at(x, y - 1) == kWhite && pic.at(x, y) == kGrey && pic.at(x, y + 2) == thumb)
            return y;
    return -1;
}

// The column of a thumb with a vertical groove in row y.
int GrooveColumn(const ICPanel::Picture& pic, int y, COLORREF thumb) {
    for (int x = 1; x + 2 < pic.width; ++x)
        if (pic.at(x - 1, y) == kWhite && pic.at(x, y) == kGrey && pic.at(x + 2, y) == thumb)
            return x;
    return -1;
}

std::vector<int> RowsOf(const ICPanel::Picture& pic, int x, COLORREF c) {
    std::vector<int> rows;
    for (int y = 0; y < pic.height; ++y)
        if (pic.at(x, y) == c) rows.push_back(y);
    return rows;
}

// ---- Parameters and values --------------------------------------------------------

TEST(ScrollBar, ExampleIsARaisedVerticalSliderAQuarterUp) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "0,100,25,0,1,1");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.top, 10);
    EXPECT_EQ(rc.right - rc.left, 60);
    EXPECT_EQ(rc.bottom - rc.top, 200);
    EXPECT_EQ(Value(panel, 0), 25.0);
    EXPECT_EQ(Value(panel, 1), 0.0);

    ICPanel::Picture pic = panel.Grab(kId);
    // Raised: white top-left, grey bottom-right, two pixels each; white inside.
    EXPECT_EQ(pic.at(0, 100), kWhite);
    EXPECT_EQ(pic.at(1, 100), kWhite);
    EXPECT_EQ(pic.at(59, 100), kGrey);
    EXPECT_EQ(pic.at(58, 100), kGrey);
    EXPECT_EQ(pic.at(30, 199), kGrey);
    EXPECT_EQ(pic.at(5, 100), kWhite);
    // The red thumb a quarter up the track 12 .. 188: centre 188 - 44.
    EXPECT_EQ(GrooveRow(pic, 44, kRed), 144);
    EXPECT_EQ(pic.at(44, 141), kRed);
    EXPECT_EQ(pic.at(44, 137), PaletteColor(7));  // the track above it
    // Eleven ticks left of the track, 17.6 pixels apart, the last at the end.
    EXPECT_EQ(RowsOf(pic, 35, kBlack),
              (std::vector<int>{12, 29, 47, 64, 82, 100, 117, 135, 152, 170, 188}));
    // The labels 100 and 0 are right-aligned left of the ticks, at the ends.
    EXPECT_GT(pic.Count(kBlack, 2, 8, 31, 22), 0);
    EXPECT_GT(pic.Count(kBlack, 2, 176, 31, 190), 0);
    EXPECT_EQ(pic.Count(kBlack, 2, 30, 31, 170), 0);
    // Arrow heads point up and down at both ends of the track.
    EXPECT_EQ(pic.at(45, 4), kBlack);
    EXPECT_EQ(pic.at(45, 193), kBlack);
}

TEST(ScrollBar, MissingNumbersReadAsOne) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "0,10");
    EXPECT_EQ(Value(panel, 0), 1.0);
    EXPECT_EQ(Value(panel, 1), 1.0);
    // Position 1 of 10: 188 - 17.6.
    EXPECT_EQ(GrooveRow(panel.Grab(kId), 44, kRed), 170);
    // Step 1: a drag gives whole values (10 x 38 / 176 = 2.16 -> 2).
    panel.Down(kId, 44, 170);
    panel.Move(kId, 44, 150);
    EXPECT_EQ(Value(panel, 0), 2.0);
    panel.Up(kId, 44, 150);
}

TEST(ScrollBar, ChannelsZeroAndOneHoldTheTwoValuesUnchanged) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "0,100,25,0,1,1");
    panel.ctrl().setICValue(kId, 0, 150);  // beyond the range, not clamped
    EXPECT_EQ(Value(panel, 0), 150.0);
    EXPECT_EQ(GrooveRow(panel.Grab(kId), 44, kRed), 12);  // drawn at the top end
    panel.ctrl().setICValue(kId, 0, 33.3333);             // not rounded to the step
    EXPECT_EQ(Value(panel, 0), 33.3333);
    panel.ctrl().setICValue(kId, 1, 42);
    EXPECT_EQ(Value(panel, 1), 42.0);
    EXPECT_EQ(Value(panel, 0), 33.3333);
    // Other channels: a get leaves the block as the container filled it (the
    // channel), a set only repaints.
    const std::vector<COLORREF> before = panel.Grab(kId).pixels;
    EXPECT_EQ(Value(panel, 2), 2.0);
    EXPECT_EQ(Value(panel, -1), -1.0);
    panel.ctrl().setICValue(kId, 2, 99);
    panel.ctrl().setICValue(kId, -1, 99);
    EXPECT_EQ(Value(panel, 0), 33.3333);
    EXPECT_EQ(Value(panel, 1), 42.0);
    EXPECT_EQ(panel.Grab(kId).pixels, before);
    // Strings and arrays are not served.
    EXPECT_EQ(panel.ctrl().getICArraySize(kId, 0), 0);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

TEST(ScrollBar, PositionWithoutANumberIsDrawnAndStoredAsTheStart) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "5,5,5,5,1,1");  // no range: 0 / 0
    EXPECT_EQ(GrooveRow(panel.Grab(kId), 44, kRed), 188);
    EXPECT_EQ(Value(panel, 0), 5.0);
    ICPanel other;
    AddBar(other, kSliderP1, kSliderP2, "0,100,25,0,1,1");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    other.ctrl().setICValue(kId, 0, nan);
    EXPECT_TRUE(std::isnan(Value(other, 0)));
    EXPECT_EQ(GrooveRow(other.Grab(kId), 44, kRed), 188);
    other.ctrl().setICValue(kId, 0, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(GrooveRow(other.Grab(kId), 44, kRed), 188);
    other.ctrl().setICValue(kId, 0, std::numeric_limits<double>::infinity());
    EXPECT_EQ(GrooveRow(other.Grab(kId), 44, kRed), 12);
    // The clamped position is what a drag starts from: the thumb at the top
    // follows a pointer near the top.
    other.Down(kId, 44, 12);
    other.Move(kId, 44, 14);
    EXPECT_EQ(Value(other, 0), 98.0);  // 10 x 174 / 176 -> 98.86 -> 98
    other.Up(kId, 44, 14);
}

// ---- Dragging ---------------------------------------------------------------------

TEST(ScrollBar, PressShowsTheTipAndADragFollowsInStepsTruncatedTowardZero) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "0,100,25,0,7,1");
    const TrackingTooltipState& tip = panel.display().Tooltip();
    panel.Down(kId, 44, 144);
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(tip.text, "value =?");
    const POINT origin = panel.Screen(kId, 0, 0);
    EXPECT_EQ(tip.position.x, origin.x + 2);
    EXPECT_EQ(tip.position.y, origin.y - 18);
    EXPECT_EQ(Value(panel, 0), 25.0);  // the press changes nothing

    panel.Move(kId, 44, 134);  // position 10 x 54 / 176 = 3.07: 30.7 -> 4 steps of 7
    EXPECT_EQ(Value(panel, 0), 28.0);
    EXPECT_EQ(tip.text, "value = 28.000000");
    EXPECT_EQ(GrooveRow(panel.Grab(kId), 44, kRed), 134);  // the thumb is under the pointer
    panel.Move(kId, 44, 120);                              // 10 x 68 / 176 = 3.86: 38.6 -> 35
    EXPECT_EQ(Value(panel, 0), 35.0);
    panel.Up(kId, 44, 120);
    EXPECT_FALSE(tip.visible);
    // After the release moves do nothing.
    panel.Move(kId, 44, 110);
    EXPECT_EQ(Value(panel, 0), 35.0);
}

TEST(ScrollBar, NegativeValuesAreTruncatedTowardZero) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "-100,0,-75,0,7,1");
    panel.Down(kId, 44, 144);
    panel.Move(kId, 44, 134);  // -100 + 30.7 = -69.3 -> -9 steps of 7
    EXPECT_EQ(Value(panel, 0), -63.0);
    panel.Up(kId, 44, 134);
}

TEST(ScrollBar, SingleThumbFollowsOnlyAPointerNearIt) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "0,100,25,0,1,1");
    const std::vector<COLORREF> before = panel.Grab(kId).pixels;
    panel.Down(kId, 44, 40);  // on the track, far above the thumb
    panel.Move(kId, 44, 40);
    panel.Move(kId, 44, 45);
    EXPECT_EQ(Value(panel, 0), 25.0);
    EXPECT_EQ(TipText(panel), "value =?");
    EXPECT_EQ(panel.Grab(kId).pixels, before);
    // Beside the track, or beyond its ends, nothing is taken either.
    panel.Move(kId, 30, 144);
    panel.Move(kId, 44, 195);
    panel.Move(kId, -5, 144);
    EXPECT_EQ(Value(panel, 0), 25.0);
    // Back near the thumb it is taken again; a jump of more than 1.5 is not.
    panel.Move(kId, 44, 140);
    EXPECT_EQ(Value(panel, 0), 27.0);  // 10 x 48 / 176 = 2.73
    panel.Move(kId, 44, 110);          // 4.43: 1.7 away
    EXPECT_EQ(Value(panel, 0), 27.0);
    panel.Up(kId, 44, 110);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"moved"}));
}

TEST(ScrollBar, NoStepLeavesTheDraggedValueUnrounded) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "0,100,25,0,0,1");
    panel.Down(kId, 44, 144);
    panel.Move(kId, 44, 134);
    EXPECT_DOUBLE_EQ(Value(panel, 0), 100 * (540.0 / 176) * 0.1);
    EXPECT_EQ(TipText(panel), "value = 30.681818");
    panel.Up(kId, 44, 134);
}

struct DragCase {
    int style;
    const char* p1;
    int pressX, pressY;  // on the thumb at 25
    int moveX, moveY;
    double value;  // after the move
    const char* tip;
};

class ScrollBarDrag : public ::testing::TestWithParam<DragCase> {};

// Each look grows its value in its own direction. The scroll bars take any
// pointer along their axis, also one outside the window while the mouse is
// captured.
TEST_P(ScrollBarDrag, ThumbMovesTheValueItsWay) {
    const DragCase& c = GetParam();
    ICPanel panel;
    AddBar(panel, c.p1, StyleP2(c.style).c_str(), "0,100,25,0,1,1");
    panel.Down(kId, c.pressX, c.pressY);
    panel.Move(kId, c.moveX, c.moveY);
    EXPECT_EQ(Value(panel, 0), c.value);
    EXPECT_EQ(TipText(panel), c.tip);
    panel.Up(kId, c.moveX, c.moveY);
    EXPECT_EQ(Value(panel, 0), c.value);
    EXPECT_FALSE(panel.display().Tooltip().visible);
}

INSTANTIATE_TEST_SUITE_P(Styles, ScrollBarDrag,
                         ::testing::Values(
                             // Upward: 10 x (200 - 134 - 12) / 176.
                             DragCase{0, kSliderP1, 44, 144, 44, 134, 30.0, "value = 30.000000"},
                             // Rightward: (670 - 130) / 176; downward pointers off the track miss.
                             DragCase{1, "10,10,200,50", 57, 15, 67, 15, 30.0, "value = 30.000000"},
                             DragCase{1, "10,10,200,50", 57, 15, 67, 25, 25.0, "value =?"},
                             // The wedge takes any x in its thumb's rows: 10 x 57 / 190.
                             DragCase{2, "10,10,200,50", 52, 30, 62, 30, 30.0, "value = 30.000000"},
                             // Scroll bars: 10 x (72 - 30) / 140, far above or beside the window.
                             DragCase{5, "10,10,200,20", 65, 10, 72, -40, 30.0, "v1=30.000000"},
                             DragCase{6, "10,10,20,200", 10, 65, -40, 72, 30.0, "v1=30.000000"},
                             DragCase{5, "10,10,200,20", 65, 10, 80, 10, 25.0, "value =?"}));

struct RangeCase {
    int style;
    const char* p1;
    const char* p1Second;  // a second IC beside the first
    int firstX, firstY;    // on the first thumb (at 20)
    int secondX, secondY;  // on the second thumb (at 70)
    int stepX, stepY;      // one step of the first thumb toward the second
};

class ScrollBarRange : public ::testing::TestWithParam<RangeCase> {};

// Range sliders: the first thumb never passes the second, the second never
// passes the first, neither leaves the track; no jump limit.
TEST_P(ScrollBarRange, ThumbsStopAtEachOtherAndAtTheEnds) {
    const RangeCase& c = GetParam();
    ICPanel panel;
    AddBar(panel, c.p1, StyleP2(c.style).c_str(), "0,100,20,70,1,1", "first", kId);
    AddBar(panel, c.p1Second, StyleP2(c.style).c_str(), "0,100,20,70,1,1", "second", kId + 1);

    int x = c.firstX, y = c.firstY;
    panel.Down(kId, x, y);
    for (int i = 0; i < 40; ++i) {
        x += c.stepX;
        y += c.stepY;
        panel.Move(kId, x, y);
    }
    EXPECT_EQ(TipText(panel), "v1=70.000000");
    panel.Up(kId, x, y);
    EXPECT_EQ(Value(panel, 0), 70.0);
    EXPECT_EQ(Value(panel, 1), 70.0);

    // The second thumb: toward the first it stops there, away from it at 100.
    x = c.secondX, y = c.secondY;
    panel.Down(kId + 1, x, y);
    for (int i = 0; i < 40; ++i) {
        x -= c.stepX;
        y -= c.stepY;
        panel.Move(kId + 1, x, y);
    }
    EXPECT_EQ(Value(panel, 1, kId + 1), 20.0);
    EXPECT_EQ(TipText(panel), "v2=20.000000");
    for (int i = 0; i < 70; ++i) {
        x += c.stepX;
        y += c.stepY;
        panel.Move(kId + 1, x, y);
    }
    EXPECT_EQ(TipText(panel), "v2=100.000000");
    panel.Up(kId + 1, x, y);
    EXPECT_EQ(Value(panel, 1, kId + 1), 100.0);
    EXPECT_EQ(Value(panel, 0, kId + 1), 20.0);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"first", "second"}));
}

// Style 3 grows rightward (a = 38, b = 133 of 190), style 4 upward.
INSTANTIATE_TEST_SUITE_P(
    Styles, ScrollBarRange,
    ::testing::Values(RangeCase{3, "10,10,200,50", "10,100,200,50", 43, 25, 138, 8, 3, 0},
                      RangeCase{4, "10,10,60,200", "100,10,60,200", 8, 157, 39, 62, 0, -5}));

TEST(ScrollBar, RangeThumbsAreTakenOnlyOnTheirOwnRows) {
    ICPanel panel;
    AddBar(panel, "10,10,200,50", StyleP2(3).c_str(), "0,100,20,70,1,1");
    panel.Down(kId, 43, 15);  // between the thumbs' rows
    panel.Move(kId, 60, 15);
    panel.Move(kId, 138, 15);
    EXPECT_EQ(Value(panel, 0), 20.0);
    EXPECT_EQ(Value(panel, 1), 70.0);
    EXPECT_EQ(TipText(panel), "value =?");
    // Where the press was does not matter, only where the pointer is.
    panel.Move(kId, 47, 25);
    EXPECT_EQ(Value(panel, 0), 22.0);  // 10 x 42 / 190
    panel.Up(kId, 47, 25);
}

// ---- Release ----------------------------------------------------------------------

// Records the container's notices and the commands, in order.
struct ReleaseLog {
    static std::vector<std::string> events;
    static WNDPROC previous;
    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_COMMAND && lParam == ICNOTIFY_OPERATED) {
            const bool tipShown = TrackingTooltip().visible;
            events.push_back("notify " + std::to_string(wParam) + (tipShown ? " tip" : "") +
                             (GetCapture() ? " captured" : ""));
        }
        return CallWindowProcA(previous, hwnd, msg, wParam, lParam);
    }
    explicit ReleaseLog(ICPanel& panel) : m_container(panel.container()) {
        events.clear();
        previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            m_container, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ReleaseLog::Proc)));
        panel.host().SetCommandHook([&panel](const std::string& text) {
            events.push_back("command " + text + " at " + std::to_string(Value(panel, 0)));
        });
    }
    ~ReleaseLog() {
        SetWindowLongPtrA(m_container, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    HWND m_container;
};
std::vector<std::string> ReleaseLog::events;
WNDPROC ReleaseLog::previous = nullptr;

TEST(ScrollBar, ReleaseHidesTheTipThenNotifiesThenRunsTheCommand) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "0,100,25,0,1,1");
    ReleaseLog log(panel);
    panel.Down(kId, 44, 144);
    panel.Move(kId, 44, 134);
    EXPECT_TRUE(ReleaseLog::events.empty());  // dragging notifies nothing
    panel.Up(kId, 44, 134);
    EXPECT_EQ(ReleaseLog::events,
              (std::vector<std::string>{"notify 40", "command moved at 30.000000"}));
    // A click without a move notifies and runs the command all the same.
    panel.Click(kId, 44, 134);
    EXPECT_EQ(ReleaseLog::events.size(), 4u);
    EXPECT_EQ(ReleaseLog::events[3], "command moved at 30.000000");
}

TEST(ScrollBar, AnEmptyCommandRunsNothingAndALongOneIsCut) {
    ICPanel panel;
    const std::string fits(63, 'c'), overlong(64, 'd');
    AddBar(panel, kSliderP1, kSliderP2, "0,100,25,0,1,1", "", kId);
    AddBar(panel, "80,10,60,200", kSliderP2, "0,100,25,0,1,1", fits.c_str(), kId + 1);
    AddBar(panel, "150,10,60,200", kSliderP2, "0,100,25,0,1,1", overlong.c_str(), kId + 2);
    ReleaseLog log(panel);
    panel.Click(kId, 44, 144);
    EXPECT_EQ(ReleaseLog::events, (std::vector<std::string>{"notify 40"}));
    EXPECT_FALSE(panel.display().Tooltip().visible);
    panel.Click(kId + 1, 44, 144);
    panel.Click(kId + 2, 44, 144);
    EXPECT_EQ(ReleaseLog::events,
              (std::vector<std::string>{"notify 40", "notify 41",
                                        "command " + fits + " at 25.000000", "notify 42",
                                        "command " + std::string(63, 'd') + " at 25.000000"}));
}

TEST(ScrollBar, RightButtonOpensTheAboutBoxAndChangesNothing) {
    ICPanel panel;
    AddBar(panel, kSliderP1, kSliderP2, "0,100,25,0,1,1");
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 44, 144);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(Value(panel, 0), 25.0);
    EXPECT_FALSE(panel.display().Tooltip().visible);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

// ---- Paint ------------------------------------------------------------------------

bool Reddish(COLORREF c) {
    return GetRValue(c) > 150 && GetBValue(c) < 100;
}
bool Bluish(COLORREF c) {
    return GetBValue(c) > 100 && GetRValue(c) < 100;
}
bool Greyish(COLORREF c) {
    return GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c);
}

TEST(ScrollBar, HorizontalSliderHasTicksBelowAndItsThumbAtTheValue) {
    ICPanel panel;
    AddBar(panel, "10,10,200,50", StyleP2(1).c_str(), "0,100,25,0,1,1");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(GrooveColumn(pic, 15, kRed), 57);  // 13 + 176 / 4
    std::vector<int> ticks;
    for (int x = 0; x < pic.width; ++x)
        if (pic.at(x, 26) == kNavy) ticks.push_back(x);
    EXPECT_EQ(ticks, (std::vector<int>{13, 30, 48, 65, 83, 101, 118, 136, 153, 171, 189}));
    EXPECT_EQ(pic.at(100, 9), kNavy);  // the track's outline
    EXPECT_EQ(pic.at(100, 15), PaletteColor(7));
    EXPECT_EQ(pic.at(4, 15), kNavy);  // arrow heads
    EXPECT_EQ(pic.at(195, 15), kNavy);
    EXPECT_GT(pic.Count(kNavy, 13, 33, 40, 48), 0);    // "0"
    EXPECT_GT(pic.Count(kNavy, 160, 33, 190, 48), 0);  // "100"
    panel.ctrl().setICValue(kId, 0, 100);
    EXPECT_EQ(GrooveColumn(panel.Grab(kId), 15, kRed), 189);
}

TEST(ScrollBar, WedgeFillsWithColourUpToTheThumb) {
    ICPanel panel;
    AddBar(panel, "10,10,200,50", StyleP2(2).c_str(), "0,100,50,0,1,1");
    ICPanel::Picture pic = panel.Grab(kId);
    // v = 95: coloured left of the thumb at x 100, grey right of it.
    EXPECT_TRUE(Reddish(pic.at(90, 31)));
    EXPECT_TRUE(Greyish(pic.at(120, 30)));
    EXPECT_NE(pic.at(120, 30), kWhite);
    EXPECT_EQ(GrooveColumn(pic, 32, kRed), 100);
    for (int x : {43, 81, 119, 157}) EXPECT_EQ(pic.at(x, 33), kGrey);  // 5 + j x 38
    panel.ctrl().setICValue(kId, 0, 10);
    pic = panel.Grab(kId);
    EXPECT_TRUE(Greyish(pic.at(90, 31)));
    EXPECT_EQ(GrooveColumn(pic, 32, kRed), 24);
}

TEST(ScrollBar, HorizontalRangeShadesBetweenItsThumbs) {
    ICPanel panel;
    AddBar(panel, "10,10,200,50", StyleP2(3).c_str(), "0,100,20,70,1,1");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(GrooveColumn(pic, 27, kNavy), 43);  // first thumb, lines colour
    EXPECT_EQ(GrooveColumn(pic, 9, kRed), 138);   // second thumb, thumb colour
    EXPECT_TRUE(Bluish(pic.at(50, 15)));          // from the first's colour ...
    EXPECT_TRUE(Reddish(pic.at(132, 15)));        // ... to the second's
    EXPECT_EQ(pic.at(20, 15), PaletteColor(7));   // the track outside the range
    EXPECT_EQ(pic.at(170, 15), PaletteColor(7));
    // Set values beyond the track are clamped for the picture, not stored.
    panel.ctrl().setICValue(kId, 1, 500);
    EXPECT_EQ(Value(panel, 1), 500.0);
    EXPECT_EQ(GrooveColumn(panel.Grab(kId), 9, kRed), 195);
}

TEST(ScrollBar, VerticalRangeShadesBetweenItsThumbsUpward) {
    ICPanel panel;
    AddBar(panel, "10,10,60,200", StyleP2(4).c_str(), "0,100,20,70,1,1");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(GrooveRow(pic, 8, kNavy), 157);  // H - 38 - 5
    EXPECT_EQ(GrooveRow(pic, 37, kRed), 62);   // H - 133 - 5
    EXPECT_TRUE(Reddish(pic.at(20, 68)));      // the second's colour on top
    EXPECT_TRUE(Bluish(pic.at(20, 150)));
    EXPECT_EQ(pic.at(20, 30), PaletteColor(7));
    for (int y : {43, 81, 119, 157}) EXPECT_EQ(pic.at(45, y), kGrey);  // 5 + j x 38
    // Unlike the horizontal range, a second value beyond the range is drawn
    // beyond the track: its thumb leaves the window.
    panel.ctrl().setICValue(kId, 1, 150);
    EXPECT_EQ(GrooveRow(panel.Grab(kId), 37, kRed), -1);
    panel.ctrl().setICValue(kId, 1, 100);
    EXPECT_EQ(GrooveRow(panel.Grab(kId), 37, kRed), 5);
}

TEST(ScrollBar, ScrollBarsHaveEndButtonsAndAGrippedThumb) {
    ICPanel panel;
    // The thumb takes the track colour, here red.
    AddBar(panel, "10,10,200,20", "0,12,7,1,0,15,10,5", "0,100,25,0,1,1", "", kId);
    AddBar(panel, "10,40,20,200", "0,12,7,1,0,15,10,6", "0,100,25,0,1,1", "", kId + 1);
    ICPanel::Picture h = panel.Grab(kId), v = panel.Grab(kId + 1);
    // t = 35: the thumb spans 55 .. 75 (grey outlines), its grip of four
    // black and white pairs starts at 60.
    for (ICPanel::Picture* pic : {&h, &v}) {
        const bool across = pic == &h;
        auto at = [&](int along, int side) {
            return across ? pic->at(along, side) : pic->at(side, along);
        };
        EXPECT_EQ(at(55, 5), kGrey);
        EXPECT_EQ(at(0, 5), kGrey);
        EXPECT_EQ(at(19, 5), kGrey);
        EXPECT_EQ(at(180, 5), kGrey);
        EXPECT_TRUE(Reddish(at(65, 10)));
        EXPECT_FALSE(Reddish(at(100, 10)));
        for (int j = 0; j < 4; ++j) {
            const int g = 61 + 3 * j;
            EXPECT_EQ(at(g - 1, 7), kBlack);
            EXPECT_EQ(at(g - 1, 13), kBlack);
            EXPECT_EQ(at(g, 8), kWhite);
            EXPECT_EQ(at(g, 14), kWhite);
        }
        // Arrow pictograms in both end buttons.
        EXPECT_GT(pic->Count(kBlack, 5, 5, 15, 15), 0);
        EXPECT_GT(
            across ? pic->Count(kBlack, 185, 5, 195, 15) : pic->Count(kBlack, 5, 185, 15, 195), 0);
    }
    // The trough is lighter toward the bottom (across) and right (upright).
    EXPECT_LT(GetRValue(h.at(120, 2)), GetRValue(h.at(120, 17)));
    EXPECT_LT(GetRValue(v.at(2, 120)), GetRValue(v.at(17, 120)));
}

struct BorderCase {
    int border;
    COLORREF left0, left1, right0, right1;  // columns 0, 1, W-1, W-2
};

class ScrollBarBorder : public ::testing::TestWithParam<BorderCase> {};

// A style outside 0..6 draws the background and the border only; its drags
// move nothing, but press and release still show and hide the tip and run
// the command.
TEST_P(ScrollBarBorder, OtherStyleShowsBackgroundAndBorderOnly) {
    const BorderCase& c = GetParam();
    ICPanel panel;
    AddBar(panel, "10,10,100,60", StyleP2(9, c.border).c_str(), "0,100,25,0,1,1");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.at(0, 30), c.left0);
    EXPECT_EQ(pic.at(1, 30), c.left1);
    EXPECT_EQ(pic.at(99, 30), c.right0);
    EXPECT_EQ(pic.at(98, 30), c.right1);
    EXPECT_EQ(pic.Count(kWhite, 2, 2, 98, 58), 96 * 56);
    panel.Down(kId, 50, 30);
    EXPECT_TRUE(panel.display().Tooltip().visible);
    panel.Move(kId, 30, 30);
    panel.Move(kId, 60, 40);
    EXPECT_EQ(TipText(panel), "value =?");
    panel.Up(kId, 60, 40);
    EXPECT_FALSE(panel.display().Tooltip().visible);
    EXPECT_EQ(Value(panel, 0), 25.0);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"moved"}));
}

INSTANTIATE_TEST_SUITE_P(Borders, ScrollBarBorder,
                         ::testing::Values(BorderCase{1, kWhite, kWhite, kGrey, kGrey},
                                           BorderCase{2, kGrey, kGrey, kWhite, kWhite},
                                           BorderCase{3, kWhite, kGrey, kGrey, kWhite},
                                           BorderCase{0, kWhite, kWhite, kWhite, kWhite},
                                           BorderCase{4, kWhite, kWhite, kWhite, kWhite}));

// ---- Bad numbers ------------------------------------------------------------------

TEST(ScrollBar, TickCountsWithoutIntervalsOrBeyondThePixelsAreBounded) {
    ICPanel panel;
    AddBar(panel, kSliderP1, "1,7,12,0,0,15,0,0", "0,100,25,0,1,1", "", kId);
    AddBar(panel, "80,10,60,200", "1,7,12,0,0,15,-3,0", "0,100,25,0,1,1", "", kId + 1);
    const auto start = std::chrono::steady_clock::now();
    AddBar(panel, "150,10,60,200", "1,7,12,0,0,15,2147483647,0", "0,100,25,0,1,1", "", kId + 2);
    panel.ctrl().setICValue(kId + 2, 0, 30);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_TRUE(RowsOf(panel.Grab(kId), 35, kBlack).empty());
    EXPECT_TRUE(RowsOf(panel.Grab(kId + 1), 35, kBlack).empty());
    // More ticks than rows: every row of the track carries one.
    const std::vector<int> rows = RowsOf(panel.Grab(kId + 2), 35, kBlack);
    ASSERT_EQ(rows.size(), 177u);
    EXPECT_EQ(rows.front(), 12);
    EXPECT_EQ(rows.back(), 188);
}

TEST(ScrollBar, SizesAreCutToTheLargestSide) {
    ICPanel panel;
    AddBar(panel, "5,5,100000,-20", StyleP2(0).c_str(), "0,100,25,0,1,1");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, kMaxScrollBarSide);
    EXPECT_EQ(rc.bottom - rc.top, 0);
    panel.ctrl().setICValue(kId, 0, 1e300);
    EXPECT_EQ(Value(panel, 0), 1e300);
    // Any position on a window at the largest coordinates paints and drags.
    ICPanel other;
    AddBar(other, "2147483647,2147483647,50,300", StyleP2(4).c_str(), "0,100,20,1e300,1,1");
    other.ctrl().setICValue(kId, 1, -1e300);
    EXPECT_EQ(Value(other, 1), -1e300);
}

TEST(ScrollBar, RangeWithoutLengthDragsToTheStart) {
    ICPanel panel;
    // W - 10 = 0: every drag position is x / 0; the thumb rests at the start.
    AddBar(panel, "10,10,10,50", StyleP2(3).c_str(), "0,100,20,70,1,1");
    panel.Down(kId, 5, 25);
    panel.Move(kId, 5, 25);  // 0 / 0
    EXPECT_EQ(Value(panel, 0), 0.0);
    panel.Move(kId, 7, 25);  // 20 / 0: at the second thumb
    EXPECT_EQ(Value(panel, 0), 70.0);
    panel.Up(kId, 7, 25);
    EXPECT_FALSE(std::isnan(Value(panel, 0)));
}

// ---- Layout (no pixels) ---------------------------------------------------------------

// One layout serves the paint and the hit tests: a press just inside each
// painted thumb takes it, and the position read there is the thumb's own
// (within the distance a slider's thumb follows).
struct LayoutCase {
    int style, width, height;
    bool second;  // a range style: the second thumb too
};
const LayoutCase kLayoutCases[] = {
    {0, 60, 200, false}, {1, 200, 50, false}, {2, 200, 50, false}, {3, 200, 50, true},
    {4, 60, 200, true},  {5, 200, 20, false}, {6, 20, 200, false},
};

TEST(ScrollBarLayout, PressOnAPaintedThumbTakesItAtItsOwnPosition) {
    for (const LayoutCase& c : kLayoutCases) {
        for (double pos : {2.5, 5.0, 7.5}) {
            SCOPED_TRACE(::testing::Message() << "style " << c.style << " at " << pos);
            const ScrollBarLayout l = LayoutScrollBar(c.style, c.width, c.height, pos, pos);
            const int x = l.thumb1.x + 2, y = l.thumb1.y + 2;
            EXPECT_TRUE(ScrollBarLayout::Grabs(l.grab1, x, y));
            EXPECT_NEAR(l.PositionAt(x, y), pos, 1.5);
            if (!c.second) continue;
            EXPECT_TRUE(ScrollBarLayout::Grabs(l.grab2, l.thumb2.x + 2, l.thumb2.y + 2));
            EXPECT_FALSE(ScrollBarLayout::Grabs(l.grab1, l.thumb2.x + 2, l.thumb2.y + 2));
        }
    }
}

TEST(ScrollBarLayout, PositionsRunFromTheStartOrUpFromTheBottom) {
    const ScrollBarLayout standing = LayoutScrollBar(0, 60, 200, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(standing.PositionAt(50, 188), 0.0);  // the track's bottom end
    EXPECT_DOUBLE_EQ(standing.PositionAt(50, 12), 10.0);
    const ScrollBarLayout lying = LayoutScrollBar(1, 200, 50, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(lying.PositionAt(13, 15), 0.0);
    EXPECT_DOUBLE_EQ(lying.PositionAt(189, 15), 10.0);
    // The scroll bars' positions are clamped to the track, the sliders' are not.
    EXPECT_EQ(LayoutScrollBar(5, 200, 20, 20.0, 0.0).thumb1.x, 160);
    EXPECT_EQ(LayoutScrollBar(1, 200, 50, 20.0, 0.0).thumb1.x, 13 + 352);
}

TEST(ScrollBarLayout, OtherStylesHaveNothingToTake) {
    for (int style : {-1, 7, 1000}) {
        const ScrollBarLayout l = LayoutScrollBar(style, 200, 50, 5.0, 5.0);
        EXPECT_FALSE(ScrollBarLayout::Grabs(l.grab1, 0, 0)) << style;
        EXPECT_FALSE(ScrollBarLayout::Grabs(l.grab2, 0, 0)) << style;
    }
}

}  // namespace
