// The EDIT IC through a real control: the platform's edit box with its font
// and text, the text as string and number, typing, Enter and leaving the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container/command_block.h"
#include "ic_panel.h"
#include "ics/ic_edit.h"

using namespace win;

namespace {

constexpr int kId = 40;

// Counts the notices the container receives from the box.
int g_notices = 0;
WNDPROC g_containerProc = nullptr;
LRESULT CountNotices(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND && w == static_cast<WPARAM>(kId) && l == ICNOTIFY_OPERATED) ++g_notices;
    return CallWindowProcA(g_containerProc, h, m, w, l);
}

class EditIC : public ::testing::Test {
  protected:
    ICPanel panel;
    LOGFONTA Font(int id = kId) {
        LOGFONTA lf{};
        HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessage(panel.IC(id), WM_GETFONT, 0, 0));
        GetObjectA(font, sizeof lf, &lf);
        return lf;
    }
    // Clicks the container outside the box: the box loses the focus.
    void ClickAway() {
        POINT p{300, 300};
        ClientToScreen(panel.container(), &p);
        panel.display().AdvanceTime(GetDoubleClickTime() + 1);
        panel.display().Click(p.x, p.y);
    }
};

TEST_F(EditIC, AnEditBoxWithItsFontAndText) {
    panel.Add("EDIT", kId, "10,10,120,24", "16,0,0", "12.5", "", "changed");
    HWND box = panel.IC(kId);
    ASSERT_NE(box, nullptr);
    char cls[16] = {};
    GetClassNameA(box, cls, sizeof cls);
    EXPECT_STREQ(cls, "EDIT");
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_TRUE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    const LONG style = GetWindowLongA(box, GWL_STYLE);
    EXPECT_TRUE(style & ES_WANTRETURN);
    EXPECT_TRUE(style & ES_NOHIDESEL);
    EXPECT_FALSE(style & ES_AUTOHSCROLL);
    const LOGFONTA lf = Font();
    EXPECT_EQ(lf.lfHeight, -16);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 12.5);
    EXPECT_EQ(panel.ctrl().getICString(kId, 3), "12.5");
    EXPECT_GT(panel.Grab(kId).Count(RGB(0, 0, 0)), 0);  // the text is drawn
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.right - rc.left, 120);
}

TEST_F(EditIC, MissingFieldsGiveAOnePixelBoldFont) {
    panel.Add("EDIT", kId, "10,10,120,24", "", "x", "", "");
    const LOGFONTA lf = Font();
    EXPECT_EQ(lf.lfHeight, -1);
    EXPECT_EQ(lf.lfWeight, 700);
}

TEST_F(EditIC, FontSizesBeyondTheBoundAreHeldToIt) {
    struct Case {
        const char* p2;
        LONG height;
    };
    const LONG bound = kMaxEditFontHeight;
    int next = kId;
    for (const Case& c :
         {Case{"1024,0,0", -bound}, Case{"1025,0,0", -bound}, Case{"65535,0,0", -bound},
          Case{"2147483647,0,0", -bound}, Case{"-65535,0,0", bound}, Case{"-2147483648,0,0", bound},
          Case{"-20,0,0", 20}, Case{"0,0,0", 0}}) {
        const int id = ++next;
        panel.Add("EDIT", id, "10,10,120,24", c.p2, "0123456789abcd", "", "");
        EXPECT_EQ(Font(id).lfHeight, c.height) << c.p2;
        EXPECT_EQ(panel.ctrl().getICString(id, 0), "0123456789abcd") << c.p2;
        DestroyWindow(panel.IC(id));
    }
}

TEST_F(EditIC, NumbersAndStringsSetByScript) {
    panel.Add("EDIT", kId, "10,10,120,24", "16,0,0", "", "", "");
    struct Case {
        double value;
        const char* text;
    };
    for (const Case& c :
         {Case{3, "3"}, Case{0.25, "0.25"}, Case{-1.5, "-1.5"}, Case{1e6, "1000000"}}) {
        panel.ctrl().setICValue(kId, 7, c.value);
        EXPECT_EQ(panel.ctrl().getICString(kId, 0), c.text);
        EXPECT_EQ(panel.ctrl().getICValue(kId, 0), c.value);
    }
    panel.ctrl().setICString(kId, 0, "abc");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);  // not a number
    // A text beyond the buffer is cut to 255 characters; a read takes 253.
    const std::string longText(300, '7');
    panel.ctrl().setICString(kId, 0, longText.c_str());
    EXPECT_EQ(panel.ctrl().getICString(kId, 0), std::string(253, '7'));
    EXPECT_EQ(static_cast<int>(SendMessage(panel.IC(kId), WM_GETTEXTLENGTH, 0, 0)), 255);
    // Script changes run no command.
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

TEST_F(EditIC, TypingEnterAndLeavingTheBox) {
    panel.Add("EDIT", kId, "10,10,120,24", "16,0,0", "", "", "changed");
    g_notices = 0;
    g_containerProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        panel.container(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountNotices)));
    panel.Click(kId, 5, 5);
    ASSERT_EQ(GetFocus(), panel.IC(kId));
    panel.display().Text("abc");
    EXPECT_EQ(panel.ctrl().getICString(kId, 0), "abc");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 0.0);
    // Enter notifies only; leaving the box runs the command, changed or not.
    EXPECT_EQ(g_notices, 0);
    panel.display().Key(VK_RETURN);
    EXPECT_EQ(g_notices, 1);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
    ClickAway();
    EXPECT_EQ(g_notices, 2);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"changed"}));
    panel.Click(kId, 5, 5);
    ClickAway();
    EXPECT_EQ(g_notices, 3);
    EXPECT_EQ(panel.host().RecordedCommands().size(), 2u);
    SetWindowLongPtrA(panel.container(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_containerProc));
}

TEST_F(EditIC, NoCommandLeavesTheBoxQuietlyAndALongOneIsCut) {
    panel.Add("EDIT", kId, "10,10,120,24", "16,0,0", "", "", "");
    panel.Click(kId, 5, 5);
    ClickAway();
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
    DestroyWindow(panel.IC(kId));
    panel.Add("EDIT", kId, "10,10,120,24", "16,0,0", "", "", std::string(90, 'c').c_str());
    panel.Click(kId, 5, 5);
    ClickAway();
    ASSERT_EQ(panel.host().RecordedCommands().size(), 1u);
    EXPECT_EQ(panel.host().RecordedCommands()[0], std::string(63, 'c'));
}

TEST_F(EditIC, TheRightButtonOpensTheAboutBox) {
    panel.Add("EDIT", kId, "10,10,120,24", "16,0,0", "5", "", "changed");
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 10, 10);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(panel.ctrl().getICString(kId, 0), "5");
}

// Tab and Shift+Tab move the focus between the EDITs, in the order they were
// added and round: the EDIT left runs its command as a click away does; the
// Tab types nothing.
TEST_F(EditIC, TabMovesBetweenTheEdits) {
    panel.Add("EDIT", kId, "10,10,120,24", "16,0,0", "a", "", "leftA");
    panel.Add("EDIT", kId + 1, "10,50,120,24", "16,0,0", "b", "", "leftB");
    panel.Add("EDIT", kId + 2, "10,90,120,24", "16,0,0", "c", "", "leftC");
    EXPECT_TRUE(GetWindowLongA(panel.IC(kId), GWL_STYLE) & WS_TABSTOP);
    panel.Click(kId, 5, 5);
    ASSERT_EQ(GetFocus(), panel.IC(kId));
    panel.display().Key(VK_TAB);
    EXPECT_EQ(GetFocus(), panel.IC(kId + 1));
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"leftA"}));
    panel.display().Key(VK_TAB);
    panel.display().Key(VK_TAB);
    EXPECT_EQ(GetFocus(), panel.IC(kId));  // round from the last
    panel.display().KeyDown(VK_SHIFT);
    panel.display().Key(VK_TAB);
    panel.display().KeyUp(VK_SHIFT);
    EXPECT_EQ(GetFocus(), panel.IC(kId + 2));
    EXPECT_EQ(panel.host().RecordedCommands(),
              (std::vector<std::string>{"leftA", "leftB", "leftC", "leftA"}));
    EXPECT_EQ(panel.ctrl().getICString(kId, 0), "a");
    EXPECT_EQ(panel.ctrl().getICString(kId + 2, 0), "c");
}

}  // namespace
