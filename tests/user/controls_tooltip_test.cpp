// The tracking tooltip: its messages, the record displays read, and its look.
#include <cstring>
#include <string>

#include "controls_fixture.h"
#include "platform/user/tooltip.h"
#include "platform/user/tooltip_state.h"

using namespace win;
using controls_test::ControlsTest;

namespace {

class TooltipTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        tip = CreateWindowExA(WS_EX_TOPMOST, kTooltipClass, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(tip, nullptr);
    }
    void TearDown() override {
        if (IsWindow(tip)) DestroyWindow(tip);
        ControlsTest::TearDown();
    }
    TOOLINFOA Info(const char* text) {
        TOOLINFOA ti{};
        ti.cbSize = kToolInfoSize;
        ti.uFlags = TTF_TRACK;
        ti.lpszText = const_cast<LPSTR>(text);
        return ti;
    }
    LPARAM L(TOOLINFOA* ti) { return reinterpret_cast<LPARAM>(ti); }
    // The three operations of the tracking tip, message by message.
    void Show(int x, int y, const char* text) {
        TOOLINFOA ti = Info(text);
        SendMessageA(tip, TTM_ADDTOOLA, 0, L(&ti));
        SendMessageA(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(x, y));
        SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, L(&ti));
    }
    void Update(const char* text) {
        TOOLINFOA ti = Info(text);
        SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, L(&ti));
    }
    void Hide() {
        TOOLINFOA ti = Info(nullptr);
        SendMessageA(tip, TTM_TRACKACTIVATE, FALSE, L(&ti));
        SendMessageA(tip, TTM_DELTOOLA, 0, L(&ti));
    }
    const TrackingTooltipState& State() { return display.Tooltip(); }

    HWND tip = nullptr;
};

TEST_F(TooltipTest, ShowUpdateHideFollowTheMessages) {
    char buffer[32] = "value =?";
    Show(300, 200, buffer);
    std::strcpy(buffer, "garbage");  // the control keeps its own copy
    EXPECT_TRUE(State().visible);
    EXPECT_EQ(State().window, tip);
    EXPECT_EQ(State().text, "value =?");
    EXPECT_EQ(State().position.x, 300);
    EXPECT_EQ(State().position.y, 200);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    RECT wr{};
    GetWindowRect(tip, &wr);
    EXPECT_EQ(wr.left, 300);
    EXPECT_EQ(wr.top, 200);
    EXPECT_TRUE(IsWindowVisible(tip));

    int narrow = wr.right - wr.left;
    Update("value = 12.500000");
    EXPECT_EQ(State().text, "value = 12.500000");
    GetWindowRect(tip, &wr);
    EXPECT_GT(wr.right - wr.left, narrow);  // resized to the longer text
    EXPECT_EQ(wr.left, 300);                // the position stays

    Hide();
    EXPECT_FALSE(State().visible);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
}

TEST_F(TooltipTest, SecondShowWithoutHideMovesTheOneTip) {
    Show(100, 100, "first");
    Show(400, 300, "second");
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 2);  // each show adds a tool
    EXPECT_TRUE(State().visible);
    EXPECT_EQ(State().position.x, 400);
    EXPECT_EQ(State().position.y, 300);
    RECT wr{};
    GetWindowRect(tip, &wr);
    EXPECT_EQ(wr.left, 400);
    EXPECT_EQ(State().text, "second");
    Update("second, moved");
    EXPECT_EQ(State().text, "second, moved");
    Hide();
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    EXPECT_FALSE(State().visible);
    Show(50, 60, "third");
    EXPECT_EQ(State().text, "third");
}

TEST_F(TooltipTest, HideWithoutShowAndBadInfoDoNothing) {
    Hide();
    EXPECT_FALSE(State().visible);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    Update("nobody");
    EXPECT_FALSE(State().visible);
    TOOLINFOA bad = Info("x");
    bad.cbSize = 8;
    EXPECT_EQ(SendMessageA(tip, TTM_ADDTOOLA, 0, L(&bad)), FALSE);
    EXPECT_EQ(SendMessageA(tip, TTM_ADDTOOLA, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 0);
    // Activating a tool that was never added shows nothing.
    TOOLINFOA other = Info("x");
    other.uId = 42;
    SendMessageA(tip, TTM_TRACKACTIVATE, TRUE, L(&other));
    EXPECT_FALSE(State().visible);
}

TEST_F(TooltipTest, LongTextIsCutAndTheTipStaysOnTheScreen) {
    std::string longText(5000, 'W');
    Show(1000, 760, longText.c_str());
    EXPECT_EQ(State().text.size(), kMaxTooltipText);
    RECT wr{};
    GetWindowRect(tip, &wr);
    SIZE screen = display.ScreenSize();
    EXPECT_GE(wr.left, 0);
    EXPECT_LE(wr.bottom, screen.cy);
    EXPECT_EQ(State().position.x, 1000);  // the tracked point itself is kept
}

TEST_F(TooltipTest, IsATopmostFramedLabelShowingAmpersandsLiterally) {
    HWND other = CreateWindowExA(0, controls_test::kParentClass, "over", WS_POPUP | WS_VISIBLE, 250,
                                 150, 300, 200, nullptr, nullptr, nullptr, nullptr);
    Show(300, 200, "A&B");
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(display.TopLevelAt(302, 202), tip);
    UpdateAllWindows();
    RECT cr{};
    GetClientRect(tip, &cr);
    EXPECT_EQ(display.WindowPixel(tip, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(display.WindowPixel(tip, cr.right - 1, cr.bottom - 1), RGB(0, 0, 0));
    EXPECT_EQ(display.WindowPixel(tip, 1, 1), GetSysColor(COLOR_INFOBK));
    // "A&B" under TTS_NOPREFIX is as wide as the three characters.
    int withAmp = cr.right;
    Update("AB");
    GetClientRect(tip, &cr);
    EXPECT_GT(withAmp, cr.right);
    DestroyWindow(other);
}

TEST_F(TooltipTest, DestroyingTheWindowClearsTheRecord) {
    Show(10, 10, "gone");
    DestroyWindow(tip);
    EXPECT_FALSE(State().visible);
    EXPECT_EQ(State().window, nullptr);
}

}  // namespace
