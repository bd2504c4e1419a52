// Painting: immediate redraws (also nested inside another window's paint),
// paints that must not lead to themselves, clipping to window regions and the
// parent's client area, overlapping siblings, backgrounds and frames.
#include <functional>
#include <vector>

#include "core_fixture.h"
#include "platform/user/display_port.h"

namespace win::testing {
namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr UINT kRepaint = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

TEST_F(CoreTest, RedrawWindowUpdateNowPaintsBeforeItReturns) {
    HWND c = Child(1, 10, 10, 40, 30);
    int paints = 0;
    Handlers()[c] = FillOnPaint(kRed, &paints);
    display.Pump();
    paints = 0;
    ASSERT_TRUE(RedrawWindow(c, nullptr, nullptr, kRepaint));
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(display.WindowPixel(c, 0, 0), kRed);
    EXPECT_EQ(display.WindowPixel(c, 39, 29), kRed);
    // Without RDW_UPDATENOW the paint waits for the pump.
    RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE);
    EXPECT_EQ(paints, 1);
    display.Pump();
    EXPECT_EQ(paints, 2);
    display.Pump();
    EXPECT_EQ(paints, 2);  // validated: no further paint
}

// The pump and UpdateAllWindows skip their walk when no window holds an
// update region; every way one window's region goes (painted, validated, its
// window destroyed unpainted) must leave another invalid window painted.
TEST_F(CoreTest, AnInvalidWindowIsPaintedHoweverAnotherOnesUpdateEnds) {
    struct Case {
        const char* name;
        std::function<void(HWND)> finish;  // what becomes of the first invalid window
        bool byPump;                       // the second paint by the pump, else UpdateAllWindows
    };
    const std::vector<Case> cases = {
        {"painted", [](HWND h) { UpdateWindow(h); }, true},
        {"validated", [](HWND h) { ValidateRect(h, nullptr); }, true},
        {"destroyed", [](HWND h) { DestroyWindow(h); }, true},
        {"destroyed, then a flush", [](HWND h) { DestroyWindow(h); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND first = Child(1, 0, 0, 20, 20);
        HWND second = Child(2, 30, 0, 20, 20);
        int paints = 0;
        Handlers()[second] = FillOnPaint(kGreen, &paints);
        display.Pump();
        EXPECT_EQ(display.Pump(), 0);  // nothing left to do
        paints = 0;
        InvalidateRect(first, nullptr, TRUE);
        InvalidateRect(second, nullptr, TRUE);
        c.finish(first);
        EXPECT_EQ(paints, 0);
        if (c.byPump)
            EXPECT_GT(display.Pump(), 0);
        else
            UpdateAllWindows();
        EXPECT_EQ(paints, 1);
        EXPECT_EQ(display.WindowPixel(second, 0, 0), kGreen);
        EXPECT_EQ(display.Pump(), 0);
        if (IsWindow(first)) DestroyWindow(first);
        DestroyWindow(second);
    }
}

TEST_F(CoreTest, RedrawWindowFromInsideAnotherPaintPaintsAtOnce) {
    HWND panel = Child(1, 0, 0, 300, 200);
    HWND ic = Child(12, 20, 20, 50, 50, panel);
    int icPaints = 0;
    std::vector<std::string> order;
    Handlers()[ic] = [&](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        if (m == WM_PAINT) order.push_back("ic");
        return FillOnPaint(kRed, &icPaints)(h, m, w, l, r);
    };
    Handlers()[panel] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        order.push_back("panel before");
        RedrawWindow(ic, nullptr, nullptr, kRepaint);  // the container asks each IC
        order.push_back("panel after");
        EndPaint(h, &ps);
        *r = 0;
        return true;
    };
    display.Pump();
    order.clear();
    RedrawWindow(panel, nullptr, nullptr, kRepaint);
    EXPECT_EQ(order, (std::vector<std::string>{"panel before", "ic", "panel after"}));
    EXPECT_EQ(display.WindowPixel(ic, 5, 5), kRed);
    EXPECT_EQ(display.WindowPixel(panel, 5, 5), RGB(255, 255, 255));
    display.Pump();
    EXPECT_EQ(order.size(), 3u);  // the IC's part of the panel's update was validated too
}

// Paints that set the same shape or move to the same rectangle every time.
TEST_F(CoreTest, PaintsThatReshapeOrMoveThemselvesDoNotRepaintWithoutEnd) {
    struct Case {
        const char* name;
        std::function<void(HWND)> atEndOfPaint;
        int extraPaints;  // paints the first paint's change leads to
    };
    std::vector<Case> cases = {
        {"same ellipse", [](HWND h) { SetWindowRgn(h, CreateEllipticRgn(0, 0, 42, 42), TRUE); },
         1},  // the first region differs from none: one more paint, then none
        {"same rectangle", [](HWND h) { MoveWindow(h, 30, 30, 40, 40, TRUE); }, 0},
        {"same position", [](HWND h) { SetWindowPos(h, HWND_TOP, 30, 30, 0, 0, SWP_NOSIZE); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = Child(1, 30, 30, 40, 40);
        int paints = 0;
        Handlers()[w] = [&, c](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
            bool handled = FillOnPaint(kGreen, &paints)(h, m, wp, lp, r);
            if (m == WM_PAINT) c.atEndOfPaint(h);
            return handled;
        };
        display.Pump();
        int base = paints;
        EXPECT_GE(base, 1);
        EXPECT_LE(base, 1 + c.extraPaints);
        RedrawWindow(w, nullptr, nullptr, kRepaint);
        display.Pump();
        EXPECT_EQ(paints, base + 1);
        DestroyWindow(w);
    }
}

TEST_F(CoreTest, PaintThatInvalidatesItselfCannotHangThePump) {
    HWND w = Child(1, 0, 0, 20, 20);
    int paints = 0;
    Handlers()[w] = [&](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT* r) {
        bool handled = FillOnPaint(kGreen, &paints)(h, m, wp, lp, r);
        if (m == WM_PAINT) {
            static int n = 0;  // a different shape each time
            SetWindowRgn(h, CreateRectRgn(0, 0, 10 + (++n % 2), 10), TRUE);
            RedrawWindow(h, nullptr, nullptr, kRepaint);  // its own paint: not nested
        }
        return handled;
    };
    display.Pump();  // returns
    EXPECT_GE(paints, 1);
    EXPECT_LE(paints, 17);
}

TEST_F(CoreTest, DrawingIsClippedToTheWindowRegionAndTheParentsClientArea) {
    HWND panel = Child(1, 10, 10, 100, 100);
    Handlers()[panel] = FillOnPaint(kBlue);
    HWND disc = Child(2, 0, 0, 40, 40, panel);
    Handlers()[disc] = FillOnPaint(kRed);
    SetWindowRgn(disc, CreateEllipticRgn(0, 0, 40, 40), TRUE);
    HWND overhang = Child(3, 80, 80, 50, 50, panel);  // reaches beyond the panel
    Handlers()[overhang] = FillOnPaint(kGreen);
    display.Pump();
    EXPECT_EQ(display.WindowPixel(disc, 20, 20), kRed);
    EXPECT_EQ(display.WindowPixel(panel, 1, 1), kBlue);  // the disc's corner is the panel's
    EXPECT_EQ(display.WindowPixel(overhang, 5, 5), kGreen);
    EXPECT_EQ(display.WindowPixel(top, 10 + 100 + 2, 10 + 85), kBlue);  // top's own colour
    // Hit-testing follows the region.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 10 + 20, 50 + 10 + 20}), disc);
    EXPECT_EQ(WindowFromPoint(POINT{100 + 10 + 1, 50 + 10 + 1}), panel);
}

// A paint that changes the window's shape or place before drawing (a gauge
// setting its round face) draws only where the window now is, and still
// only inside the area it was asked to paint.
TEST_F(CoreTest, APaintDrawsInsideTheShapeAndPlaceTheWindowTakesDuringIt) {
    HWND w = Child(1, 0, 0, 40, 40);
    bool reshape = false, move = false;
    COLORREF colour = kGreen;
    Handlers()[w] = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        if (reshape) SetWindowRgn(h, CreateRectRgn(0, 0, 20, 40), FALSE);
        if (move) MoveWindow(h, 50, 0, 40, 40, FALSE);
        RECT rc{0, 0, 40, 40};
        HBRUSH b = CreateSolidBrush(colour);
        FillRect(hdc, &rc, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        *r = 0;
        return true;
    };
    display.Pump();
    ASSERT_EQ(display.WindowPixel(top, 30, 10), kGreen);
    // The paint narrows the window to its left half (without a redraw of
    // what it uncovers, so the old green stays there).
    colour = kRed;
    reshape = true;
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(display.WindowPixel(top, 10, 10), kRed);
    EXPECT_EQ(display.WindowPixel(top, 30, 10), kGreen);
    // Moved during its paint of the left half only: the paint lands at the
    // new place, and only its left half.
    reshape = false;
    SetWindowRgn(w, nullptr, FALSE);
    move = true;
    RECT left{0, 0, 20, 40};
    RedrawWindow(w, &left, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(display.WindowPixel(top, 60, 10), kRed);
    EXPECT_EQ(display.WindowPixel(top, 80, 10), kBlue);
    EXPECT_EQ(display.WindowPixel(top, 10, 10), kRed);  // the old place is left as it was
}

TEST_F(CoreTest, EmptyRegionHidesTheWindowFromDrawingAndClicks) {
    HWND w = Child(1, 0, 0, 50, 50);
    Handlers()[w] = FillOnPaint(kRed);
    SetWindowRgn(w, CreateRectRgn(0, 0, 0, 0), TRUE);
    display.Pump();
    EXPECT_EQ(display.WindowPixel(top, 10, 10), kBlue);
    EXPECT_EQ(WindowFromPoint(POINT{110, 60}), top);
    // A region that is not a region is refused; removing the region restores it.
    EXPECT_EQ(SetWindowRgn(w, reinterpret_cast<HRGN>(CreateSolidBrush(0)), TRUE), 0);
    EXPECT_EQ(SetWindowRgn(w, nullptr, TRUE), 1);
    display.Pump();
    EXPECT_EQ(display.WindowPixel(top, 10, 10), kRed);
}

TEST_F(CoreTest, OverlappingSiblingsShowWhatWasPaintedLast) {
    HWND a = Child(1, 0, 0, 60, 60);
    HWND b = Child(2, 30, 30, 60, 60);
    Handlers()[a] = FillOnPaint(kRed);
    Handlers()[b] = FillOnPaint(kGreen);
    display.Pump();
    POINT overlap{40, 40};  // in top's client coordinates
    COLORREF first = display.WindowPixel(top, overlap.x, overlap.y);
    RedrawWindow(a, nullptr, nullptr, kRepaint);
    EXPECT_EQ(display.WindowPixel(top, overlap.x, overlap.y), kRed);
    RedrawWindow(b, nullptr, nullptr, kRepaint);
    EXPECT_EQ(display.WindowPixel(top, overlap.x, overlap.y), kGreen);
    EXPECT_TRUE(first == kRed || first == kGreen);
    // Hit-testing takes the top of the z-order: a was created first.
    EXPECT_EQ(WindowFromPoint(POINT{100 + 40, 50 + 40}), a);
}

TEST_F(CoreTest, EraseUsesTheClassBrushAndBeginPaintClipsToTheUpdate) {
    HWND w = Child(1, 0, 0, 50, 50, nullptr, kBrushRecordingClass);
    display.Pump();
    EXPECT_EQ(display.WindowPixel(w, 25, 25), RGB(255, 255, 255));
    // A paint of part of the window draws only there.
    Handlers()[w] = FillOnPaint(kRed);
    RECT part{0, 0, 10, 10};
    Handlers()[w] = [](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (m != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(h, &ps);
        EXPECT_EQ(ps.rcPaint.right, 10);
        EXPECT_FALSE(ps.fErase);  // the class brush erased it
        RECT all{0, 0, 50, 50};
        HBRUSH b = CreateSolidBrush(kRed);
        FillRect(hdc, &all, b);
        DeleteObject(b);
        EndPaint(h, &ps);
        *r = 0;
        return true;
    };
    RedrawWindow(w, &part, nullptr, kRepaint);
    EXPECT_EQ(display.WindowPixel(w, 5, 5), kRed);
    EXPECT_EQ(display.WindowPixel(w, 20, 20), RGB(255, 255, 255));
}

TEST_F(CoreTest, ClientEdgeIsATwoPixelSunkenBorder) {
    HWND w =
        Child(1, 10, 10, 60, 30, nullptr, kRecordingClass, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
    Handlers()[w] = FillOnPaint(kRed);
    display.Pump();
    RECT rc;
    GetClientRect(w, &rc);
    EXPECT_EQ(rc.right, 56);
    EXPECT_EQ(rc.bottom, 26);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 100 + 10 + 2);
    using HA = HeadlessDisplay::Area;
    EXPECT_EQ(display.WindowPixel(w, 0, 5, HA::kWindow), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(display.WindowPixel(w, 1, 5, HA::kWindow), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(display.WindowPixel(w, 59, 5, HA::kWindow), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(display.WindowPixel(w, 58, 5, HA::kWindow), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(display.WindowPixel(w, 2, 2, HA::kWindow), kRed);
}

TEST_F(CoreTest, MovingAndHidingRepaintsWhatWasUncovered) {
    HWND w = Child(1, 0, 0, 30, 30);
    Handlers()[w] = FillOnPaint(kRed);
    display.Pump();
    EXPECT_EQ(display.WindowPixel(top, 5, 5), kRed);
    MoveWindow(w, 50, 0, 30, 30, TRUE);
    display.Pump();
    EXPECT_EQ(display.WindowPixel(top, 5, 5), kBlue);
    EXPECT_EQ(display.WindowPixel(top, 55, 5), kRed);
    ShowWindow(w, SW_HIDE);
    display.Pump();
    EXPECT_EQ(display.WindowPixel(top, 55, 5), kBlue);
    EXPECT_FALSE(IsWindowVisible(w));
}

// A child that only moves takes its picture along: its pending update
// region stays as it was, only what comes newly into view is added, and the
// parent repaints just the area left behind. SWP_NOCOPYBITS, or a sibling
// overlapping, makes the window paint afresh.
TEST_F(CoreTest, MovingAChildKeepsWhatOfItStaysValid) {
    HWND c = Child(1, 10, 10, 100, 100);
    Handlers()[c] = FillOnPaint(kRed);
    display.Pump();
    auto rects = [](const std::vector<RECT>& list) {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        for (const RECT& x : list) {
            HRGN one = CreateRectRgn(x.left, x.top, x.right, x.bottom);
            CombineRgn(r, r, one, RGN_OR);
            DeleteObject(one);
        }
        return r;
    };
    struct Case {
        const char* name;
        bool pending;  // (15,15)-(40,40) invalid in the child before the move
        int x, y;
        UINT flags;
        std::vector<RECT> child;   // its update region after the move
        std::vector<RECT> parent;  // the parent's (client coordinates)
        POINT moved;  // a point of the child, valid before and after, that showed the parent
    };
    // clang-format off
    const Case cases[] = {
        {"within the parent", true, 20, 20, 0, {{15, 15, 40, 40}},
         {{10, 10, 110, 20}, {10, 20, 20, 110}}, {95, 95}},
        {"partly out of the parent", true, 350, 20, 0, {{15, 15, 40, 40}}, {{20, 20, 120, 120}},
         {10, 60}},
        {"back in", false, 20, 20, 0, {{50, 0, 100, 100}}, {{350, 20, 400, 120}}, {10, 60}},
        {"without copying", false, 25, 20, SWP_NOCOPYBITS, {{0, 0, 100, 100}}, {}, {0, 0}},
    };
    // clang-format on
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (k.pending) {
            RECT p{15, 15, 40, 40};
            InvalidateRect(c, &p, TRUE);
        }
        const POINT at{k.x + k.moved.x, k.y + k.moved.y};
        if (!(k.flags & SWP_NOCOPYBITS)) {
            EXPECT_EQ(display.WindowPixel(top, at.x, at.y), kBlue);
        }
        EXPECT_TRUE(SetWindowPos(c, nullptr, k.x, k.y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | k.flags));
        HRGN got = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(c, got, FALSE);
        HRGN want = rects(k.child);
        EXPECT_TRUE(EqualRgn(got, want));
        DeleteObject(want);
        if (k.parent.size()) {
            GetUpdateRgn(top, got, FALSE);
            want = rects(k.parent);
            RECT box{};
            GetRgnBox(got, &box);
            EXPECT_TRUE(EqualRgn(got, want))
                << box.left << "," << box.top << "," << box.right << "," << box.bottom;
            DeleteObject(want);
        }
        DeleteObject(got);
        // The picture is already at its new place, before any paint.
        if (!(k.flags & SWP_NOCOPYBITS)) {
            EXPECT_EQ(display.WindowPixel(top, at.x, at.y), kRed);
        }
        display.Pump();
        EXPECT_EQ(display.WindowPixel(top, 12, 12), kBlue);
    }
    // A sibling lying over the window: what it covered is painted again.
    HWND s = Child(2, 0, 0, 30, 30);
    Handlers()[s] = FillOnPaint(kGreen);
    display.Pump();
    SetWindowPos(c, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT box{};
    EXPECT_EQ(GetUpdateRect(c, &box, FALSE), TRUE);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 10);
    display.Pump();
    EXPECT_EQ(display.WindowPixel(top, 25, 25), kRed);
}

// A shaped child that moves leaves behind the parent's pixels wherever its
// old picture lay outside its new shape.
TEST_F(CoreTest, MovingAShapedChildRepaintsAroundItsShape) {
    HWND c = Child(1, 10, 10, 40, 40);
    Handlers()[c] = FillOnPaint(kRed);
    SetWindowRgn(c, CreateEllipticRgn(0, 0, 40, 40), TRUE);
    display.Pump();
    EXPECT_EQ(display.WindowPixel(top, 30, 30), kRed);
    SetWindowPos(c, nullptr, 30, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    display.Pump();
    // (31, 12) lay inside the old circle; it is inside the new box, outside the new circle.
    EXPECT_EQ(display.WindowPixel(top, 31, 12), kBlue);
    EXPECT_EQ(display.WindowPixel(top, 50, 30), kRed);
    EXPECT_EQ(display.WindowPixel(top, 12, 30), kBlue);
}

TEST_F(CoreTest, DamageIsReportedForWhatPaintsReach) {
    HWND w = Child(1, 10, 20, 30, 30);
    Handlers()[w] = FillOnPaint(kRed);
    display.Pump();
    display.TakeDamage();
    RedrawWindow(w, nullptr, nullptr, kRepaint);
    auto damage = display.TakeDamage();
    ASSERT_FALSE(damage.empty());
    EXPECT_EQ(damage.back().first, top);
    RECT want{10, 20, 40, 50};
    EXPECT_TRUE(EqualRect(&damage.back().second, &want));
}

TEST_F(CoreTest, FramebuffersBeyondTheLimitAreRefused) {
    EXPECT_EQ(CreateWindowExA(0, kRecordingClass, "", WS_POPUP, 0, 0, kMaxFramebufferSide + 1, 10,
                              nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_NE(std::string(GetLastErrorText()).find("16384 x 16384"), std::string::npos);
    EXPECT_FALSE(MoveWindow(top, 0, 0, 10, kMaxFramebufferSide + 1, TRUE));
    RECT rc;
    GetWindowRect(top, &rc);
    EXPECT_EQ(rc.right - rc.left, 400);
    // A child may be larger than any framebuffer: it is only clipped.
    HWND big = Child(1, 0, 0, 100000, 100000);
    EXPECT_NE(big, nullptr);
}

TEST_F(CoreTest, WindowDcsFollowMovesAndGoWithTheirWindow) {
    HWND w = Child(1, 0, 0, 20, 20);
    HDC hdc = GetDC(w);
    ASSERT_NE(hdc, nullptr);
    MoveWindow(w, 40, 40, 20, 20, FALSE);
    RECT rc{0, 0, 5, 5};
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(display.WindowPixel(top, 41, 41), RGB(0, 0, 0));
    EXPECT_EQ(ReleaseDC(w, hdc), 1);
    EXPECT_EQ(ReleaseDC(w, hdc), 0);
    HDC kept = GetDC(w);
    DestroyWindow(w);
    EXPECT_EQ(ReleaseDC(w, kept), 0);
    EXPECT_EQ(GetObjectType(kept), 0u);
}

// A frame that asks for its frame again from inside WM_NCPAINT is drawn
// once by an immediate redraw and once more by the pump: no paint leads to
// itself for ever.
TEST_F(CoreTest, AFrameAskingForItselfWhileDrawnPaintsABoundedNumberOfTimes) {
    HWND c = Child(1, 10, 10, 40, 30, nullptr, kRecordingClass, WS_CHILD | WS_VISIBLE | WS_BORDER);
    int frames = 0;
    Handlers()[c] = [&frames](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
        if (m == WM_NCPAINT && ++frames < 1000)
            RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
        return false;
    };
    display.Pump();
    frames = 0;
    RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_EQ(frames, 1);
    for (int i = 0; i < 5; ++i) display.Pump();
    EXPECT_LE(frames, 2);
}

}  // namespace
}  // namespace win::testing
