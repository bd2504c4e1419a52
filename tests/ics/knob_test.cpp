// The Knob and RSwitch ICs through a control: the dial's size and look in
// every style, values set and read with the scale, turning by drag with its
// jump limit, steps and whole positions, the double knob's two dots, the
// value tooltip, the release's notice and command (in that order), and
// dials without extent, step, scale or divisions.
#include <cmath>
#include <string>
#include <vector>

#include "container/command_block.h"
#include "ic_panel.h"
#include "ics/ic_knob.h"

using namespace win;

namespace {

constexpr int kId = 40;
constexpr COLORREF kNavy = 0x800000;  // palette 1, the scale
constexpr COLORREF kRed = 0x0000FF;   // palette 12, the pointer

// The example dial: w 100 with bezel 4 and gap 6 gives R 35 and W 100, the
// centre (50, 50); blue body, navy scale, red pointer, ten divisions.
constexpr const char* kDialP1 = "20,20,100,100";
constexpr const char* kDialP2 = "4,6,9,1,12,10";
constexpr int kCentre = 50;

void AddKnob(ICPanel& panel, const char* p3, const char* command = "turned",
             const char* p2 = kDialP2, const char* p1 = kDialP1, int id = kId) {
    panel.Add("Knob", id, p1, p2, p3, command);
}

CICKnob& Knob(ICPanel& panel, int id = kId) {
    return *dynamic_cast<CICKnob*>(CWnd::FromHandlePermanent(panel.IC(id)));
}

// The client point at radius r and angle deg (counter-clockwise from three
// o'clock) around the centre.
POINT Around(int centre, double r, double deg) {
    const double a = deg * 3.141592653589793 / 180;
    return POINT{static_cast<int>(std::lround(centre + r * std::cos(a))),
                 static_cast<int>(std::lround(centre - r * std::sin(a)))};
}

// Moves the pressed pointer around the centre from one angle to another in
// steps of 2 degrees, as a hand turning the knob would.
void Sweep(ICPanel& panel, int centre, double r, double fromDeg, double toDeg, int id = kId) {
    const double step = fromDeg < toDeg ? 2 : -2;
    for (double deg = fromDeg; (step > 0) ? deg < toDeg : deg > toDeg; deg += step) {
        POINT p = Around(centre, r, deg);
        panel.Move(id, p.x, p.y);
    }
    POINT p = Around(centre, r, toDeg);
    panel.Move(id, p.x, p.y);
}

// ---- Creation and look -------------------------------------------------------------

TEST(Knob, ExampleDialHasItsSizeScaleAndPointer) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,1,0");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 20);
    EXPECT_EQ(rc.top, 20);
    EXPECT_EQ(rc.right - rc.left, 100);
    EXPECT_EQ(rc.bottom - rc.top, 110);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);

    ICPanel::Picture pic = panel.Grab(kId);
    // Button-face background in the corners.
    EXPECT_EQ(pic.at(0, 0), PaletteColor(7));
    EXPECT_EQ(pic.at(99, 109), PaletteColor(7));
    // The pointer dot of 50 is at the top, at radius R - 10 = 25.
    EXPECT_EQ(pic.at(kCentre, 25), kRed);
    EXPECT_EQ(pic.Count(kRed, 0, 30, 100, 110), 0);
    // The scale arc (radius 45) runs over the top and leaves the bottom open.
    EXPECT_EQ(pic.at(kCentre, 5), kNavy);
    EXPECT_EQ(pic.at(5, kCentre), kNavy);
    EXPECT_NE(pic.at(kCentre, 95), kNavy);
    // The min and max labels sit below the dial, left and right of the centre.
    EXPECT_GT(pic.Count(kNavy, 20, 93, 45, 110), 0);
    EXPECT_GT(pic.Count(kNavy, 55, 93, 80, 110), 0);
    // The body is lighter on the left; the bezel shades white to dark grey.
    EXPECT_GT(GetGValue(pic.at(20, kCentre)), GetGValue(pic.at(80, kCentre)));
    EXPECT_GT(GetRValue(pic.at(13, kCentre)), 200);
    EXPECT_LT(GetRValue(pic.at(87, kCentre)), 100);
}

struct SizeCase {
    const char* key;
    const char* p1;
    const char* p2;
    const char* p3;
    int width, height;  // of the window
};

class KnobSize : public ::testing::TestWithParam<SizeCase> {};

// W = 2 (R + b + g) + 10 with R = w / 2 - b - g - 5: an even w is kept, an
// odd one loses its last pixel; the height of the script is ignored.
TEST_P(KnobSize, WindowIsTheSquareDialAndALabelRow) {
    const SizeCase& c = GetParam();
    ICPanel panel;
    panel.Add(c.key, kId, c.p1, c.p2, c.p3, "");
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.width);
    EXPECT_EQ(rc.bottom - rc.top, c.height);
    panel.ctrl().setICValue(kId, 0, 3);  // a paint keeps the size
    rc = panel.Rect(kId);
    EXPECT_EQ(rc.right - rc.left, c.width);
    EXPECT_EQ(rc.bottom - rc.top, c.height);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KnobSize,
    ::testing::Values(SizeCase{"Knob", "10,10,100,40", "4,6", "0,100,50,1,1,0", 100, 110},
                      SizeCase{"Knob", "10,10,121,121", "5,3", "0,100,50,1,1,2", 120, 130},
                      SizeCase{"RSwitch", "10,10,80,80", "2,2,9,1,12,4", "1,3", 80, 90},
                      SizeCase{"Knob", "10,10,6,6", "4,6", "0,100,50,1,1,0", 6, 16},
                      // A negative side is none; a huge one is bounded.
                      SizeCase{"Knob", "10,10,-50,50", "4,6", "0,100,50,1,1,0", 0, 10},
                      SizeCase{"Knob", "10,10,2000000000,9", "2000000000,6", "0,100,50,1,1,0",
                               kMaxKnobSide, kMaxKnobSide + 10}));

TEST(Knob, RSwitchIsASwitchFromZeroToTenAtTheGivenPosition) {
    ICPanel panel;
    panel.Add("RSwitch", kId, kDialP1, "4,6,9,1,12,4", "1,3", "");
    const CICKnob& knob = Knob(panel);
    EXPECT_EQ(knob.m_style, 1);
    EXPECT_EQ(knob.m_min, 0.0);
    EXPECT_EQ(knob.m_max, 10.0);
    EXPECT_EQ(knob.m_step, 0.1);
    EXPECT_EQ(knob.m_scale, 1.0);
    EXPECT_EQ(knob.m_divisions, 4);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 3.0);
}

TEST(Knob, EmptyKnobStringsReadAsOnes) {
    ICPanel panel;
    panel.Add("Knob", kId, kDialP1, "", "", "");
    const CICKnob& knob = Knob(panel);
    EXPECT_EQ(knob.m_style, 1);
    EXPECT_EQ(knob.m_value, 1.0);
    EXPECT_EQ(knob.m_min, 1.0);
    EXPECT_EQ(knob.m_max, 1.0);
    EXPECT_EQ(knob.m_step, 1.0);
    EXPECT_EQ(knob.m_scale, 1.0);
    EXPECT_EQ(knob.m_radius, 100 / 2 - 1 - 1 - 5);
}

// The lever of a four-position switch at position 2 stands upright (tip at
// the top), its right side grey and its left white; below the middle
// position the sides are the other way round.
TEST(Knob, SwitchLeverTurnsItsLightSideAtTheMiddlePosition) {
    ICPanel panel;
    panel.Add("RSwitch", kId, kDialP1, "4,6,9,1,12,4", "1,2", "");
    EXPECT_EQ(panel.Pixel(kId, 54, 20), PaletteColor(8));
    EXPECT_EQ(panel.Pixel(kId, 46, 20), PaletteColor(15));
    // The position mark at radius R - 8 on the lever's tip side.
    EXPECT_EQ(panel.Pixel(kId, kCentre, 23), kRed);
    // Just below the middle the lever is a pixel narrower (its offset is
    // cut to 3) and its sides are the other way round.
    panel.ctrl().setICValue(kId, 0, 1.9999999);
    EXPECT_EQ(panel.Pixel(kId, 53, 20), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 47, 20), PaletteColor(8));
}

// The five dots of a four-position switch lie on the scale between radius
// 45 and 50, with the arc at radius 47.
TEST(Knob, SwitchShowsItsPositionDotsOnTheArc) {
    ICPanel panel;
    panel.Add("RSwitch", kId, kDialP1, "4,6,9,1,12,4", "1,2", "");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.at(kCentre, 3), kNavy);  // arc at the top
    EXPECT_EQ(pic.at(kCentre, 2), kNavy);  // the dot of position 2 around (50, 2)
    EXPECT_EQ(pic.at(kCentre, 95), PaletteColor(7));
    EXPECT_EQ(pic.Count(kNavy, 0, 96, 100, 110), 0);  // no labels
}

TEST(Knob, PointerKnobHasAFixedBodyAndANeedleToThePosition) {
    ICPanel panel;
    // Six positions; position 3 points straight up.
    AddKnob(panel, "0,100,3,1,1,3", "", "4,6,9,1,12,6");
    ICPanel::Picture pic = panel.Grab(kId);
    // The body (radius 30 around (51, 51)) in blue, whatever R is.
    EXPECT_EQ(pic.at(51, 78), PaletteColor(9));
    EXPECT_NE(pic.at(51, 86), PaletteColor(9));
    // The needle runs up to radius R + b + g - 5 = 40, its round end beyond
    // the body; below the hub (radius 18) the body shows.
    EXPECT_NE(pic.at(kCentre, 14), PaletteColor(9));
    EXPECT_NE(pic.at(kCentre, 14), PaletteColor(7));
    EXPECT_EQ(pic.at(kCentre, 75), PaletteColor(9));
    EXPECT_EQ(pic.Count(kNavy, 0, 90, 100, 110), 0);  // no labels
    const std::vector<COLORREF> up = pic.pixels;
    panel.ctrl().setICValue(kId, 0, 0);
    EXPECT_NE(panel.Grab(kId).pixels, up);
}

TEST(Knob, DoubleKnobShowsCoarseAndFineDots) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,1,2", "", "4,6,9,1,12,10", "20,20,140,140");
    // R 55 around (70, 70): coarse 50 at the top at radius 47, fine 0 at
    // the minimum's end at radius 31.
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.at(70, 23), kRed);
    const POINT fine = Around(70, 31, 240);
    EXPECT_EQ(pic.at(fine.x, fine.y), kRed);
    // The dish's two-pixel ring at radius 40.
    EXPECT_GT(GetRValue(pic.at(31, 70)), 200);
    // The labels and the arc as style 0.
    EXPECT_GT(pic.Count(kNavy, 0, 120, 140, 150), 0);
}

TEST(Knob, UnknownStyleDrawsOnlyTheBackground) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,1,7");
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_EQ(pic.Count(PaletteColor(7)), pic.width * pic.height);
    panel.Down(kId, 10, 10);
    Sweep(panel, kCentre, 30, 120, 60);
    panel.Up(kId, 60, 30);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
}

// ---- Values set and read -----------------------------------------------------------

TEST(Knob, ScaleFactorsTheValueTheScriptSees) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,2,0");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 100.0);
    panel.ctrl().setICValue(kId, 0, 30);
    EXPECT_EQ(Knob(panel).m_value, 15.0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 30.0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 3), 30.0);  // every channel
    panel.ctrl().setICValue(kId, 9, 100);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 100.0);
    EXPECT_EQ(panel.Pixel(kId, kCentre, 25), kRed);  // 50 on the scale: the top
}

TEST(Knob, SetValueIsNeitherClampedNorRoundedAndRunsNoCommand) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,1,0");
    panel.ctrl().setICValue(kId, 0, 150.25);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 150.25);
    panel.ctrl().setICValue(kId, 0, -7.125);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), -7.125);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

// A set must leave a value the dial can draw and turn from.
TEST(Knob, SetWithoutAFiniteValueKeepsTheValue) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,1,0");
    for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        panel.ctrl().setICValue(kId, 0, v);
        EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
    }
    EXPECT_EQ(panel.Pixel(kId, kCentre, 25), kRed);
}

TEST(Knob, DoubleKnobSetMovesNeitherDot) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,1,2", "", "4,6,9,1,12,10", "20,20,140,140");
    const std::vector<COLORREF> before = panel.Grab(kId).pixels;
    panel.ctrl().setICValue(kId, 0, 80);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 80.0);
    EXPECT_EQ(panel.Grab(kId).pixels, before);
    EXPECT_EQ(Knob(panel).m_coarse, 50.0);
    EXPECT_EQ(Knob(panel).m_fine, 0.0);
}

TEST(Knob, OtherCommandsLeaveTheBlockAlone) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,1,0");
    SetCommandText("untouched");
    SetCommandValues(1, 2, 3, 4);
    for (int code : {ICCMD_GETSTRING, ICCMD_SETSTRING, ICCMD_GETARRAY, ICCMD_SETARRAY_BEGIN})
        SendDlgItemMessage(panel.container(), kId, WM_COMMAND, code, ICCMD_LPARAM);
    char text[32];
    GetCommandText(text, sizeof text);
    EXPECT_STREQ(text, "untouched");
    double a, b, c, d;
    GetCommandValues(&a, &b, &c, &d);
    EXPECT_EQ(std::vector<double>({a, b, c, d}), std::vector<double>({1, 2, 3, 4}));
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
}

// ---- Turning by drag ---------------------------------------------------------------

TEST(Knob, PressCapturesAndShowsTheTipAndDragShowsTheValue) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,2,0");
    const TrackingTooltipState& tip = panel.display().Tooltip();
    panel.Down(kId, kCentre, 10);
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(tip.text, "value =?");
    const POINT origin = panel.Screen(kId, 0, 0);
    EXPECT_EQ(tip.position.x, origin.x + 2);
    EXPECT_EQ(tip.position.y, origin.y - 18);
    EXPECT_EQ(GetCapture(), panel.IC(kId));
    EXPECT_EQ(Knob(panel).m_value, 50.0);  // the press itself changes nothing

    // Straight up: the angle is taken with pi as 3.14, so the top is 49.98...
    // and a step of 1 cuts it to 49.
    panel.Move(kId, kCentre, 8);
    EXPECT_EQ(Knob(panel).m_value, 49.0);
    EXPECT_EQ(tip.text, "value = 98.000000");  // with the scale 2
    EXPECT_EQ(panel.Pixel(kId, kCentre, 25), kRed);

    panel.Up(kId, kCentre, 8);
    EXPECT_FALSE(tip.visible);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Knob(panel).m_dragging, 0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 98.0);
}

TEST(Knob, MovesWithoutAPressTurnNothing) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,1,0");
    panel.Move(kId, 20, kCentre);
    panel.Move(kId, kCentre, 8);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
    EXPECT_FALSE(panel.display().Tooltip().visible);
}

struct JumpCase {
    double start;
    double expected;
    bool taken;  // the move is not rejected (the tip shows the value)
};

class KnobJump : public ::testing::TestWithParam<JumpCase> {};

// A pointer beyond the maximum's end (below and right of the centre) asks
// for the maximum, which is taken only from within 15 % of the span.
TEST_P(KnobJump, DragBeyondTheMaximumTakesItOnlyFromNearby) {
    const JumpCase& c = GetParam();
    ICPanel panel;
    AddKnob(panel, ("0,100," + std::to_string(c.start) + ",1,1,0").c_str());
    panel.Down(kId, kCentre, kCentre);
    panel.Move(kId, kCentre + 10, kCentre + 40);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), c.expected);
    // A rejected move leaves the tip as the press showed it.
    EXPECT_EQ(panel.display().Tooltip().text,
              c.taken ? "value = 100.000000" : std::string("value =?"));
    panel.Up(kId, kCentre + 10, kCentre + 40);
}

INSTANTIATE_TEST_SUITE_P(Starts, KnobJump,
                         ::testing::Values(JumpCase{50, 50, false}, JumpCase{84, 84, false},
                                           JumpCase{86, 100, true}, JumpCase{100, 100, true}));

TEST(Knob, FarDragMovesNothingUntilThePointerComesNear) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,1,0");
    panel.Down(kId, kCentre, kCentre);
    panel.Move(kId, 20, kCentre + 5);  // near 20: too far
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
    Sweep(panel, kCentre, 30, 180, 100);  // still far on the way up ...
    Sweep(panel, kCentre, 30, 100, -30);  // ... then caught near 50 and turned right
    EXPECT_NEAR(panel.ctrl().getICValue(kId, 0), 90.0, 1.0);
    // Down past the maximum's end and across the gap: the value stays at
    // the maximum instead of leaping to the minimum.
    panel.Move(kId, kCentre + 10, kCentre + 40);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 100.0);
    panel.Move(kId, kCentre - 10, kCentre + 40);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 100.0);
    panel.Up(kId, kCentre - 10, kCentre + 40);
}

struct StepCase {
    const char* p3;
    int angle;  // where the sweep from the top ends
    double expected;
};

class KnobStep : public ::testing::TestWithParam<StepCase> {};

// Dragged values are cut toward zero to a multiple of the step.
TEST_P(KnobStep, DraggedValuesAreMultiplesOfTheStep) {
    const StepCase& c = GetParam();
    ICPanel panel;
    AddKnob(panel, c.p3);
    panel.Down(kId, kCentre, kCentre);
    Sweep(panel, kCentre, 30, 90, c.angle);
    EXPECT_DOUBLE_EQ(panel.ctrl().getICValue(kId, 0), c.expected);
    panel.Up(kId, kCentre, kCentre);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, KnobStep,
    ::testing::Values(StepCase{"0,100,50,0.5,1,0", 90, 49.5},   // 49.985 -> 49.5, not 50
                      StepCase{"0,100,50,0.3,1,0", 180, 19.8},  // 20.000...04 -> 66 steps
                      StepCase{"0,100,50,0.5,1,0", 0, 80.0}, StepCase{"0,100,50,7,1,0", 0, 77.0},
                      // Toward zero below 0 too: -20 / 0.3 -> -66 steps, not -67
                      StepCase{"-100,0,-50,0.3,1,0", 0, -19.8}));

// A scale from 100 down to 0 turns as well: clockwise toward its maximum 0.
TEST(Knob, ReversedScaleTurnsDownward) {
    ICPanel panel;
    AddKnob(panel, "100,0,50,1,1,0");
    EXPECT_EQ(panel.Pixel(kId, kCentre, 25), kRed);
    panel.Down(kId, kCentre, kCentre);
    Sweep(panel, kCentre, 30, 90, 0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 20.0);
    Sweep(panel, kCentre, 30, 0, 180);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 80.0);
    panel.Up(kId, kCentre, kCentre);
}

TEST(Knob, SwitchDragSetsWholePositions) {
    ICPanel panel;
    panel.Add("RSwitch", kId, kDialP1, "4,6,9,1,12,4", "1,3", "");
    panel.Down(kId, kCentre, kCentre);
    Sweep(panel, kCentre, 30, 15, 90);  // from position 3 up to the top
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 2.0);
    EXPECT_EQ(panel.Pixel(kId, 54, 20), PaletteColor(8));  // the lever's sides swapped
    Sweep(panel, kCentre, 30, 90, 230);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    Sweep(panel, kCentre, 30, 230, -70);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 4.0);
    panel.Up(kId, kCentre, kCentre);
}

TEST(Knob, SwitchRejectsAJumpOfMoreThanAThirdOfItsPositions) {
    ICPanel panel;
    panel.Add("RSwitch", kId, kDialP1, "4,6,9,1,12,4", "1,0", "");
    panel.Down(kId, kCentre, kCentre);
    panel.Move(kId, kCentre, 8);  // target 2: 2 > 0.35 * 4
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    panel.Move(kId, 15, 30);  // about 1.2
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    panel.Up(kId, 15, 30);
}

TEST(Knob, PointerKnobDragSetsWholePositions) {
    ICPanel panel;
    AddKnob(panel, "0,100,3,1,1,3", "", "4,6,9,1,12,6");
    panel.Down(kId, kCentre, kCentre);
    Sweep(panel, kCentre, 30, 90, 10);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 5.0);  // target 4.67 rounds to 5
    panel.Up(kId, kCentre, kCentre);
}

// The double knob of the example (R 55 around (70, 70)).
class DoubleKnob : public ::testing::Test {
  protected:
    void SetUp() override {
        AddKnob(panel, "0,100,50,1,2,2", "", "4,6,9,1,12,10", "20,20,140,140");
    }
    ICPanel panel;
    static constexpr int kC = 70;
};

TEST_F(DoubleKnob, PressOnTheFineDotTurnsOnlyTheFineValue) {
    const POINT fine = Around(kC, 31, 240);
    panel.Down(kId, fine.x + 2, fine.y - 2);
    EXPECT_EQ(Knob(panel).m_grabbed, 2);
    Sweep(panel, kC, 31, 240, 90);
    EXPECT_EQ(Knob(panel).m_coarse, 50.0);
    EXPECT_EQ(Knob(panel).m_fine, 49.0);
    EXPECT_DOUBLE_EQ(panel.ctrl().getICValue(kId, 0), 2 * (50 + 4.9));
    EXPECT_EQ(panel.display().Tooltip().text, "value = 109.800000");
    panel.Up(kId, kC, 39);
    // The fine dot is at the top now, inside the coarse one.
    EXPECT_EQ(panel.Pixel(kId, kC, 39), kRed);
    EXPECT_EQ(panel.Pixel(kId, kC, 23), kRed);
}

TEST_F(DoubleKnob, PressOnTheCoarseDotTurnsTheCoarseValue) {
    panel.Down(kId, kC + 4, 23 + 4);
    EXPECT_EQ(Knob(panel).m_grabbed, 1);
    Sweep(panel, kC, 47, 90, 0);
    EXPECT_EQ(Knob(panel).m_coarse, 80.0);
    EXPECT_EQ(Knob(panel).m_fine, 0.0);
    EXPECT_DOUBLE_EQ(panel.ctrl().getICValue(kId, 0), 160.0);
    panel.Up(kId, kC, kC);
}

TEST_F(DoubleKnob, PressBesideTheDotsKeepsWhatWasGrabbed) {
    panel.Down(kId, kC, kC);  // nothing grabbed yet: a drag changes nothing
    Sweep(panel, kC, 47, 90, 60);
    EXPECT_EQ(Knob(panel).m_grabbed, 0);
    EXPECT_DOUBLE_EQ(panel.ctrl().getICValue(kId, 0), 100.0);
    panel.Up(kId, kC, kC);

    panel.Down(kId, kC - 4, 23 - 4);  // the coarse dot, just inside the box
    panel.Up(kId, kC, kC);
    panel.Down(kId, kC + 5, 23);  // 5 pixels off: a miss
    EXPECT_EQ(Knob(panel).m_grabbed, 1);
    Sweep(panel, kC, 47, 90, 60);
    EXPECT_EQ(Knob(panel).m_coarse, 60.0);
    panel.Up(kId, kC, kC);
}

// ---- Release: notice, then command -------------------------------------------------

// Records what the container receives, and when the command runs.
std::vector<std::string>* g_events = nullptr;
WNDPROC g_containerProc = nullptr;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (g_events && msg == WM_COMMAND && lParam == ICNOTIFY_OPERATED)
        g_events->push_back("notice " + std::to_string(wParam));
    if (g_events && msg == WM_SIZE) g_events->push_back("size " + std::to_string(lParam));
    return CallWindowProcA(g_containerProc, hwnd, msg, wParam, lParam);
}

class KnobRelease : public ::testing::Test {
  protected:
    void SetUp() override {
        g_events = &events;
        g_containerProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            panel.container(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
        panel.host().SetCommandHook([this](const std::string& text) {
            events.push_back("command " + text + " " +
                             std::to_string(panel.ctrl().getICValue(kId, 0)));
        });
    }
    void TearDown() override {
        if (IsWindow(panel.container()))
            SetWindowLongPtrA(panel.container(), GWLP_WNDPROC,
                              reinterpret_cast<LONG_PTR>(g_containerProc));
        g_events = nullptr;
    }
    ICPanel panel;
    std::vector<std::string> events;
};

TEST_F(KnobRelease, NotifiesThenRunsTheCommandWithTheNewValueStored) {
    AddKnob(panel, "0,100,50,1,1,0");
    panel.Down(kId, kCentre, kCentre);
    panel.Move(kId, kCentre, 8);
    EXPECT_TRUE(events.empty());  // nothing while dragging
    panel.Up(kId, kCentre, 8);
    EXPECT_EQ(events,
              (std::vector<std::string>{"notice 40", "size 400", "command turned 49.000000"}));
}

TEST_F(KnobRelease, ReleaseWithoutChangeStillNotifiesAndRuns) {
    AddKnob(panel, "0,100,50,1,1,0");
    panel.Click(kId, 2, 2);
    EXPECT_EQ(events,
              (std::vector<std::string>{"notice 40", "size 400", "command turned 50.000000"}));
}

TEST_F(KnobRelease, EmptyCommandOnlyNotifies) {
    AddKnob(panel, "0,100,50,1,1,0", "");
    panel.Click(kId, 2, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"notice 40", "size 400"}));
}

TEST_F(KnobRelease, OverlongCommandIsCut) {
    const std::string command(200, 'k');
    AddKnob(panel, "0,100,50,1,1,0", command.c_str());
    panel.Click(kId, 2, 2);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], "command " + std::string(63, 'k') + " 50.000000");
}

// A command may take the panel apart; the release touches nothing of the
// IC afterwards.
TEST_F(KnobRelease, CommandMayDestroyTheKnob) {
    AddKnob(panel, "0,100,50,1,1,0");
    panel.host().SetCommandHook([this](const std::string&) { DestroyWindow(panel.IC(kId)); });
    panel.Click(kId, 2, 2);
    EXPECT_EQ(panel.IC(kId), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

// ---- Dials without extent, step, scale or divisions --------------------------------

TEST(Knob, ScaleWithoutExtentNeverTurnsAndPointsAtTheMinimum) {
    ICPanel panel;
    AddKnob(panel, "5,5,5,1,1,0");
    EXPECT_EQ(panel.Pixel(kId, Around(kCentre, 25, 240).x, Around(kCentre, 25, 240).y), kRed);
    panel.Down(kId, kCentre, kCentre);
    Sweep(panel, kCentre, 30, 240, -60);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 5.0);
    panel.Up(kId, kCentre, kCentre);
    // A set value elsewhere keeps the pointer at the minimum's end.
    panel.ctrl().setICValue(kId, 0, 8);
    EXPECT_EQ(panel.Pixel(kId, Around(kCentre, 25, 240).x, Around(kCentre, 25, 240).y), kRed);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 8.0);
}

TEST(Knob, StepOfZeroLeavesDraggedValuesUncut) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,0,1,0");
    panel.Down(kId, kCentre, kCentre);
    Sweep(panel, kCentre, 30, 90, 180);
    EXPECT_DOUBLE_EQ(panel.ctrl().getICValue(kId, 0), 20.0);
    panel.Up(kId, kCentre, kCentre);

    ICPanel other;  // the double knob too
    AddKnob(other, "0,100,50,0,1,2", "", "4,6,9,1,12,10", "20,20,140,140");
    other.Down(kId, 70, 23);
    Sweep(other, 70, 47, 90, 180);
    EXPECT_DOUBLE_EQ(Knob(other).m_coarse, 20.0);
    other.Up(kId, 70, 70);
}

TEST(Knob, ScaleOfZeroReadsZeroAndIgnoresSets) {
    ICPanel panel;
    AddKnob(panel, "0,100,50,1,0,0");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    panel.ctrl().setICValue(kId, 0, 30);
    panel.ctrl().setICValue(kId, 0, 0);
    EXPECT_EQ(Knob(panel).m_value, 50.0);
    panel.Down(kId, kCentre, kCentre);
    panel.Move(kId, kCentre, 8);
    EXPECT_EQ(Knob(panel).m_value, 49.0);
    EXPECT_EQ(panel.display().Tooltip().text, "value = 0.000000");
    panel.Up(kId, kCentre, 8);
}

TEST(Knob, SwitchWithoutDivisionsHasOnePosition) {
    ICPanel panel;
    panel.Add("RSwitch", kId, kDialP1, "4,6,9,1,12,0", "1,0", "");
    // The one dot and the mark at the minimum's end.
    const POINT mark = Around(kCentre, 27, 240);
    EXPECT_EQ(panel.Pixel(kId, mark.x, mark.y), kRed);
    panel.Down(kId, kCentre, kCentre);
    Sweep(panel, kCentre, 30, 240, 90);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    panel.Up(kId, kCentre, kCentre);
    panel.ctrl().setICValue(kId, 0, 3);  // drawn at the minimum's end still
    EXPECT_EQ(panel.Pixel(kId, mark.x, mark.y), kRed);

    // Fewer than none: no dots, and no move comes near enough.
    ICPanel other;
    other.Add("RSwitch", kId, kDialP1, "4,6,9,1,12,-4", "1,0", "");
    other.Down(kId, kCentre, kCentre);
    Sweep(other, kCentre, 30, 240, -60);
    EXPECT_EQ(other.ctrl().getICValue(kId, 0), 0.0);
    other.Up(kId, kCentre, kCentre);
}

TEST(Knob, HugeDivisionCountPaintsTheArcAndStillTurns) {
    ICPanel panel;
    panel.Add("RSwitch", kId, kDialP1, "4,6,9,1,12,2000000000", "1,1000000000", "");
    // The arc at radius 47, without the position dots that would cover it
    // and the ring beside it.
    EXPECT_EQ(panel.Pixel(kId, kCentre, 3), kNavy);
    EXPECT_EQ(panel.Pixel(kId, kCentre, 1), PaletteColor(7));
    EXPECT_EQ(panel.Pixel(kId, 3, kCentre), kNavy);
    EXPECT_EQ(panel.Pixel(kId, 1, kCentre), PaletteColor(7));
    panel.Down(kId, kCentre, kCentre);
    Sweep(panel, kCentre, 30, 90, 60);
    const double v = panel.ctrl().getICValue(kId, 0);
    EXPECT_GT(v, 1.0e9);
    EXPECT_EQ(v, std::trunc(v));
    panel.Up(kId, kCentre, kCentre);
}

TEST(Knob, NumbersWithoutFiniteValueReadAsZero) {
    ICPanel panel;
    AddKnob(panel, "nan,100,inf,1e999,1,0");
    const CICKnob& knob = Knob(panel);
    EXPECT_EQ(knob.m_min, 0.0);
    EXPECT_EQ(knob.m_value, 0.0);
    EXPECT_EQ(knob.m_step, 0.0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
}

// A range beyond the doubles (its span is infinite) gives no finite target;
// such moves are refused and the value stays.
TEST(Knob, RangeBeyondTheDoublesRefusesMoves) {
    ICPanel panel;
    AddKnob(panel, "-1e308,1e308,0,1,1,0");
    panel.Down(kId, kCentre, kCentre);
    Sweep(panel, kCentre, 30, 90, 0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    panel.Up(kId, kCentre, kCentre);
    EXPECT_EQ(panel.Pixel(kId, Around(kCentre, 25, 240).x, Around(kCentre, 25, 240).y), kRed);
}

}  // namespace
