// Input: hit-testing, capture, double-clicks, focus and Tab, keys and text.
#include "core_fixture.h"

namespace win::testing {
namespace {

using Messages = std::vector<UINT>;
constexpr std::initializer_list<UINT> kMouse = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                                WM_RBUTTONDOWN, WM_RBUTTONUP};

TEST_F(CoreTest, ClicksReachTheWindowUnderThePointerInClientCoordinates) {
    HWND c = Child(1, 20, 30, 50, 50);
    display.Click(100 + 25, 50 + 40);
    EXPECT_EQ(MessagesOf(c, kMouse), (Messages{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    const Logged* down = nullptr;
    for (const Logged& l : Log())
        if (l.hwnd == c && l.msg == WM_LBUTTONDOWN) down = &l;
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(GET_X_LPARAM(down->lp), 5);
    EXPECT_EQ(GET_Y_LPARAM(down->lp), 10);
    EXPECT_EQ(down->wp & MK_LBUTTON, MK_LBUTTON);
    display.RightClick(100 + 5, 50 + 5);
    EXPECT_EQ(MessagesOf(top, kMouse), (Messages{WM_RBUTTONDOWN, WM_RBUTTONUP}));
    // Nothing is under a point off every window.
    Log().clear();
    display.Click(5, 5);
    EXPECT_TRUE(MessagesOf(top, kMouse).empty());
}

TEST_F(CoreTest, CapturedDragKeepsReachingItsWindowOutsideIt) {
    HWND c = Child(1, 0, 0, 40, 40);
    Handlers()[c] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_LBUTTONDOWN) SetCapture(h);
        if (m == WM_LBUTTONUP) ReleaseCapture();
        return false;
    };
    display.Drag(100 + 10, 50 + 10, 100 + 10 - 30, 50 + 300, 3);
    std::vector<POINT> moves;
    for (const Logged& l : Log())
        if (l.hwnd == c && l.msg == WM_MOUSEMOVE)
            moves.push_back(POINT{GET_X_LPARAM(l.lp), GET_Y_LPARAM(l.lp)});
    ASSERT_GE(moves.size(), 3u);
    EXPECT_EQ(moves.back().x, -20);  // signed client coordinates outside the window
    EXPECT_EQ(moves.back().y, 300);
    EXPECT_EQ(Count(c, WM_LBUTTONUP), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(Count(c, WM_CAPTURECHANGED), 1);
}

TEST_F(CoreTest, DoubleClicksFollowTheTimeAndDistanceThresholds) {
    struct Case {
        DWORD gap;  // ms between the two presses
        int dx, dy;
        const char* cls;
        UINT second;
    };
    const Case cases[] = {
        {100, 0, 0, kRecordingClass, WM_LBUTTONDBLCLK},
        {499, 1, -1, kRecordingClass, WM_LBUTTONDBLCLK},
        {500, 0, 0, kRecordingClass, WM_LBUTTONDOWN},  // the double-click time has passed
        {100, 2, 0, kRecordingClass, WM_LBUTTONDOWN},  // outside the 4 x 4 rectangle
        {100, 0, -2, kRecordingClass, WM_LBUTTONDOWN},
        {100, 0, 0, kPlainRecordingClass, WM_LBUTTONDOWN},  // no CS_DBLCLKS
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.gap) + "ms " + std::to_string(c.dx) + "," +
                     std::to_string(c.dy) + " " + c.cls);
        HWND w = Child(1, 0, 0, 100, 100, nullptr, c.cls);
        display.AdvanceTime(1000);
        Log().clear();
        // Each event takes kInputStep; the gap counts from press to press.
        DWORD step = HeadlessDisplay::kInputStep;
        display.MouseDown(150, 100);
        display.MouseUp(150, 100);
        display.AdvanceTime(c.gap - 2 * step);
        display.MouseDown(150 + c.dx, 100 + c.dy);
        display.MouseUp(150 + c.dx, 100 + c.dy);
        EXPECT_EQ(MessagesOf(w, kMouse),
                  (Messages{WM_LBUTTONDOWN, WM_LBUTTONUP, c.second, WM_LBUTTONUP}));
        DestroyWindow(w);
    }
}

TEST_F(CoreTest, ATripleClickIsADoubleClickAndAPress) {
    HWND w = Child(1, 0, 0, 100, 100);
    display.DoubleClick(150, 100);
    display.Click(150, 100);
    EXPECT_EQ(MessagesOf(w, kMouse), (Messages{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK,
                                               WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(CoreTest, ClickMovesTheFocusWithKillFocusBeforeSetFocus) {
    HWND a = Child(1, 0, 0, 50, 50);
    HWND b = Child(2, 100, 0, 50, 50);
    display.Click(100 + 10, 50 + 10);
    EXPECT_EQ(GetFocus(), a);
    Log().clear();
    display.Click(100 + 110, 50 + 10);
    EXPECT_EQ(GetFocus(), b);
    std::vector<std::pair<HWND, UINT>> order;
    for (const Logged& l : Log())
        if (l.msg == WM_KILLFOCUS || l.msg == WM_SETFOCUS || l.msg == WM_LBUTTONDOWN)
            order.push_back({l.hwnd, l.msg});
    std::vector<std::pair<HWND, UINT>> want{
        {a, WM_KILLFOCUS}, {b, WM_SETFOCUS}, {b, WM_LBUTTONDOWN}};
    EXPECT_EQ(order, want);
    // A window that declines activation keeps the focus where it is.
    Handlers()[a] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_MOUSEACTIVATE) return false;
        *r = MA_NOACTIVATE;
        return true;
    };
    display.Click(100 + 10, 50 + 10);
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(CoreTest, TabMovesBetweenTabStopsAndShiftTabBack) {
    HWND a = Child(1, 0, 0, 20, 20, nullptr, kRecordingClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    HWND plain = Child(2, 30, 0, 20, 20);
    HWND b = Child(3, 60, 0, 20, 20, nullptr, kRecordingClass, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    HWND hidden = Child(4, 90, 0, 20, 20, nullptr, kRecordingClass, WS_CHILD | WS_TABSTOP);
    (void)plain;
    (void)hidden;
    SetFocus(a);
    display.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), b);
    display.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), a);  // round again
    display.KeyDown(VK_SHIFT);
    display.Key(VK_TAB);
    display.KeyUp(VK_SHIFT);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(Count(b, WM_CHAR), 0);  // the Tab moved the focus, it typed nothing
    // A window that wants Tab gets it.
    Handlers()[b] = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_GETDLGCODE) return false;
        *r = DLGC_WANTTAB;
        return true;
    };
    display.Key(VK_TAB);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(Count(b, WM_CHAR), 1);
}

TEST_F(CoreTest, KeysAndTextGoToTheFocusWindow) {
    HWND a = Child(1, 0, 0, 20, 20);
    display.Key('A');  // no focus: nowhere
    EXPECT_TRUE(MessagesOf(a, {WM_KEYDOWN, WM_CHAR}).empty());
    SetFocus(a);
    Log().clear();
    display.Key('A');
    display.KeyDown(VK_SHIFT);
    display.Key('B');
    display.KeyUp(VK_SHIFT);
    display.Key(VK_RETURN);
    display.Text("x&");
    std::string typed;
    for (const Logged& l : Log())
        if (l.hwnd == a && l.msg == WM_CHAR) typed += static_cast<char>(l.wp);
    EXPECT_EQ(typed, "aB\rx&");
    EXPECT_EQ(MessagesOf(a, {WM_KEYDOWN, WM_CHAR, WM_KEYUP}).size(), 13u);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

TEST_F(CoreTest, CaptureAndFocusAreReleasedWhenTheirWindowGoes) {
    HWND a = Child(1, 0, 0, 20, 20);
    HWND inner = Child(2, 0, 0, 10, 10, a);
    SetFocus(inner);
    SetCapture(inner);
    Log().clear();
    DestroyWindow(a);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_EQ(Count(inner, WM_KILLFOCUS), 1);
    // Focus and capture on unknown windows change nothing.
    EXPECT_EQ(SetFocus(inner), nullptr);
    EXPECT_EQ(GetFocus(), top);
    EXPECT_EQ(SetCapture(inner), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CoreTest, CursorPositionFollowsTheMouse) {
    display.MouseMove(321, 123);
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 321);
    EXPECT_EQ(p.y, 123);
}

}  // namespace
}  // namespace win::testing
