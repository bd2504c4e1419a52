// Window scroll bars: ranges and positions, the non-client area they take,
// their look, and the messages that clicks and drags on them send.
#include <vector>

#include "controls_fixture.h"
#include "platform/user/scrollbar.h"

using namespace win;
using controls_test::ControlsTest;
using controls_test::Log;

namespace {

using CodeList = std::vector<std::pair<int, int>>;

class ScrollBarTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        child = CreateWindowExA(0, controls_test::kParentClass, nullptr,
                                WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 20, 20, 200, 150,
                                parent, reinterpret_cast<HMENU>(5), nullptr, nullptr);
        ASSERT_NE(child, nullptr);
        SetScrollRange(child, SB_VERT, 0, 100, TRUE);
        SetScrollRange(child, SB_HORZ, 0, 100, TRUE);
        SetScrollPos(child, SB_VERT, 50, TRUE);
        Log().clear();
    }
    ScrollBarGeometry Geometry(int bar) {
        ScrollBarGeometry g;
        EXPECT_TRUE(GetScrollBarGeometry(child, bar, &g));
        return g;
    }
    // A window point of the child on the screen.
    POINT OnScreen(POINT windowPoint) {
        RECT wr{};
        GetWindowRect(child, &wr);
        return POINT{wr.left + windowPoint.x, wr.top + windowPoint.y};
    }
    static POINT Centre(const RECT& r) {
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The scroll codes (and positions) the child received, in order.
    CodeList Codes(UINT msg = WM_VSCROLL) {
        CodeList out;
        for (const auto& r : Log()) {
            if (r.hwnd == child && r.msg == msg) {
                out.emplace_back(LOWORD(r.wParam), static_cast<std::int16_t>(HIWORD(r.wParam)));
            }
        }
        return out;
    }

    HWND child = nullptr;
};

TEST_F(ScrollBarTest, BarsTakeTheirRoomFromTheClientArea) {
    RECT cr{};
    GetClientRect(child, &cr);
    EXPECT_EQ(cr.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(cr.bottom, 150 - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
    ScrollBarGeometry v = Geometry(SB_VERT);
    EXPECT_EQ(v.bar.left, cr.right);
    EXPECT_EQ(v.bar.bottom - v.bar.top, cr.bottom);
    ShowScrollBar(child, SB_HORZ, FALSE);
    GetClientRect(child, &cr);
    EXPECT_EQ(cr.bottom, 150);
    EXPECT_FALSE(GetWindowLongA(child, GWL_STYLE) & WS_HSCROLL);
    // An empty range hides the bar, a real one shows it again.
    SetScrollRange(child, SB_VERT, 5, 5, TRUE);
    EXPECT_FALSE(GetWindowLongA(child, GWL_STYLE) & WS_VSCROLL);
    SetScrollRange(child, SB_VERT, 0, 10, TRUE);
    EXPECT_TRUE(GetWindowLongA(child, GWL_STYLE) & WS_VSCROLL);
}

// A bar takes its room only where the window has room for it: a vertical
// bar needs the inside of the frame at least as wide as the bar, a horizontal
// one taller than the bar. A bar left out takes nothing, draws nothing and
// answers no hit test.
TEST_F(ScrollBarTest, WindowsTooSmallForABarLeaveItOut) {
    struct Case {
        DWORD style;
        DWORD exStyle;
        int w, h;
        LONG clientW, clientH;
    };
    const Case cases[] = {
        {WS_HSCROLL, 0, 100, 16, 100, 16},
        {WS_HSCROLL, 0, 100, 17, 100, 17},
        {WS_HSCROLL, 0, 100, 18, 100, 1},
        {WS_HSCROLL, WS_EX_CLIENTEDGE, 100, 21, 96, 17},
        {WS_HSCROLL, WS_EX_CLIENTEDGE, 100, 22, 96, 1},
        {WS_HSCROLL | WS_BORDER, 0, 100, 19, 98, 17},
        {WS_HSCROLL | WS_BORDER, 0, 100, 20, 98, 1},
        {WS_VSCROLL, 0, 16, 100, 16, 100},
        {WS_VSCROLL, 0, 17, 100, 0, 100},
        {WS_VSCROLL, 0, 18, 100, 1, 100},
        {WS_VSCROLL, WS_EX_CLIENTEDGE, 20, 100, 16, 96},
        {WS_VSCROLL, WS_EX_CLIENTEDGE, 21, 100, 0, 96},
        {WS_HSCROLL | WS_VSCROLL, 0, 17, 17, 0, 17},
        {WS_HSCROLL | WS_VSCROLL, 0, 18, 18, 1, 1},
        {WS_HSCROLL | WS_VSCROLL, 0, 100, 17, 83, 17},
        {WS_HSCROLL | WS_VSCROLL, 0, 16, 100, 16, 83},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.style << " " << c.exStyle << std::dec
                                          << " " << c.w << "x" << c.h);
        HWND h = CreateWindowExA(c.exStyle, controls_test::kParentClass, nullptr,
                                 WS_CHILD | WS_VISIBLE | c.style, 0, 0, c.w, c.h, parent, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        RECT cr{};
        GetClientRect(h, &cr);
        EXPECT_EQ(cr.right, c.clientW);
        EXPECT_EQ(cr.bottom, c.clientH);
        RECT wr{};
        GetWindowRect(h, &wr);
        const int inside = (c.style & WS_BORDER) ? 1 : (c.exStyle & WS_EX_CLIENTEDGE) ? 2 : 0;
        for (int bar : {SB_HORZ, SB_VERT}) {
            bool styled = (c.style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
            bool shown =
                bar == SB_VERT ? c.clientW < c.w - 2 * inside : c.clientH < c.h - 2 * inside;
            ScrollBarGeometry g;
            EXPECT_EQ(GetScrollBarGeometry(h, bar, &g), styled && shown);
        }
        // Where a left-out horizontal bar would be, the client area answers.
        LPARAM bottom = MAKELPARAM(wr.left + inside + c.clientW / 2, wr.bottom - 1 - inside);
        if (c.clientH == c.h - 2 * inside && c.clientW > 0) {
            EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, bottom), HTCLIENT);
        }
        DestroyWindow(h);
    }
}

// A window that never had a scroll bar reads an empty range; one with a bar
// reads the default range for both bars.
TEST_F(ScrollBarTest, RangeOfAWindowWithoutBarsIsEmpty) {
    const struct {
        DWORD style;
        int bar;
        int min, max;
    } cases[] = {
        {0, SB_HORZ, 0, 0},
        {0, SB_VERT, 0, 0},
        {WS_HSCROLL, SB_HORZ, kScrollDefaultMin, kScrollDefaultMax},
        {WS_HSCROLL, SB_VERT, kScrollDefaultMin, kScrollDefaultMax},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.style << " " << c.bar);
        HWND h = CreateWindowExA(0, controls_test::kParentClass, nullptr, WS_CHILD | c.style, 0, 0,
                                 100, 100, parent, nullptr, nullptr, nullptr);
        int min = 5, max = 5;
        EXPECT_TRUE(GetScrollRange(h, c.bar, &min, &max));
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
        DestroyWindow(h);
    }
    // Once a range is set, it is kept (and shows the bar).
    HWND h = CreateWindowExA(0, controls_test::kParentClass, nullptr, WS_CHILD, 0, 0, 100, 100,
                             parent, nullptr, nullptr, nullptr);
    SetScrollRange(h, SB_VERT, 3, 9, FALSE);
    int min = 0, max = 0;
    GetScrollRange(h, SB_HORZ, &min, &max);
    EXPECT_EQ(max, kScrollDefaultMax);
    GetScrollRange(h, SB_VERT, &min, &max);
    EXPECT_EQ(min, 3);
    EXPECT_EQ(max, 9);
    DestroyWindow(h);
}

TEST_F(ScrollBarTest, RangeAndPositionRules) {
    int lo = -1, hi = -1;
    EXPECT_TRUE(GetScrollRange(child, SB_VERT, &lo, &hi));
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(SetScrollPos(child, SB_VERT, 70, TRUE), 50);  // returns the previous position
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 70);
    SetScrollPos(child, SB_VERT, 1000, TRUE);
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 100);
    SetScrollPos(child, SB_VERT, -5, TRUE);
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 0);
    SetScrollPos(child, SB_VERT, 80, TRUE);
    SetScrollRange(child, SB_VERT, 0, 40, TRUE);
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 40);  // a smaller range pulls the position in
    // Bad input.
    EXPECT_FALSE(SetScrollRange(child, SB_VERT, 10, 0, TRUE));
    EXPECT_FALSE(SetScrollRange(child, SB_VERT, INT32_MIN, INT32_MAX, TRUE));
    EXPECT_FALSE(SetScrollRange(child, SB_CTL, 0, 10, TRUE));
    EXPECT_FALSE(GetScrollRange(child, SB_VERT, nullptr, &hi));
    EXPECT_FALSE(ShowScrollBar(child, 7, TRUE));
    HWND gone = CreateWindowExA(0, controls_test::kParentClass, nullptr, WS_CHILD, 0, 0, 10, 10,
                                parent, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(GetScrollPos(gone, SB_VERT), 0);
    EXPECT_EQ(SetScrollPos(gone, SB_VERT, 5, TRUE), 0);
    EXPECT_FALSE(ShowScrollBar(gone, SB_VERT, TRUE));
    // A range with a wide span still places the thumb inside the trough.
    SetScrollRange(child, SB_HORZ, INT32_MIN / 2, INT32_MAX / 2, TRUE);
    SetScrollPos(child, SB_HORZ, INT32_MAX / 2, TRUE);
    ScrollBarGeometry h = Geometry(SB_HORZ);
    EXPECT_EQ(h.thumb.right, h.arrowDown.left);
}

TEST_F(ScrollBarTest, ThumbSitsWhereThePositionSays) {
    ScrollBarGeometry g = Geometry(SB_VERT);
    int travel = (g.arrowDown.top - g.arrowUp.bottom) - (g.thumb.bottom - g.thumb.top);
    EXPECT_EQ(g.thumb.bottom - g.thumb.top, 17);
    EXPECT_EQ(g.thumb.top - g.arrowUp.bottom, travel * 50 / 100);
    SetScrollPos(child, SB_VERT, 0, TRUE);
    EXPECT_EQ(Geometry(SB_VERT).thumb.top, g.arrowUp.bottom);
    SetScrollPos(child, SB_VERT, 100, TRUE);
    EXPECT_EQ(Geometry(SB_VERT).thumb.bottom, g.arrowDown.top);
}

TEST_F(ScrollBarTest, ClicksOnArrowsAndTroughSendLineAndPageCodes) {
    ScrollBarGeometry v = Geometry(SB_VERT);
    ScrollBarGeometry h = Geometry(SB_HORZ);
    struct Case {
        RECT part;
        UINT msg;
        int code;
    };
    const Case cases[] = {
        {v.arrowUp, WM_VSCROLL, SB_LINEUP},     {v.arrowDown, WM_VSCROLL, SB_LINEDOWN},
        {v.pageUp, WM_VSCROLL, SB_PAGEUP},      {v.pageDown, WM_VSCROLL, SB_PAGEDOWN},
        {h.arrowUp, WM_HSCROLL, SB_LINELEFT},   {h.arrowDown, WM_HSCROLL, SB_LINERIGHT},
        {h.pageDown, WM_HSCROLL, SB_PAGERIGHT},
    };
    for (const Case& c : cases) {
        Log().clear();
        POINT p = OnScreen(Centre(c.part));
        display.AdvanceTime(1000);
        display.Click(p.x, p.y);
        EXPECT_EQ(Codes(c.msg), (CodeList{{c.code, 0}, {SB_ENDSCROLL, 0}})) << c.code;
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST_F(ScrollBarTest, QuickSecondClickOnAnArrowScrollsAgain) {
    POINT p = OnScreen(Centre(Geometry(SB_VERT).arrowDown));
    display.Click(p.x, p.y);
    display.Click(p.x, p.y);  // within the double-click time
    EXPECT_EQ(Codes(),
              (CodeList{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, ThumbDragTracksThenSetsThePosition) {
    ScrollBarGeometry g = Geometry(SB_VERT);
    int travel = (g.arrowDown.top - g.arrowUp.bottom) - 17;
    POINT from = OnScreen(Centre(g.thumb));
    display.MouseDown(from.x, from.y);
    EXPECT_TRUE(Codes().empty());  // the press alone sends nothing
    display.MouseMove(from.x, from.y + 10);
    display.MouseMove(from.x + 30, from.y + 20);  // off the bar sideways still tracks
    int expected = (((g.thumb.top - g.arrowUp.bottom) + 20) * 100 + travel / 2) / travel;
    display.MouseUp(from.x + 30, from.y + 20);
    CodeList codes = Codes();
    ASSERT_GE(codes.size(), 4u);
    EXPECT_EQ(codes[0].first, SB_THUMBTRACK);
    EXPECT_GT(codes[0].second, 50);
    EXPECT_EQ(codes[codes.size() - 3], (std::pair<int, int>{SB_THUMBTRACK, expected}));
    EXPECT_EQ(codes[codes.size() - 2], (std::pair<int, int>{SB_THUMBPOSITION, expected}));
    EXPECT_EQ(codes.back(), (std::pair<int, int>{SB_ENDSCROLL, 0}));
    // The window moves the bar itself; without that the position stays.
    EXPECT_EQ(GetScrollPos(child, SB_VERT), 50);
    // Dragging past the end gives the maximum.
    Log().clear();
    display.Drag(from.x, from.y, from.x, from.y + 500);
    codes = Codes();
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[codes.size() - 2], (std::pair<int, int>{SB_THUMBPOSITION, 100}));
}

TEST_F(ScrollBarTest, HeldArrowRepeatsOnTimers) {
    ScrollBarGeometry g = Geometry(SB_VERT);
    POINT p = OnScreen(Centre(g.arrowDown));
    display.MouseDown(p.x, p.y);
    display.AdvanceTime(kScrollRepeatDelay);
    display.AdvanceTime(kScrollRepeatInterval);
    display.AdvanceTime(kScrollRepeatInterval);
    // Off the arrow the repeat pauses.
    display.MouseMove(p.x - 100, p.y);
    display.AdvanceTime(kScrollRepeatInterval * 4);
    display.MouseUp(p.x - 100, p.y);
    CodeList codes = Codes();
    EXPECT_EQ(codes, (CodeList{{SB_LINEDOWN, 0},
                               {SB_LINEDOWN, 0},
                               {SB_LINEDOWN, 0},
                               {SB_LINEDOWN, 0},
                               {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBarTest, DrawsClassicButtonsAndThumb) {
    UpdateAllWindows();
    ScrollBarGeometry g = Geometry(SB_VERT);
    auto pixel = [&](int x, int y) {
        return display.WindowPixel(child, x, y, HeadlessDisplay::Area::kWindow);
    };
    EXPECT_EQ(pixel(g.arrowUp.left, g.arrowUp.top), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(pixel(g.arrowUp.right - 1, g.arrowUp.bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixel(g.arrowUp.left + 3, g.arrowUp.top + 3), GetSysColor(COLOR_BTNFACE));
    POINT glyph = Centre(g.arrowUp);
    EXPECT_EQ(pixel(glyph.x, glyph.y), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(pixel(g.thumb.left + 1, g.thumb.top + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixel(g.thumb.left + 5, g.thumb.top + 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_NE(pixel(g.pageUp.left + 5, g.pageUp.top + 5), GetSysColor(COLOR_BTNFACE));
}

TEST_F(ScrollBarTest, WindowDestroyedWhileTrackingIsSafe) {
    ScrollBarGeometry g = Geometry(SB_VERT);
    POINT p = OnScreen(Centre(g.thumb));
    display.MouseDown(p.x, p.y);
    display.MouseMove(p.x, p.y + 5);
    DestroyWindow(child);
    display.MouseMove(p.x, p.y + 15);
    display.MouseUp(p.x, p.y + 15);
    display.AdvanceTime(1000);
    EXPECT_EQ(GetCapture(), nullptr);
}

}  // namespace
