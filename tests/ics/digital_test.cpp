// The Digital IC through a control: clicks on the two buttons step the number
// and keep it between the bounds (the minimum winning), the notice before the
// command, the script's value stored as given, the frame, buttons and number
// as drawn, and sizes and values at the ends of their ranges.
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "container/command_block.h"
#include "ic_panel.h"
#include "operation_log.h"

using namespace win;

namespace {

constexpr int kId = 60;
// A 100 x 30 Digital: the buttons start at x = 83, the lower one at y = 15.
constexpr const char* kRect = "10,10,100,30";
constexpr int kW = 100, kH = 30;
constexpr int kUpX = 90, kUpY = 5, kDownX = 90, kDownY = 25;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

void AddDigital(ICPanel& panel, const char* p3, const char* command = "stepped", int id = kId,
                const char* p1 = kRect, const char* p2 = "12,1,0") {
    panel.Add("Digital", id, p1, p2, p3, command);
}

// ---- Stepping -------------------------------------------------------------------------

struct StepCase {
    const char* p3;
    bool up;
    double expected;
};

class DigitalStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(DigitalStep, ClickStepsAndKeepsTheValueBetweenTheBounds) {
    const StepCase& c = GetParam();
    ICPanel panel;
    AddDigital(panel, c.p3);
    if (c.up)
        panel.Click(kId, kUpX, kUpY);
    else
        panel.Click(kId, kDownX, kDownY);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bounds, DigitalStep,
    ::testing::Values(StepCase{"10,0,0.5,2", true, 2.5}, StepCase{"10,0,0.5,2", false, 1.5},
                      StepCase{"10,0,0.5,10", true, 10}, StepCase{"10,0,0.5,0.2", false, 0},
                      // All four missing: 1, 1, 1, 1.
                      StepCase{"", true, 1}, StepCase{"", false, 1},
                      // A minimum above the maximum wins.
                      StepCase{"0,5,1,3", true, 5}, StepCase{"0,5,1,3", false, 5},
                      // An initial value outside the bounds is clamped by the first click.
                      StepCase{"10,0,1,50", false, 10}, StepCase{"10,0,1,-50", true, 0},
                      // Infinite steps land on the bounds.
                      StepCase{"10,0,inf,2", true, 10}, StepCase{"10,0,inf,2", false, 0},
                      // A step that gives no number lands on the minimum.
                      StepCase{"10,-3,nan,2", true, -3}, StepCase{"10,-3,inf,inf", false, -3}));

TEST(Digital, OnlyTheButtonColumnStepsAndRowHalfIsTheLowerButton) {
    ICPanel panel;
    AddDigital(panel, "100,0,1,50");
    OperationLog log(panel, kId);
    panel.Click(kId, kW - 18, kUpY);  // the number area
    panel.Click(kId, 10, kDownY);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
    EXPECT_TRUE(log.events.empty());
    panel.Click(kId, kW - 17, kH / 2 - 1);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 51.0);
    panel.Click(kId, kW - 1, kH / 2);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
    panel.Click(kId, kW - 1, kH - 1);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 49.0);
    panel.Click(kId, kW - 1, 0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
}

TEST(Digital, EachClickStepsOnceThenNotifiesThenRunsTheCommand) {
    ICPanel panel;
    AddDigital(panel, "10,0,0.5,2");
    OperationLog log(panel, kId);
    panel.Click(kId, kUpX, kUpY);
    panel.Click(kId, kDownX, kDownY);
    panel.Click(kId, kDownX, kDownY);
    const std::string notice = "notice " + std::to_string(kId);
    EXPECT_EQ(log.events, (std::vector<std::string>{notice + " 2.5", "command stepped 2.5",
                                                    notice + " 2", "command stepped 2",
                                                    notice + " 1.5", "command stepped 1.5"}));
    // Nothing on release, and a double-click steps once.
    POINT p = panel.Screen(kId, kUpX, kUpY);
    panel.display().AdvanceTime(GetDoubleClickTime() + 1);
    panel.display().DoubleClick(p.x, p.y);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 2.0);
    EXPECT_EQ(log.events.size(), 8u);
}

TEST(Digital, EmptyCommandNotifiesAndRunsNothing) {
    ICPanel panel;
    AddDigital(panel, "10,0,0.5,2", "");
    OperationLog log(panel, kId);
    panel.Click(kId, kUpX, kUpY);
    EXPECT_EQ(log.events, (std::vector<std::string>{"notice " + std::to_string(kId) + " 2.5"}));
}

TEST(Digital, OverlongCommandIsCutTo63Characters) {
    ICPanel panel;
    const std::string command(300, 'd');
    AddDigital(panel, "10,0,0.5,2", command.c_str());
    panel.Click(kId, kUpX, kUpY);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{std::string(63, 'd')}));
}

// The command may close the control (and destroy the IC) under the click.
TEST(Digital, CommandThatClosesTheControlEndsTheClickSafely) {
    ICPanel panel;
    AddDigital(panel, "10,0,0.5,2", "close");
    const HWND ic = panel.IC(kId);
    panel.host().SetCommandHook([&](const std::string&) { panel.Close(); });
    panel.Click(kId, kUpX, kUpY);
    EXPECT_FALSE(IsWindow(ic));
}

// ---- The value channel ----------------------------------------------------------------

TEST(Digital, ScriptValueIsStoredUnclampedUntilTheNextClick) {
    ICPanel panel;
    AddDigital(panel, "10,0,0.5,2");
    for (int m : {0, 3, -1}) EXPECT_EQ(panel.ctrl().getICValue(kId, m), 2.0);
    panel.ctrl().setICValue(kId, 4, 1000);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1000.0);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
    panel.Click(kId, kDownX, kDownY);  // 999.5, clamped by the maximum
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 10.0);
    panel.ctrl().setICValue(kId, 0, 0.1 + 0.2);  // kept exactly
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.1 + 0.2);
    panel.ctrl().setICValue(kId, 0, std::nan(""));
    EXPECT_TRUE(std::isnan(panel.ctrl().getICValue(kId, 0)));
    panel.Click(kId, kUpX, kUpY);  // no number: the minimum
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    panel.ctrl().setICValue(kId, 0, -std::numeric_limits<double>::infinity());
    panel.Click(kId, kUpX, kUpY);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
}

TEST(Digital, RightButtonOpensTheAboutBoxAndKeepsTheValue) {
    ICPanel panel;
    AddDigital(panel, "10,0,0.5,2");
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, kUpX, kUpY);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 2.0);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

// ---- Painting -------------------------------------------------------------------------

TEST(Digital, SunkenWhiteBoxWithTwoRaisedArrowButtons) {
    ICPanel panel;
    AddDigital(panel, "10,0,0.5,2", "", kId, kRect, "12,3,0");  // alignment 3: no number
    const COLORREF grey = PaletteColor(8), face = PaletteColor(7);
    // Outer edge sunk: grey top and left, white right and bottom.
    EXPECT_EQ(panel.Pixel(kId, 0, 10), grey);
    EXPECT_EQ(panel.Pixel(kId, 40, 0), grey);
    EXPECT_EQ(panel.Pixel(kId, kW - 1, 10), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 40, kH - 1), kWhite);
    // The face ring inside it, then white.
    EXPECT_EQ(panel.Pixel(kId, 1, 10), face);
    EXPECT_EQ(panel.Pixel(kId, 40, 1), face);
    EXPECT_EQ(panel.Pixel(kId, 40, kH - 2), face);
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.Count(kWhite, 2, 2, kW - 19, kH - 2), (kW - 21) * (kH - 4));
    // Upper button 83..98 x 1..14, lower 83..98 x 15..28, raised.
    EXPECT_EQ(panel.Pixel(kId, 83, 5), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 90, 1), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 98, 5), grey);
    EXPECT_EQ(panel.Pixel(kId, 90, 14), grey);
    EXPECT_EQ(panel.Pixel(kId, 83, 20), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 90, 15), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 98, 20), grey);
    EXPECT_EQ(panel.Pixel(kId, 90, 28), grey);
    // Arrows of height 4: up from its apex at (91, 5) (the apex itself is the
    // end point of the arrow's middle line), down to its apex at (91, 23).
    EXPECT_EQ(panel.Pixel(kId, 91, 6), kBlack);
    EXPECT_EQ(panel.Pixel(kId, 91, 5), face);
    EXPECT_EQ(pic.Count(kBlack, 84, 2, 98, 14), pic.Count(kBlack, 84, 16, 98, 28));
    EXPECT_GT(pic.Count(kBlack, 84, 2, 98, 14), 4);
    EXPECT_EQ(panel.Pixel(kId, 91, 23), kBlack);
    EXPECT_EQ(panel.Pixel(kId, 91, 24), face);
    // Wider at the base than at the apex.
    EXPECT_GT(pic.Count(kBlack, 84, 9, 98, 10), pic.Count(kBlack, 84, 6, 98, 7));
    EXPECT_GT(pic.Count(kBlack, 84, 20, 98, 21), pic.Count(kBlack, 84, 23, 98, 24));
    // No number anywhere.
    EXPECT_EQ(pic.Count(kBlack, 0, 0, kW - 18, kH), 0);
}

TEST(Digital, ClickShowsTheSteppedNumber) {
    ICPanel panel;
    AddDigital(panel, "10,0,0.5,2");
    AddDigital(panel, "10,0,0.5,2.5", "", kId + 1, "10,50,100,30");
    AddDigital(panel, "10,0,0.5,2", "", kId + 2, "10,90,100,30");
    const std::vector<COLORREF> twoAndHalf = panel.Grab(kId + 1).pixels;
    const std::vector<COLORREF> two = panel.Grab(kId + 2).pixels;
    ASSERT_NE(twoAndHalf, two);
    EXPECT_EQ(panel.Grab(kId).pixels, two);
    panel.Click(kId, kUpX, kUpY);
    EXPECT_EQ(panel.Grab(kId).pixels, twoAndHalf);
    panel.ctrl().setICValue(kId, 0, 2);
    EXPECT_EQ(panel.Grab(kId).pixels, two);
}

struct AlignCase {
    int align;
    int left, right;  // the number's black columns lie within [left, right)
};

class DigitalAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(DigitalAlign, NumberSitsWhereItsAlignmentPutsIt) {
    const AlignCase& c = GetParam();
    ICPanel panel;
    const std::string p2 = "12," + std::to_string(c.align) + ",0";
    // 200 wide: left from 4, centred on 92, right-aligned to end at 180.
    AddDigital(panel, "1000,0,1,123", "", kId, "10,10,200,30", p2.c_str());
    ICPanel::Picture pic = panel.Grab(kId);
    int first = -1, last = -1;
    for (int x = 0; x < 182; ++x)
        for (int y = 0; y < 30; ++y)
            if (pic.at(x, y) == kBlack) {
                if (first < 0) first = x;
                last = x;
            }
    ASSERT_GE(first, 0);
    EXPECT_GE(first, c.left);
    EXPECT_LT(last, c.right);
    // The number is centred on row 15 (12 points: top 15 - 8 = 7).
    EXPECT_EQ(pic.Count(kBlack, 0, 0, 182, 7), 0);
}

INSTANTIATE_TEST_SUITE_P(Alignments, DigitalAlign,
                         ::testing::Values(AlignCase{0, 4, 50}, AlignCase{1, 62, 122},
                                           AlignCase{2, 130, 181}));

TEST(Digital, StyleChangesTheNumbersLook) {
    ICPanel panel;
    AddDigital(panel, "10,0,0.5,2", "", kId, "10,10,100,30", "12,0,0");
    AddDigital(panel, "10,0,0.5,2", "", kId + 1, "10,50,100,30", "12,0,1");
    const ICPanel::Picture plain = panel.Grab(kId), bold = panel.Grab(kId + 1);
    // Bold strokes cover more of the white (some of it in grey, smoothed).
    auto white = [](const ICPanel::Picture& p) { return p.Count(kWhite, 2, 2, 82, 28); };
    EXPECT_LT(white(bold), white(plain));
    EXPECT_GT(plain.Count(kBlack, 2, 2, 82, 28), 0);
}

// Sizes and values at the ends of their ranges paint and answer.
TEST(Digital, ExtremeSizesAndValuesPaintWithoutFault) {
    ICPanel panel;
    const char* rects[] = {"0,0,0,0", "-2147483648,-2147483648,-2147483648,-2147483648",
                           "2147483647,2147483647,2147483647,2147483647", "0,0,2147483647,30",
                           "0,0,30,-2147483648"};
    int id = kId;
    for (const char* rect : rects) {
        AddDigital(panel, "1e308,-1e308,1e308,1e308", "", id, rect, "2147483647,1,4");
        AddDigital(panel, "10,0,1,5", "", id + 1, rect, "-2147483648,2,1");
        id += 2;
    }
    panel.ctrl().setICValue(kId, 0, std::numeric_limits<double>::infinity());
    for (int i = kId; i < id; ++i) SendDlgItemMessage(panel.container(), i, WM_COMMAND, 9999, 9999);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), std::numeric_limits<double>::infinity());
    EXPECT_EQ(panel.ctrl().getICValue(kId + 3, 0), 5.0);
}

// A window narrower than the buttons steps wherever it is pressed.
TEST(Digital, NarrowWindowIsAllButtons) {
    ICPanel panel;
    AddDigital(panel, "10,0,1,5", "", kId, "10,10,6,6");
    panel.Click(kId, 1, 1);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 6.0);
    panel.Click(kId, 1, 3);
    panel.Click(kId, 1, 4);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 4.0);
}

}  // namespace
