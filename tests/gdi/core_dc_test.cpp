// Device contexts: SaveDC/RestoreDC, mapping, clipping state, device caps
// and surface DCs over a framebuffer.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

using namespace win;

namespace {

TEST(SaveDc, RestoresByIndexAndRelative) {
    core_test::Surface s(20, 20);
    HDC dc = s.dc();
    SetTextColor(dc, 1);
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, 2);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, 3);
    EXPECT_EQ(SaveDC(dc), 3);
    SetTextColor(dc, 4);
    EXPECT_TRUE(RestoreDC(dc, -1));  // back to the state saved third
    EXPECT_EQ(GetTextColor(dc), 3u);
    EXPECT_TRUE(RestoreDC(dc, 1));  // drops level 2 on the way
    EXPECT_EQ(GetTextColor(dc), 1u);
    EXPECT_FALSE(RestoreDC(dc, -1));  // nothing left
    EXPECT_FALSE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), 1u);
}

TEST(SaveDc, RestoringMoreThanSavedFailsAndKeepsState) {
    core_test::Surface s(20, 20);
    HDC dc = s.dc();
    SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_FALSE(RestoreDC(dc, 2));
    EXPECT_FALSE(RestoreDC(dc, -2));
    EXPECT_FALSE(RestoreDC(dc, 0));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
}

TEST(SaveDc, SavesEveryAttribute) {
    core_test::Surface s(20, 20);
    HDC dc = s.dc();
    HPEN pen = CreatePen(PS_SOLID, 3, 0);
    SaveDC(dc);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SetBkColor(dc, 7);
    SetPolyFillMode(dc, WINDING);
    SetTextAlign(dc, TA_CENTER);
    SetArcDirection(dc, AD_CLOCKWISE);
    SetWindowOrgEx(dc, 5, 6, nullptr);
    MoveToEx(dc, 3, 4, nullptr);
    IntersectClipRect(dc, 0, 0, 5, 5);
    RestoreDC(dc, -1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), oldPen);
    EXPECT_EQ(GetBkColor(dc), 0xFFFFFFu);
    EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
    EXPECT_EQ(GetTextAlign(dc), 0u);
    EXPECT_EQ(GetArcDirection(dc), AD_COUNTERCLOCKWISE);
    POINT p;
    GetWindowOrgEx(dc, &p);
    EXPECT_EQ(p.x, 0);
    GetCurrentPositionEx(dc, &p);
    EXPECT_EQ(p.x, 0);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
    DeleteObject(pen);
}

TEST(Mapping, WindowAndViewportOriginsShiftPoints) {
    core_test::Surface s(10, 10);
    HDC dc = s.dc();
    SetWindowOrgEx(dc, 100, 50, nullptr);
    SetViewportOrgEx(dc, 3, 4, nullptr);
    POINT p[2] = {{100, 50}, {110, 60}};
    ASSERT_TRUE(LPtoDP(dc, p, 2));
    EXPECT_EQ(p[0].x, 3);
    EXPECT_EQ(p[0].y, 4);
    EXPECT_EQ(p[1].x, 13);
    ASSERT_TRUE(DPtoLP(dc, p, 2));
    EXPECT_EQ(p[1].x, 110);
    EXPECT_EQ(p[1].y, 60);
    OffsetWindowOrgEx(dc, -100, -50, nullptr);
    SetPixel(dc, 2, 2, RGB(255, 0, 0));
    EXPECT_EQ(s.At(5, 6), RGB(255, 0, 0));
    EXPECT_FALSE(LPtoDP(dc, nullptr, 1));
    EXPECT_FALSE(LPtoDP(dc, p, -1));
}

TEST(Mapping, AnisotropicScalesAndRounds) {
    core_test::Surface s(10, 10);
    HDC dc = s.dc();
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    EXPECT_TRUE(SetWindowExtEx(dc, 3, 2, nullptr));
    EXPECT_TRUE(SetViewportExtEx(dc, 2, -4, nullptr));
    POINT p{5, 5};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 3);  // 5 * 2 / 3 = 3.33 rounds to 3
    EXPECT_EQ(p.y, -10);
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 5, nullptr));
    SetMapMode(dc, MM_TEXT);
    SIZE ext;
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 1);
    EXPECT_TRUE(SetWindowExtEx(dc, 9, 9, nullptr));  // ignored in MM_TEXT
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 1);
}

TEST(Mapping, IsotropicKeepsTheAspectRatio) {
    core_test::Surface s(10, 10);
    HDC dc = s.dc();
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    SetViewportExtEx(dc, 200, 50, nullptr);
    SIZE v;
    GetViewportExtEx(dc, &v);
    EXPECT_EQ(v.cy, 50);
    EXPECT_EQ(std::abs(v.cx), 50);  // the larger extent shrinks to match
}

TEST(Mapping, MetricModesFlipY) {
    core_test::Surface s(10, 10);
    HDC dc = s.dc();
    SetMapMode(dc, MM_LOMETRIC);
    POINT p{0, 100};  // 10 mm up
    LPtoDP(dc, &p, 1);
    EXPECT_LT(p.y, 0);
    EXPECT_NEAR(p.y, -38, 1);  // 10 mm at 96 dpi
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0);
    EXPECT_EQ(SetMapMode(dc, 99), 0);
}

TEST(Clipping, ClipBoxFollowsTheRegionAndTheSurface) {
    core_test::Surface s(40, 30);
    HDC dc = s.dc();
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    RECT all{0, 0, 40, 30};
    EXPECT_TRUE(EqualRect(&box, &all));
    HRGN r = CreateEllipticRgn(10, 5, 60, 25);
    EXPECT_EQ(SelectClipRgn(dc, r), COMPLEXREGION);
    DeleteObject(r);  // the DC keeps its own copy
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.right, 40);  // limited by the surface
    EXPECT_TRUE(PtVisible(dc, 35, 15));
    EXPECT_FALSE(PtVisible(dc, 10, 5));
    SetWindowOrgEx(dc, 10, 0, nullptr);  // clip box is reported in logical units
    GetClipBox(dc, &box);
    EXPECT_EQ(box.left, 20);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(dc, got), 1);
    EXPECT_TRUE(PtInRegion(got, 45, 15));  // the region itself is not cut to the surface
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(dc, got), 0);
    EXPECT_EQ(ExtSelectClipRgn(dc, nullptr, RGN_AND), ERROR);
    DeleteObject(got);
}

// GetClipRgn: 1 and a copy with a clip region, 0 without one (whatever
// region was passed), -1 for a region that is none; a DC that is none fails
// with ERROR_INVALID_HANDLE.
TEST(Clipping, GetClipRgnAnswersAsGdi) {
    core_test::Surface s(10, 10);
    HRGN into = CreateRectRgn(0, 0, 1, 1);
    HRGN gone = CreateRectRgn(0, 0, 1, 1);
    DeleteObject(gone);
    HRGN clip = CreateRectRgn(2, 2, 9, 9);
    const struct {
        bool clipped;
        HRGN out;
        int result;
    } cases[] = {
        {false, into, 0}, {false, nullptr, 0}, {false, gone, 0},
        {true, into, 1},  {true, nullptr, -1}, {true, gone, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.clipped << " " << c.out);
        SelectClipRgn(s.dc(), c.clipped ? clip : nullptr);
        EXPECT_EQ(GetClipRgn(s.dc(), c.out), c.result);
    }
    RECT box{};
    EXPECT_EQ(GetRgnBox(into, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.bottom, 9);
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(GetClipRgn(reinterpret_cast<HDC>(0x1234), into), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    DeleteObject(clip);
    DeleteObject(into);
}

TEST(Clipping, CombiningWithoutAClipStartsFromTheSurface) {
    core_test::Surface s(40, 30);
    HDC dc = s.dc();
    HRGN r = CreateRectRgn(0, 0, 10, 10);
    EXPECT_EQ(ExtSelectClipRgn(dc, r, RGN_XOR), COMPLEXREGION);  // surface minus the square
    EXPECT_FALSE(PtVisible(dc, 5, 5));
    EXPECT_TRUE(PtVisible(dc, 20, 5));
    EXPECT_EQ(ExcludeClipRect(dc, 20, 0, 40, 30), COMPLEXREGION);
    EXPECT_FALSE(PtVisible(dc, 25, 5));
    EXPECT_EQ(IntersectClipRect(dc, 10, 0, 20, 30), SIMPLEREGION);
    EXPECT_TRUE(PtVisible(dc, 15, 5));
    EXPECT_EQ(OffsetClipRgn(dc, 5, 0), SIMPLEREGION);
    EXPECT_TRUE(PtVisible(dc, 24, 5));
    EXPECT_EQ(IntersectClipRect(dc, 100, 100, 200, 200), NULLREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), NULLREGION);
    DeleteObject(r);
}

TEST(SurfaceDc, DrawsAtItsOriginInsideItsVisibleRegion) {
    HBITMAP fb = CreateCompatibleBitmap(nullptr, 50, 40);
    HRGN vis = CreateRectRgn(10, 10, 30, 30);
    HDC dc = CreateSurfaceDC(fb, 10, 10, vis);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), OBJ_DC);
    EXPECT_EQ(GetDCBitmap(dc), fb);
    HBITMAP other = CreateCompatibleBitmap(nullptr, 5, 5);
    EXPECT_EQ(SelectObject(dc, other), nullptr);  // the target stays
    RECT box;
    GetClipBox(dc, &box);
    RECT expect{0, 0, 20, 20};
    EXPECT_TRUE(EqualRect(&box, &expect));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, red);
    PixelView v;
    ASSERT_TRUE(GetBitmapPixels(fb, &v));
    EXPECT_EQ(v.row(10)[10], 0xFF0000u);
    EXPECT_EQ(v.row(29)[29], 0xFF0000u);
    EXPECT_EQ(v.row(9)[10], 0u);
    EXPECT_EQ(v.row(30)[30], 0u);
    // Moving the DC keeps its state and changes where it draws.
    SetBkColor(dc, RGB(0, 0, 255));
    HRGN vis2 = CreateRectRgn(0, 0, 50, 40);
    ASSERT_TRUE(SetSurfaceDCPlacement(dc, 30, 0, vis2));
    EXPECT_EQ(GetBkColor(dc), RGB(0, 0, 255));
    SetPixel(dc, 0, 0, RGB(0, 255, 0));
    EXPECT_EQ(v.row(0)[30], 0x00FF00u);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0));
    POINT org;
    GetDCOrgEx(dc, &org);
    EXPECT_EQ(org.x, 30);
    // The framebuffer outlives the DC while it draws into it.
    EXPECT_TRUE(DeleteObject(fb));
    EXPECT_EQ(GetObjectType(fb), OBJ_BITMAP);
    DeleteDC(dc);
    EXPECT_EQ(GetObjectType(fb), 0u);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(vis), static_cast<HGDIOBJ>(vis2),
                      static_cast<HGDIOBJ>(red), static_cast<HGDIOBJ>(other)})
        DeleteObject(o);
}

TEST(SysColors, DefaultsAndChanges) {
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(face, 0xF5F5F5u);
    EXPECT_EQ(GetSysColor(-1), 0u);
    EXPECT_EQ(GetSysColor(1000), 0u);
    HBRUSH b = GetSysColorBrush(COLOR_BTNFACE);
    LOGBRUSH lb;
    GetObjectA(b, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, face);
    INT idx = COLOR_BTNFACE;
    COLORREF c = RGB(1, 2, 3);
    EXPECT_TRUE(SetSysColors(1, &idx, &c));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), c);
    GetObjectA(GetSysColorBrush(COLOR_BTNFACE), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, c);
    EXPECT_TRUE(SetSysColors(1, &idx, &face));
    EXPECT_FALSE(SetSysColors(1, nullptr, &face));
}

TEST(Helpers, MulDivRoundsAndRejectsZero) {
    struct {
        int n, num, den, expect;
    } cases[] = {
        {11, 96, 72, 15}, {11, 120, 72, 18}, {-11, 96, 72, -15},           {5, 1, 2, 3},
        {-5, 1, 2, -3},   {7, 1, 0, -1},     {INT32_MAX, 2, 2, INT32_MAX}, {INT32_MAX, 2, 1, -1},
        {10, -3, 4, -8},  {1, 1, -2, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(MulDiv(c.n, c.num, c.den), c.expect) << c.n << "*" << c.num << "/" << c.den;
    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("abc"), 3);
}

TEST(Helpers, RectangleArithmetic) {
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    RECT i{5, 5, 10, 10};
    EXPECT_TRUE(EqualRect(&out, &i));
    RECT far{30, 30, 40, 40};
    EXPECT_FALSE(IntersectRect(&out, &a, &far));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    RECT u{0, 0, 20, 20};
    EXPECT_TRUE(EqualRect(&out, &u));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 9}));
    InflateRect(&a, 2, 3);
    RECT inf{-2, -3, 12, 13};
    EXPECT_TRUE(EqualRect(&a, &inf));
    OffsetRect(&a, 2, 3);
    EXPECT_EQ(a.left, 0);
    EXPECT_FALSE(SetRect(nullptr, 0, 0, 1, 1));
    EXPECT_TRUE(IsRectEmpty(nullptr));
}

}  // namespace
