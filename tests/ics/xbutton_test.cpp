// The XButton and Select ICs through a control: window sizes from the bar or
// item sizes, presses selecting the item under the pointer in every look with
// the notice before the command, sunk buttons and crossed boxes, captions
// that repeat the previous one, the value channel, and sizes or counts that
// leave no item to press.
#include <cmath>
#include <string>
#include <vector>

#include "container/command_block.h"
#include "ic_panel.h"
#include "ics/ic_xbutton.h"
#include "operation_log.h"

using namespace win;

namespace {

constexpr int kId = 40;
constexpr int kFace = 0x606060;
constexpr COLORREF kLight = 0xB0B0B0;  // LightenColor(kFace, 80)
constexpr COLORREF kDark = 0x101010;   // DarkenColor(kFace, 80)
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kBlack = 0x000000;

// A selection as the whole number it is.
std::string Whole(double v) {
    return std::to_string(static_cast<long long>(v));
}

// The two bevels of a raised (or sunk) button whose cell begins at (x, y).
void ExpectButton(ICPanel& panel, int x, int y, int w, int h, bool sunk) {
    const COLORREF light = sunk ? kDark : kLight, dark = sunk ? kLight : kDark;
    EXPECT_EQ(panel.Pixel(kId, x, y), light) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x + 1, y + 1), light) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x, y + h / 2), light) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x + w - 1, y + h / 2), dark) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x + w - 2, y + h / 2), dark) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x + w / 2, y + h - 1), dark) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x + w / 2, y + h - 2), dark) << x << "," << y;
}

// The check box whose top left corner is at (x, y): its frame, and the cross
// or the empty white inside.
void ExpectBox(ICPanel& panel, int x, int y, bool crossed) {
    EXPECT_EQ(panel.Pixel(kId, x + 1, y), kGrey) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x, y + 1), kGrey) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x + 1, y + 1), kBlack) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x + 11, y + 12), kWhite) << x << "," << y;
    const COLORREF inside = crossed ? kBlack : kWhite;
    EXPECT_EQ(panel.Pixel(kId, x + 3, y + 3), inside) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x + 5, y + 4), inside) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, x + 7, y + 9), kWhite) << x << "," << y;
}

// The pixels of one cell.
std::vector<COLORREF> Cell(ICPanel& panel, int x, int y, int w, int h) {
    ICPanel::Picture pic = panel.Grab(kId);
    std::vector<COLORREF> out;
    for (int r = y; r < y + h; ++r)
        for (int c = x; c < x + w; ++c) out.push_back(pic.at(c, r));
    return out;
}

std::string Face() {
    return std::to_string(kFace);
}

// ---- Window sizes -------------------------------------------------------------------

struct SizeCase {
    const char* key;
    const char* p1;
    const char* p4;
    RECT expected;
};

class XButtonSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(XButtonSize, WindowHoldsTheItemsAlongTheLooksAxis) {
    const SizeCase& c = GetParam();
    ICPanel panel;
    panel.Add(c.key, kId, c.p1, "10,1,0", "a#b#c#d", c.p4, "");
    ASSERT_NE(panel.IC(kId), nullptr);
    const RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, c.expected.left);
    EXPECT_EQ(rc.top, c.expected.top);
    EXPECT_EQ(rc.right, c.expected.right);
    EXPECT_EQ(rc.bottom, c.expected.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, XButtonSize,
    ::testing::Values(
        // XButton: the bar's size in looks 0 and 1, one item's in 2 and 3.
        SizeCase{"XButton", "5,6,300,30", "0,7,0,1,3,0", {5, 6, 305, 36}},
        SizeCase{"XButton", "0,0,90,90", "1,0,0,0,3", {0, 0, 90, 90}},
        SizeCase{"XButton", "10,10,80,20", "2,7,0,1,3,0", {10, 10, 250, 30}},
        SizeCase{"XButton", "10,10,80,20", "3,7,0,1,3,0", {10, 10, 90, 70}},
        // Select: the list's size in looks 2 and 3, one item's in 0 and 1.
        SizeCase{"Select", "0,0,200,60", "3,15,0,4,2", {0, 0, 200, 60}},
        SizeCase{"Select", "0,0,200,30", "2,0,0,4", {0, 0, 200, 30}},
        SizeCase{"Select", "0,0,50,20", "0,7,0,4,0", {0, 0, 200, 20}},
        SizeCase{"Select", "0,0,50,20", "1,7,0,4,0", {0, 0, 50, 80}},
        // Another look has a lying bar's size.
        SizeCase{"XButton", "0,0,40,20", "7,7,0,1,3,0", {0, 0, 120, 20}},
        // No items: nothing along the axis (the factory leaves the size
        // undivided for a count of 0).
        SizeCase{"XButton", "0,0,300,30", "0,7,0,1,0,0", {0, 0, 0, 30}},
        SizeCase{"XButton", "0,0,30,30", "2,7,0,1,-4,0", {0, 0, 0, 30}},
        // Counts beyond the largest bar read as that bar.
        SizeCase{"XButton", "0,0,10,10", "3,7,0,1,100000,0", {0, 0, 10, 10 * kMaxXButtonItems}}));

// ---- Presses ------------------------------------------------------------------------

struct PressCase {
    const char* key;
    const char* p1;
    const char* p4;
    int x, y;
    int selected;
};

class XButtonPress : public ::testing::TestWithParam<PressCase> {};

TEST_P(XButtonPress, SelectsTheItemUnderThePointerThenNotifiesThenRunsTheCommand) {
    const PressCase& c = GetParam();
    ICPanel panel;
    panel.Add(c.key, kId, c.p1, "10,1,0", "Off#Slow#Fast", c.p4, "picked");
    OperationLog log(panel, kId, Whole);
    panel.Click(kId, c.x, c.y);
    const std::string v = " " + std::to_string(c.selected);
    EXPECT_EQ(log.events, (std::vector<std::string>{"notice " + std::to_string(kId) + v,
                                                    "command picked" + v}));
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), c.selected);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, XButtonPress,
    ::testing::Values(PressCase{"XButton", "0,0,300,30", "0,7,0,1,3,0", 150, 15, 1},
                      PressCase{"XButton", "0,0,300,30", "0,7,0,1,3,0", 299, 29, 2},
                      PressCase{"XButton", "0,0,300,30", "0,7,0,1,3,2", 0, 0, 0},
                      PressCase{"XButton", "0,0,60,90", "1,7,0,1,3,0", 59, 30, 1},
                      PressCase{"XButton", "0,0,60,90", "1,7,0,1,3,0", 0, 89, 2},
                      PressCase{"Select", "0,0,240,20", "2,15,0,3,0", 160, 19, 2},
                      PressCase{"Select", "0,0,100,60", "3,15,0,3,2", 99, 19, 0},
                      PressCase{"Select", "0,0,100,60", "3,15,0,3,0", 50, 20, 1}));

TEST(XButton, PressingTheSelectedItemAgainStillNotifiesAndRunsTheCommand) {
    ICPanel panel;
    panel.Add("XButton", kId, "0,0,300,30", "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0", "picked");
    OperationLog log(panel, kId, Whole);
    panel.Click(kId, 150, 15);
    panel.Click(kId, 120, 5);
    EXPECT_EQ(log.events.size(), 4u);
    EXPECT_EQ(log.events[2], "notice " + std::to_string(kId) + " 1");
    EXPECT_EQ(log.events[3], "command picked 1");
    // Nothing on release, and a double-click selects once.
    panel.host().ClearRecordedCommands();
    POINT p = panel.Screen(kId, 250, 15);
    panel.display().DoubleClick(p.x, p.y);
    EXPECT_EQ(log.events.size(), 6u);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 2.0);
}

TEST(XButton, EmptyCommandNotifiesAndRunsNothing) {
    ICPanel panel;
    panel.Add("XButton", kId, "0,0,300,30", "10,1,0", "", "0,7,0,1,3,0", "");
    OperationLog log(panel, kId, Whole);
    panel.Click(kId, 250, 10);
    EXPECT_EQ(log.events, (std::vector<std::string>{"notice " + std::to_string(kId) + " 2"}));
}

TEST(XButton, OverlongCommandIsCutTo63Characters) {
    ICPanel panel;
    const std::string command(200, 'c');
    panel.Add("XButton", kId, "0,0,300,30", "10,1,0", "", "0,7,0,1,3,0", command.c_str());
    panel.Click(kId, 250, 10);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{std::string(63, 'c')}));
}

// A bar narrower than its count has items of width 0 (and a window of width
// 0): a press that reaches it anyway keeps the selection.
TEST(XButton, PressWithoutItemSizeKeepsTheSelection) {
    ICPanel panel;
    panel.Add("Select", kId, "0,0,3,30", "10,1,0", "a#b#c#d", "2,15,0,4,2", "picked");
    panel.Add("XButton", kId + 1, "0,40,30,2", "10,1,0", "a#b#c", "1,7,0,1,3,1", "picked");
    EXPECT_EQ(panel.Rect(kId).right, 0);
    for (int id : {kId, kId + 1}) {
        SendMessageA(panel.IC(id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageA(panel.IC(id), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 2.0);
    EXPECT_EQ(panel.ctrl().getICValue(kId + 1, 0), 1.0);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"picked", "picked"}));
}

TEST(XButton, AnotherLookNeitherSelectsNorDrawsButStillReports) {
    ICPanel panel;
    panel.Add("XButton", kId, "0,0,40,20", "10,1,0", "a#b#c", "4,7,0,1,3,1", "picked");
    panel.Click(kId, 100, 10);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"picked"}));
    // One colour, the paint's background: no bevels, no captions.
    ICPanel::Picture pic = panel.Grab(kId);
    ASSERT_EQ(pic.width, 120);
    EXPECT_EQ(pic.Count(pic.at(0, 0)), pic.width * pic.height);
}

// The command may close the control (and destroy the IC) under the press.
TEST(XButton, CommandThatClosesTheControlEndsThePressSafely) {
    ICPanel panel;
    panel.Add("XButton", kId, "0,0,300,30", "10,1,0", "a#b#c", "0,7,0,1,3,0", "close");
    const HWND ic = panel.IC(kId);
    panel.host().SetCommandHook([&](const std::string&) { panel.Close(); });
    panel.Click(kId, 150, 15);
    EXPECT_FALSE(IsWindow(ic));
}

// ---- Buttons --------------------------------------------------------------------------

TEST(XButton, LyingButtonsAreRaisedExceptTheSelectedOneWhichIsSunk) {
    ICPanel panel;
    panel.Add("XButton", kId, "0,0,300,30", "10,1,0", "Off#Slow#Fast",
              ("0," + Face() + ",0,1,3,0").c_str(), "");
    ExpectButton(panel, 0, 0, 100, 30, true);
    ExpectButton(panel, 100, 0, 100, 30, false);
    ExpectButton(panel, 200, 0, 100, 30, false);
    panel.Click(kId, 150, 15);
    ExpectButton(panel, 0, 0, 100, 30, false);
    ExpectButton(panel, 100, 0, 100, 30, true);
    ExpectButton(panel, 200, 0, 100, 30, false);
}

TEST(XButton, StandingButtonsAreRaisedExceptTheSelectedOneWhichIsSunk) {
    ICPanel panel;
    panel.Add("XButton", kId, "0,0,80,90", "10,1,0", "a#b#c", ("1," + Face() + ",0,1,3,2").c_str(),
              "");
    ExpectButton(panel, 0, 0, 80, 30, false);
    ExpectButton(panel, 0, 30, 80, 30, false);
    ExpectButton(panel, 0, 60, 80, 30, true);
    panel.Click(kId, 40, 5);
    ExpectButton(panel, 0, 0, 80, 30, true);
    ExpectButton(panel, 0, 60, 80, 30, false);
}

TEST(XButton, ShadeIsFiftyPerDepthStepReducedToAByteAndSelectUsesOne) {
    ICPanel panel;
    // No captions, so the face's middle row is bare at x = 3.
    panel.Add("XButton", kId, "0,0,300,40", "10,1,0", "", ("0," + Face() + ",0,6,3,0").c_str(), "");
    EXPECT_EQ(panel.Pixel(kId, 103, 20), LightenColor(kFace, 44));  // 300 & 255
    EXPECT_NE(panel.Pixel(kId, 103, 3), LightenColor(kFace, 44));
    ICPanel select;
    select.Add("Select", kId, "0,0,100,40", "10,1,0", "", ("0," + Face() + ",0,3,0").c_str(), "");
    EXPECT_EQ(select.Pixel(kId, 103, 20), LightenColor(kFace, 50));
    // Standing, the shade runs across: the middle column is the light one.
    ICPanel standing;
    standing.Add("XButton", kId, "0,0,100,90", "10,1,0", "", ("1," + Face() + ",0,6,3,0").c_str(),
                 "");
    EXPECT_EQ(standing.Pixel(kId, 50, 45), LightenColor(kFace, 44));
    EXPECT_NE(standing.Pixel(kId, 4, 45), LightenColor(kFace, 44));
}

// ---- Captions -------------------------------------------------------------------------

TEST(XButton, EachItemShowsItsCaptionAndAMissingOneRepeatsThePrevious) {
    ICPanel panel;
    const std::string p4 = "0," + Face() + ",0,1,3,1";
    panel.Add("XButton", kId, "0,0,300,30", "10,1,0", "A#B", p4.c_str(), "");
    // Item 1 is sunk: compare the raised items 0 and 2 with item 1 raised in
    // a second bar.
    const std::vector<COLORREF> a = Cell(panel, 0, 0, 100, 30), b2 = Cell(panel, 200, 0, 100, 30);
    panel.ctrl().setICValue(kId, 0, 0);
    const std::vector<COLORREF> b1 = Cell(panel, 100, 0, 100, 30);
    EXPECT_EQ(b2, b1);
    EXPECT_NE(a, b1);
}

TEST(XButton, EmptyCaptionListAndOtherAlignmentsShowNoText) {
    ICPanel panel;
    const std::string p4 = "0," + Face() + ",0,1,3,0";
    panel.Add("XButton", kId, "0,0,300,30", "10,3,0", "Off#Slow#Fast", p4.c_str(), "");
    const std::vector<COLORREF> noAlignment = Cell(panel, 0, 0, 300, 30);
    ICPanel empty;
    empty.Add("XButton", kId, "0,0,300,30", "10,1,0", "", p4.c_str(), "");
    EXPECT_EQ(Cell(empty, 0, 0, 300, 30), noAlignment);
    ICPanel shown;
    shown.Add("XButton", kId, "0,0,300,30", "10,1,0", "Off#Slow#Fast", p4.c_str(), "");
    EXPECT_NE(Cell(shown, 0, 0, 300, 30), noAlignment);
}

struct AlignCase {
    int align;
    int left, right;  // the caption's columns lie within [left, right) of the cell
};

class XButtonAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(XButtonAlign, CaptionSitsWhereItsAlignmentPutsIt) {
    const AlignCase& c = GetParam();
    ICPanel panel;
    const std::string p2 = "10," + std::to_string(c.align) + ",0";
    // White text on a flat face (depth 0), in the second of two items.
    panel.Add("XButton", kId, "0,0,400,30", p2.c_str(), "Wide#Wide", "0,0,16777215,0,2,0", "");
    ICPanel::Picture pic = panel.Grab(kId);
    int first = -1, last = -1;
    for (int x = 200; x < 400; ++x)
        for (int y = 3; y < 27; ++y)
            if (pic.at(x, y) == kWhite) {
                if (first < 0) first = x;
                last = x;
            }
    ASSERT_GE(first, 0);
    EXPECT_GE(first - 200, c.left);
    EXPECT_LT(last - 200, c.right);
}

INSTANTIATE_TEST_SUITE_P(Alignments, XButtonAlign,
                         ::testing::Values(AlignCase{0, 6, 60}, AlignCase{1, 70, 130},
                                           AlignCase{2, 140, 194}));

// ---- Check boxes ----------------------------------------------------------------------

TEST(XButton, SelectListOfFourCheckBoxesOnWhiteWithTheThirdCrossed) {
    ICPanel panel;
    panel.Add("Select", kId, "0,0,200,60", "10,1,0", "a#b#c#d", "3,15,0,4,2", "");
    // Each item is 15 high; its box starts 15 / 2 - 5 = 2 below the item's top.
    for (int i = 0; i < 4; ++i) ExpectBox(panel, 0, 15 * i + 2, i == 2);
    EXPECT_EQ(panel.Pixel(kId, 199, 59), kWhite);
    // Every caption is drawn in black from x = 20, left-aligned.
    ICPanel::Picture pic = panel.Grab(kId);
    for (int i = 0; i < 4; ++i) {
        EXPECT_GT(pic.Count(kBlack, 20, 15 * i, 40, 15 * i + 15), 0) << i;
        EXPECT_EQ(pic.Count(kBlack, 40, 15 * i, 200, 15 * i + 15), 0) << i;
        EXPECT_EQ(pic.Count(kBlack, 12, 15 * i, 20, 15 * i + 15), 0) << i;
    }
    EXPECT_NE(Cell(panel, 20, 0, 20, 15), Cell(panel, 20, 15, 20, 15));
}

TEST(XButton, LyingCheckBoxesCrossTheSelectedOneAndFollowPresses) {
    ICPanel panel;
    const std::string p4 = "2," + Face() + ",0,1,3,0";
    panel.Add("XButton", kId, "0,0,60,24", "10,2,0", "a#b#c", p4.c_str(), "");
    for (int i = 0; i < 3; ++i) ExpectBox(panel, 60 * i, 7, i == 0);
    // The pictures are 12 x 13: the rest of their 16 x 16 blit is the face.
    EXPECT_EQ(panel.Pixel(kId, 13, 8), static_cast<COLORREF>(kFace));
    EXPECT_EQ(panel.Pixel(kId, 3, 21), static_cast<COLORREF>(kFace));
    panel.Click(kId, 130, 2);
    for (int i = 0; i < 3; ++i) ExpectBox(panel, 60 * i, 7, i == 2);
}

// ---- The value channel ----------------------------------------------------------------

TEST(XButton, AnyChannelReadsAndWritesTheSelection) {
    ICPanel panel;
    panel.Add("Select", kId, "0,0,200,60", "10,1,0", "a#b#c#d", "3,15,0,4,0", "picked");
    for (int m : {0, 1, 7, -3}) EXPECT_EQ(panel.ctrl().getICValue(kId, m), 0.0);
    panel.ctrl().setICValue(kId, 5, 2);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 2.0);
    for (int i = 0; i < 4; ++i) ExpectBox(panel, 0, 15 * i + 2, i == 2);
    panel.ctrl().setICValue(kId, 0, 3.9);  // toward zero
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 3.0);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

TEST(XButton, SelectionOutsideTheItemsCrossesNoVisibleBox) {
    ICPanel panel;
    panel.Add("Select", kId, "0,0,200,60", "10,1,0", "a#b#c#d", "3,15,0,4,0", "");
    for (double v : {-1.0, 4.0, 1e12, -1e12, std::nan("")}) {
        panel.ctrl().setICValue(kId, 0, v);
        for (int i = 0; i < 4; ++i) ExpectBox(panel, 0, 15 * i + 2, std::isnan(v) && i == 0);
    }
    panel.ctrl().setICValue(kId, 0, 1e12);  // beyond int: saturates
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 2147483647.0);
    panel.ctrl().setICValue(kId, 0, std::nan(""));
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
}

TEST(XButton, RightButtonOpensTheAboutBoxAndKeepsTheSelection) {
    ICPanel panel;
    panel.Add("XButton", kId, "0,0,300,30", "10,1,0", "a#b#c", "0,7,0,1,3,1", "picked");
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 250, 15);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

TEST(XButton, LargestBarPaintsAndAnswers) {
    ICPanel panel;
    panel.Add("XButton", kId, "0,0,2,20", "10,1,0", "a#b", "2,7,0,1,100000,5", "");
    EXPECT_EQ(panel.Rect(kId).right, 2 * kMaxXButtonItems);
    panel.Click(kId, 101, 10);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
}

}  // namespace
