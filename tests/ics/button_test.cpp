// The Button IC through a control: presses toggle the state, notify and run
// the command with the new state stored; style 1 springs back; frames,
// labels, shading, rocker and lever positions; bounded texts. Also the
// right button of every IC kind, which opens the About box.
#include <string>
#include <vector>

#include "ic_panel.h"

using namespace win;

namespace {

constexpr int kId = 50;
constexpr int kFace = 0x606060;
constexpr COLORREF kLight = 0xB0B0B0;  // LightenColor(kFace, 80)
constexpr COLORREF kDark = 0x101010;   // DarkenColor(kFace, 80)

void AddPushButton(ICPanel& panel, int style, const char* label = "Off/On",
                   const char* command = "toggled", int id = kId, const char* p1 = "10,10,100,40",
                   int shade = 2) {
    std::string p4 =
        std::to_string(style) + "," + std::to_string(kFace) + ",0," + std::to_string(shade);
    panel.Add("Button", id, p1, "12,1,0", label, p4.c_str(), command);
}

void ExpectRaised(ICPanel& panel, int id, bool raised) {
    const COLORREF light = raised ? kLight : kDark, dark = raised ? kDark : kLight;
    EXPECT_EQ(panel.Pixel(id, 0, 0), light);
    EXPECT_EQ(panel.Pixel(id, 1, 1), light);
    EXPECT_EQ(panel.Pixel(id, 0, 20), light);
    EXPECT_EQ(panel.Pixel(id, 99, 20), dark);
    EXPECT_EQ(panel.Pixel(id, 98, 20), dark);
    EXPECT_EQ(panel.Pixel(id, 50, 39), dark);
    EXPECT_EQ(panel.Pixel(id, 50, 38), dark);
}

// The face inside the two-pixel frame.
std::vector<COLORREF> Interior(ICPanel& panel, int id) {
    ICPanel::Picture pic = panel.Grab(id);
    std::vector<COLORREF> out;
    for (int y = 2; y < pic.height - 2; ++y)
        for (int x = 2; x < pic.width - 2; ++x) out.push_back(pic.at(x, y));
    return out;
}

TEST(Button, PressTogglesBetweenRaisedAndSunken) {
    ICPanel panel;
    AddPushButton(panel, 0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    ExpectRaised(panel, kId, true);
    panel.Click(kId, 50, 20);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    ExpectRaised(panel, kId, false);
    panel.Click(kId, 50, 20);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    ExpectRaised(panel, kId, true);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"toggled", "toggled"}));
}

TEST(Button, CommandRunsAfterTheStateChangedAndNotTheReverse) {
    ICPanel panel;
    AddPushButton(panel, 0);
    std::vector<double> seen;
    panel.host().SetCommandHook([&](const std::string& text) {
        EXPECT_EQ(text, "toggled");
        seen.push_back(panel.ctrl().getICValue(kId, 0));
    });
    panel.Click(kId, 50, 20);
    panel.Click(kId, 50, 20);
    EXPECT_EQ(seen, (std::vector<double>{1.0, 0.0}));
}

TEST(Button, StyleOneSpringsBackOnRelease) {
    ICPanel panel;
    AddPushButton(panel, 1);
    panel.Down(kId, 50, 20);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    ExpectRaised(panel, kId, false);
    EXPECT_EQ(panel.host().RecordedCommands().size(), 1u);
    panel.Up(kId, 50, 20);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    ExpectRaised(panel, kId, true);
    EXPECT_EQ(panel.host().RecordedCommands().size(), 1u);  // none on release
}

TEST(Button, EmptyCommandRunsNothing) {
    ICPanel panel;
    AddPushButton(panel, 0, "Off/On", "");
    panel.Click(kId, 50, 20);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

TEST(Button, DoubleClickTogglesOnce) {
    ICPanel panel;
    AddPushButton(panel, 0);
    POINT p = panel.Screen(kId, 50, 20);
    panel.display().DoubleClick(p.x, p.y);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    EXPECT_EQ(panel.host().RecordedCommands().size(), 1u);
}

TEST(Button, SetValueTruncatesAndPaintsButNeverRunsTheCommand) {
    ICPanel panel;
    AddPushButton(panel, 0);
    panel.ctrl().setICValue(kId, 0, 1.9);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    ExpectRaised(panel, kId, false);
    panel.ctrl().setICValue(kId, 0, -3);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), -3.0);
    // No frame below 0: the face's edge colour (kFace, unchanged by a
    // darkening of 100) where the frame was.
    EXPECT_EQ(panel.Pixel(kId, 0, 0), static_cast<COLORREF>(kFace));
    EXPECT_EQ(panel.Pixel(kId, 99, 20), LightenColor(kFace, 100));
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
    panel.Click(kId, 50, 20);  // any non-zero state goes to 0
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    ExpectRaised(panel, kId, true);
    panel.ctrl().setICValue(kId, 0, 1e300);  // beyond int: saturates, still "on"
    EXPECT_GT(panel.ctrl().getICValue(kId, 0), 1.0);
    ExpectRaised(panel, kId, false);
}

TEST(Button, LabelShowsTheTextBeforeOrAfterTheLastSlash) {
    ICPanel panel;
    AddPushButton(panel, 0, "Off/On", "", 51, "10,10,100,40");
    AddPushButton(panel, 0, "Go", "", 52, "10,60,100,40");
    AddPushButton(panel, 0, "a/b/c", "", 53, "10,110,100,40");
    AddPushButton(panel, 0, "a/b/", "", 54, "10,160,100,40");
    AddPushButton(panel, 0, "c", "", 55, "10,210,100,40");
    const std::vector<COLORREF> off = Interior(panel, 51), go = Interior(panel, 52);
    const std::vector<COLORREF> abc0 = Interior(panel, 53);
    for (int id : {51, 52, 53}) panel.ctrl().setICValue(id, 0, 1);
    EXPECT_NE(Interior(panel, 51), off);
    EXPECT_EQ(Interior(panel, 52), go);
    EXPECT_EQ(abc0, Interior(panel, 54));                 // "a/b"
    EXPECT_EQ(Interior(panel, 53), Interior(panel, 55));  // "c"
    EXPECT_NE(abc0, Interior(panel, 55));
}

TEST(Button, ShadeIsFiftyPerStepReducedToAByte) {
    ICPanel panel;
    AddPushButton(panel, 0, "", "", 56, "10,10,100,40", 6);  // 300 & 255 = 44
    AddPushButton(panel, 0, "", "", 57, "10,60,100,40", 0);
    // The middle row has the lighter colour, the face runs darker to the edges.
    EXPECT_EQ(panel.Pixel(56, 3, 20), LightenColor(kFace, 44));
    EXPECT_NE(panel.Pixel(56, 3, 3), LightenColor(kFace, 44));
    EXPECT_EQ(panel.Pixel(57, 3, 20), static_cast<COLORREF>(kFace));
    EXPECT_EQ(panel.Pixel(57, 3, 3), static_cast<COLORREF>(kFace));
}

struct LeverCase {
    int style;
    const char* p1;
    int onX, onY;    // the lever's part in state 0
    int offX, offY;  // where it is in state 1
};

class ButtonLever : public ::testing::TestWithParam<LeverCase> {};

// The lever (rocker or round) is elsewhere than the face in state 0 and
// moves to the other half in state 1.
TEST_P(ButtonLever, LeverMovesWithTheState) {
    const LeverCase& c = GetParam();
    ICPanel panel;
    std::string p4 = std::to_string(c.style) + "," + std::to_string(kFace) + ",12,1";
    panel.Add("Button", kId, c.p1, "12,1,0", "", p4.c_str(), "");
    auto isLever = [&](int x, int y) {
        COLORREF p = panel.Pixel(kId, x, y);
        return p != static_cast<COLORREF>(kFace) && p != PaletteColor(7);
    };
    EXPECT_TRUE(isLever(c.onX, c.onY));
    EXPECT_FALSE(isLever(c.offX, c.offY));
    panel.Click(kId, 5, 5);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    EXPECT_FALSE(isLever(c.onX, c.onY));
    EXPECT_TRUE(isLever(c.offX, c.offY));
    panel.ctrl().setICValue(kId, 0, 2);  // no lever outside 0 and 1
    EXPECT_FALSE(isLever(c.onX, c.onY));
    EXPECT_FALSE(isLever(c.offX, c.offY));
}

INSTANTIATE_TEST_SUITE_P(Styles, ButtonLever,
                         ::testing::Values(LeverCase{2, "10,10,40,80", 20, 25, 20, 55},
                                           LeverCase{3, "10,10,80,40", 10, 20, 60, 20},
                                           LeverCase{5, "10,10,40,80", 20, 70, 20, 10},
                                           LeverCase{6, "10,10,80,40", 10, 20, 70, 20}));

TEST(Button, KeyLooksPressedAndReleasedAndNothingElse) {
    ICPanel panel;
    std::string p4 = "4," + std::to_string(kFace) + ",0,1";
    panel.Add("Button", kId, "10,10,100,50", "12,1,0", "", p4.c_str(), "");
    // Released: the white edge line is low (0.8 H = 40), pressed high (10).
    EXPECT_EQ(panel.Pixel(kId, 50, 40), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 50, 10), static_cast<COLORREF>(kFace));
    panel.Click(kId, 50, 25);
    EXPECT_EQ(panel.Pixel(kId, 50, 10), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 50, 40), static_cast<COLORREF>(kFace));
    // State 5 shows only the background.
    panel.ctrl().setICValue(kId, 0, 5);
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_NE(pic.at(0, 0), static_cast<COLORREF>(kFace));
    EXPECT_EQ(pic.Count(pic.at(0, 0)), pic.width * pic.height);
}

TEST(Button, OverlongLabelAndCommandAreCut) {
    ICPanel panel;
    const std::string label(1000, 'x'), command(200, 'c');
    AddPushButton(panel, 0, label.c_str(), command.c_str());
    panel.Click(kId, 50, 20);
    ASSERT_EQ(panel.host().RecordedCommands().size(), 1u);
    EXPECT_EQ(panel.host().RecordedCommands()[0], std::string(63, 'c'));
    // The shown part is cut too: the left-aligned text of 1000 and of 127
    // characters look the same.
    ICPanel other;
    other.Add("Button", kId, "10,10,100,40", "12,0,0", label.c_str(), "0,6316128,0,2", "");
    other.Add("Button", kId + 1, "10,60,100,40", "12,0,0", std::string(127, 'x').c_str(),
              "0,6316128,0,2", "");
    EXPECT_EQ(Interior(other, kId), Interior(other, kId + 1));
}

TEST(Button, MissingFieldsReadAsOne) {
    ICPanel panel;
    // Style 1, face 1, text 1, shade 1: a navy spring-back button.
    panel.Add("Button", kId, "10,10,100,40", "", "", "", "");
    panel.Down(kId, 50, 20);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 1.0);
    panel.Up(kId, 50, 20);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    EXPECT_EQ(panel.Pixel(kId, 3, 20), LightenColor(1, 50));
}

// ---- Every IC kind: the right button opens the About box ------------------------------

struct RightCase {
    const char* key;
    const char* p1;
    const char* p2;
    const char* p3;
};

class RightButton : public ::testing::TestWithParam<RightCase> {};

TEST_P(RightButton, OpensTheAboutBoxAndLeavesTheValue) {
    const RightCase& c = GetParam();
    ICPanel panel;
    panel.Add(c.key, 70, c.p1, c.p2, c.p3, "0,6316128,0,2", "cmd");
    const double before = panel.ctrl().getICValue(70, 0);
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(70, 30, 30);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);  // a dialog took the answer
    EXPECT_EQ(panel.ctrl().getICValue(70, 0), before);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RightButton,
    ::testing::Values(RightCase{"Button", "10,10,100,60", "12,1,0", "a/b"},
                      RightCase{"LED", "10,10,100,60", "0,10,4,1", "5"},
                      RightCase{"Progress", "10,10,100,60", "1,12,0,15", "5"},
                      RightCase{"Meter", "10,10,200,150", "10,10,15,1,12,1,1,4", "0,100,50"},
                      RightCase{"WaveForm", "10,10,305,200", "40,0,100,15,1,9", "0,100"}));

}  // namespace

namespace {

// A control whose window is gone (closed by its host) creates no IC: every
// kind's window needs the container's, and a failed window takes its
// object with it.
TEST(ClosedControl, AddsNoICAndDoesNotCrash) {
    ICPanel panel;
    panel.ctrl().Close();
    for (const char* key : {"Button", "LED", "Meter", "WaveForm", "COMBOX", "EDIT", "Image", "Knob",
                            "RMeter", "LAMP", "Gird", "XButton", "Digital"})
        panel.ctrl().addIC2Container(key, 5, "10,10,100,60", "", "", "", "", "", "", "");
    EXPECT_EQ(panel.ctrl().getICValue(5, 0), 0.0);
}

}  // namespace
