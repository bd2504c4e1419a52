// Where windows are placed: the bounds SetWindowPos keeps to, the windows it
// may be placed behind, and coordinate mapping on windows that are gone.
#include <vector>

#include "core_fixture.h"

using namespace win;
using namespace win::testing;

namespace {

// Positions travel as 16-bit values: x and y are held to -32768..32767 and
// the sizes to 0..32767, in WINDOWPOS and in the rectangle the window gets.
TEST_F(CoreTest, SetWindowPosHoldsPositionsToSixteenBits) {
    HWND c = Child(1, 0, 0, 10, 10);
    std::vector<WINDOWPOS> seen;  // what each WM_WINDOWPOSCHANGING carried
    Handlers()[c] = [&seen](HWND, UINT m, WPARAM, LPARAM l, LRESULT*) {
        if (m == WM_WINDOWPOSCHANGING) seen.push_back(*reinterpret_cast<WINDOWPOS*>(l));
        return false;
    };
    struct Case {
        int x, y, cx, cy;
        int wantX, wantY, wantCx, wantCy;
    };
    const Case cases[] = {
        {40000, 32768, 50000, 10, 32767, 32767, 32767, 10},
        {-40000, 70000, 20, 70000, -32768, 32767, 20, 32767},
        {32767, -32768, 5, 5, 32767, -32768, 5, 5},
        {1 << 30, -(1 << 30), -5, -7, 32767, -32768, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.x << "," << k.y << " " << k.cx << "x" << k.cy);
        seen.clear();
        EXPECT_TRUE(SetWindowPos(c, nullptr, k.x, k.y, k.cx, k.cy, SWP_NOZORDER | SWP_NOACTIVATE));
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].x, k.wantX);
        EXPECT_EQ(seen[0].y, k.wantY);
        EXPECT_EQ(seen[0].cx, k.wantCx);
        EXPECT_EQ(seen[0].cy, k.wantCy);
        POINT o{0, 0};
        MapWindowPoints(c, top, &o, 1);
        EXPECT_EQ(o.x, k.wantX);
        EXPECT_EQ(o.y, k.wantY);
        RECT r{};
        GetClientRect(c, &r);
        EXPECT_EQ(r.right, k.wantCx);
        EXPECT_EQ(r.bottom, k.wantCy);
    }
    Handlers().erase(c);  // `seen` goes with this scope
}

// A window can only be placed behind one of its siblings: any other window
// (a child of a sibling, the parent, a handle that is no window) fails the
// call and nothing moves. With SWP_NOZORDER the window is not looked at.
TEST_F(CoreTest, SetWindowPosBehindANonSiblingFailsAndChangesNothing) {
    HWND a = Child(1, 0, 0, 100, 100);
    HWND b = Child(2, 10, 10, 50, 50);
    HWND grandchild = Child(3, 0, 0, 10, 10, a);
    HWND gone = Child(4, 0, 0, 10, 10);
    DestroyWindow(gone);
    const struct {
        const char* name;
        HWND after;
        UINT flags;
        BOOL ok;
        DWORD error;
    } cases[] = {
        {"a child of a sibling", grandchild, 0, FALSE, ERROR_INVALID_PARAMETER},
        {"the parent", top, 0, FALSE, ERROR_INVALID_PARAMETER},
        {"a destroyed window", gone, 0, FALSE, ERROR_INVALID_WINDOW_HANDLE},
        {"a child of a sibling, z-order kept", grandchild, SWP_NOZORDER, TRUE, ERROR_SUCCESS},
        {"a sibling", a, 0, TRUE, ERROR_SUCCESS},
        {"itself", b, 0, TRUE, ERROR_SUCCESS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetWindowPos(b, HWND_TOP, 10, 10, 50, 50, SWP_NOACTIVATE);
        Log().clear();
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(SetWindowPos(b, c.after, 5, 6, 7, 8, SWP_NOACTIVATE | c.flags), c.ok);
        if (!c.ok) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        POINT o{0, 0};
        MapWindowPoints(b, top, &o, 1);
        RECT r{};
        GetClientRect(b, &r);
        EXPECT_EQ(o.x, c.ok ? 5 : 10);
        EXPECT_EQ(r.right, c.ok ? 7 : 50);
        EXPECT_EQ(Count(b, WM_WINDOWPOSCHANGING), c.ok ? 1 : 0);
        // Behind a sibling means below it; otherwise b stays on top.
        bool behindA = c.ok && c.after == a;
        EXPECT_EQ(GetWindow(a, GW_HWNDNEXT) == b, behindA);
    }
}

// Mapping through a null or destroyed window fails with
// ERROR_INVALID_WINDOW_HANDLE and leaves the points as they were; the null
// window stands for the screen only in MapWindowPoints.
TEST_F(CoreTest, MappingThroughAMissingWindowFails) {
    HWND c = Child(1, 20, 30, 50, 50);
    HWND gone = Child(2, 0, 0, 10, 10);
    DestroyWindow(gone);
    enum Call { kClientToScreen, kScreenToClient, kMapFrom, kMapTo };
    const struct {
        const char* name;
        Call call;
        HWND hwnd;
    } cases[] = {
        {"ClientToScreen(null)", kClientToScreen, nullptr},
        {"ClientToScreen(destroyed)", kClientToScreen, gone},
        {"ScreenToClient(null)", kScreenToClient, nullptr},
        {"ScreenToClient(destroyed)", kScreenToClient, gone},
        {"MapWindowPoints(destroyed, screen)", kMapFrom, gone},
        {"MapWindowPoints(window, destroyed)", kMapTo, gone},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        POINT p{1, 2};
        SetLastError(ERROR_SUCCESS);
        LRESULT r = 0;
        switch (k.call) {
            case kClientToScreen:
                r = ClientToScreen(k.hwnd, &p);
                break;
            case kScreenToClient:
                r = ScreenToClient(k.hwnd, &p);
                break;
            case kMapFrom:
                r = MapWindowPoints(k.hwnd, nullptr, &p, 1);
                break;
            case kMapTo:
                r = MapWindowPoints(c, k.hwnd, &p, 1);
                break;
        }
        EXPECT_EQ(r, 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_EQ(p.x, 1);
        EXPECT_EQ(p.y, 2);
    }
    // The screen as null works both ways.
    POINT p{1, 2};
    EXPECT_NE(MapWindowPoints(c, nullptr, &p, 1), 0);
    EXPECT_EQ(p.x, 1 + 100 + 20);
    EXPECT_EQ(p.y, 2 + 50 + 30);
    EXPECT_NE(MapWindowPoints(nullptr, c, &p, 1), 0);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
}

// The screen's DC (GetDC and GetWindowDC of no window) spans the whole
// screen: its clip box is the screen's rectangle and it can be drawn on.
TEST_F(CoreTest, ScreenDcCoversTheScreen) {
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(w, 1);
    ASSERT_GT(h, 1);
    for (HDC dc : {GetDC(nullptr), GetWindowDC(nullptr)}) {
        ASSERT_NE(dc, nullptr);
        RECT box{};
        EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.top, 0);
        EXPECT_EQ(box.right, w);
        EXPECT_EQ(box.bottom, h);
        EXPECT_NE(SetPixel(dc, w - 1, h - 1, RGB(1, 2, 3)), CLR_INVALID);
        EXPECT_EQ(GetPixel(dc, w - 1, h - 1), RGB(1, 2, 3));
        EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    }
}

}  // namespace
