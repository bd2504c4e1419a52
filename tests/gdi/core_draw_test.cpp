// Drawing: GDI's pixel conventions, clipping of every primitive, bad input,
// DIB orientation, blits, gradients and recording.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

using namespace win;
using core_test::Selected;
using core_test::Surface;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

void Line(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

TEST(Lines, EndPointIsNotPainted) {
    Surface s(10, 10);
    Line(s.dc(), 0, 0, 4, 0);
    EXPECT_EQ(s.Map(kWhite, 0, 0, 6, 1), "####..\n");
    Line(s.dc(), 4, 2, 0, 2);  // right to left paints 4..1
    EXPECT_EQ(s.Map(kWhite, 0, 2, 6, 3), ".####.\n");
    Line(s.dc(), 5, 5, 5, 5);  // zero length paints nothing
    EXPECT_EQ(s.At(5, 5), kWhite);
    POINT p;
    GetCurrentPositionEx(s.dc(), &p);
    EXPECT_EQ(p.x, 5);
}

TEST(Lines, DiagonalsTakeOnePixelPerStep) {
    Surface s(12, 12);
    Line(s.dc(), 1, 1, 5, 5);
    EXPECT_EQ(s.Count(0), 4);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(s.At(i, i), 0u) << i;
    // GDI's octant bias: a line and its reverse may choose different pixels,
    // but each paints exactly max(|dx|, |dy|) of them.
    Surface a(12, 12), b(12, 12);
    Line(a.dc(), 0, 0, 10, 3);
    Line(b.dc(), 10, 3, 0, 0);
    EXPECT_EQ(a.Count(0), 10);
    EXPECT_EQ(b.Count(0), 10);
}

TEST(Lines, PolylineJoinsSegments) {
    Surface s(10, 10);
    POINT pts[3] = {{1, 1}, {8, 1}, {8, 8}};
    EXPECT_TRUE(Polyline(s.dc(), pts, 3));
    EXPECT_EQ(s.Count(0), 14);
    EXPECT_EQ(s.At(8, 8), kWhite);
    EXPECT_FALSE(Polyline(s.dc(), pts, 1));
    EXPECT_FALSE(Polyline(s.dc(), nullptr, 3));
}

TEST(Lines, HugeCoordinatesAreClippedWithoutOverflow) {
    Surface s(20, 20);
    Line(s.dc(), INT32_MIN, 10, INT32_MAX, 10);
    EXPECT_EQ(s.Map(kWhite, 0, 10, 20, 11), std::string(20, '#') + "\n");
    Line(s.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX);
    Line(s.dc(), -2147483000, 5, 2147483000, 6);
    EXPECT_EQ(s.CountOutside(kWhite, 0, 0, 20, 20), 0);
    SetWindowOrgEx(s.dc(), INT32_MIN, INT32_MIN, nullptr);
    Line(s.dc(), INT32_MAX, INT32_MAX, 0, 0);  // mapped coordinates saturate
}

TEST(Lines, DottedPenHonoursTheBackgroundMode) {
    Surface s(24, 4);
    HPEN dot = CreatePen(PS_DOT, 1, kBlue);
    Selected sel(s.dc(), dot);
    SetBkColor(s.dc(), kRed);
    Line(s.dc(), 0, 0, 24, 0);
    EXPECT_EQ(s.At(0, 0), kBlue);
    EXPECT_EQ(s.At(2, 0), kBlue);
    EXPECT_EQ(s.At(3, 0), kRed);  // gaps take the background colour
    EXPECT_EQ(s.At(6, 0), kBlue);
    SetBkMode(s.dc(), TRANSPARENT);
    Line(s.dc(), 0, 2, 24, 2);
    EXPECT_EQ(s.At(3, 2), kWhite);  // gaps left alone
    EXPECT_EQ(s.At(6, 2), kBlue);
}

TEST(Lines, WidePenHasRoundCaps) {
    Surface s(20, 20);
    HPEN wide = CreatePen(PS_SOLID, 5, 0);
    Selected sel(s.dc(), wide);
    Line(s.dc(), 10, 10, 10, 10);  // a dot of the pen's width
    EXPECT_EQ(s.At(10, 10), 0u);
    EXPECT_EQ(s.At(8, 10), 0u);
    EXPECT_EQ(s.At(12, 10), 0u);
    EXPECT_EQ(s.At(8, 8), kWhite);  // round, not square
    EXPECT_EQ(s.CountOutside(kWhite, 7, 7, 14, 14), 0);
}

TEST(Shapes, RectangleCoversLeftTopButNotRightBottom) {
    Surface s(12, 8);
    HBRUSH red = CreateSolidBrush(kRed);
    Selected sel(s.dc(), red);
    Rectangle(s.dc(), 0, 0, 10, 6);  // FillBox(0, 0, 10, 6): columns 0..9? no: 0..9 box edge
    EXPECT_EQ(s.At(0, 0), 0u);
    EXPECT_EQ(s.At(9, 5), 0u);
    EXPECT_EQ(s.At(10, 5), kWhite);
    EXPECT_EQ(s.At(9, 6), kWhite);
    EXPECT_EQ(s.At(1, 1), kRed);
    EXPECT_EQ(s.At(8, 4), kRed);
    EXPECT_EQ(s.Count(kRed), 8 * 4);
}

TEST(Shapes, NullPenRectangleFillsOnePixelLess) {
    Surface s(12, 8);
    HBRUSH red = CreateSolidBrush(kRed);
    Selected sel(s.dc(), red);
    SelectObject(s.dc(), GetStockObject(NULL_PEN));
    Rectangle(s.dc(), 1, 1, 6, 5);
    EXPECT_EQ(s.Count(kRed), 4 * 3);
    EXPECT_EQ(s.At(1, 1), kRed);
    EXPECT_EQ(s.At(5, 4), kWhite);
    SelectObject(s.dc(), GetStockObject(BLACK_PEN));
}

struct DegenerateBox {
    int l, t, r, b;
    int painted;
};

class DegenerateBoxes : public ::testing::TestWithParam<DegenerateBox> {};

TEST_P(DegenerateBoxes, PaintWhatGdiPaints) {
    const DegenerateBox& c = GetParam();
    for (auto draw :
         {+[](HDC dc, const DegenerateBox&c) { return Rectangle(dc, c.l, c.t, c.r, c.b); },
          +[](HDC dc, const DegenerateBox&c) { return Ellipse(dc, c.l, c.t, c.r, c.b); },
          +[](HDC dc, const DegenerateBox&c) { return RoundRect(dc, c.l, c.t, c.r, c.b, 4, 4); }}) {
        Surface s(20, 20);
        EXPECT_TRUE(draw(s.dc(), c));
        if (c.painted >= 0) {
            EXPECT_EQ(s.Count(0), c.painted);
        }
        EXPECT_EQ(s.CountOutside(kWhite, std::min(c.l, c.r), std::min(c.t, c.b), std::max(c.l, c.r),
                                 std::max(c.t, c.b)),
                  0);
    }
}

INSTANTIATE_TEST_SUITE_P(Boxes, DegenerateBoxes,
                         ::testing::Values(DegenerateBox{5, 5, 5, 10, 0},
                                           DegenerateBox{5, 5, 10, 5, 0},
                                           DegenerateBox{5, 5, 6, 6, 0},
                                           DegenerateBox{10, 10, 5, 5, -1},
                                           DegenerateBox{5, 5, 7, 7, 4}));

TEST(Shapes, EllipseIsInscribedInItsBox) {
    Surface s(30, 30);
    HBRUSH red = CreateSolidBrush(kRed);
    Selected sel(s.dc(), red);
    Ellipse(s.dc(), 5, 5, 25, 15);
    EXPECT_EQ(s.CountOutside(kWhite, 5, 5, 25, 15), 0);
    EXPECT_EQ(s.At(15, 10), kRed);
    EXPECT_EQ(s.At(5, 5), kWhite);
    EXPECT_EQ(s.At(5, 10), 0u);  // the outline touches the box's left
    EXPECT_EQ(s.At(24, 10), 0u);
}

TEST(Shapes, PolygonsOfFewPoints) {
    Surface s(20, 20);
    POINT pts[3] = {{2, 2}, {15, 2}, {8, 12}};
    EXPECT_FALSE(Polygon(s.dc(), pts, 0));
    EXPECT_FALSE(Polygon(s.dc(), pts, 1));
    EXPECT_EQ(s.Count(0), 0);
    EXPECT_TRUE(Polygon(s.dc(), pts, 2));  // a line there and back
    EXPECT_GT(s.Count(0), 0);
    EXPECT_EQ(s.CountOutside(kWhite, 2, 2, 16, 3), 0);
    EXPECT_FALSE(Polygon(s.dc(), nullptr, 3));
    EXPECT_TRUE(Polygon(s.dc(), pts, 3));
}

TEST(Shapes, PieWithEqualRadialsIsAFullCircle) {
    Surface a(40, 40), b(40, 40);
    Pie(a.dc(), 5, 5, 35, 35, 35, 20, 35, 20);
    Ellipse(b.dc(), 5, 5, 35, 35);
    // The whole outline, plus the radius to the centre.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (b.At(x, y) == 0) {
                EXPECT_EQ(a.At(x, y), 0u) << x << "," << y;
            }
    EXPECT_EQ(a.At(25, 20), 0u);
    EXPECT_GT(a.Count(0), b.Count(0));
}

// A radial end point counts only by its direction from the centre, also at
// int's limits (the difference to the centre leaves int's range there).
TEST(Shapes, RadialsAtIntLimitsPointAsTheirDirection) {
    struct Case {
        POINT start, end;          // at the limits
        POINT nearStart, nearEnd;  // the same directions close by
    };
    // Centre (20, 20): left, up, right, down, and the diagonals.
    const Case cases[] = {
        {{INT32_MIN, 20}, {20, INT32_MIN}, {0, 20}, {20, 0}},
        {{INT32_MAX, 20}, {20, INT32_MAX}, {39, 20}, {20, 39}},
        {{INT32_MIN + 20, INT32_MIN + 20}, {INT32_MAX, INT32_MAX}, {0, 0}, {39, 39}},
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 3; ++kind) {
            Surface far(40, 40), near(40, 40);
            auto draw = [&](HDC dc, POINT s, POINT e) {
                if (kind == 0) Arc(dc, 5, 5, 35, 35, s.x, s.y, e.x, e.y);
                if (kind == 1) Chord(dc, 5, 5, 35, 35, s.x, s.y, e.x, e.y);
                if (kind == 2) Pie(dc, 5, 5, 35, 35, s.x, s.y, e.x, e.y);
            };
            draw(far.dc(), c.start, c.end);
            draw(near.dc(), c.nearStart, c.nearEnd);
            EXPECT_GT(near.Count(0), 0);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    ASSERT_EQ(far.At(x, y), near.At(x, y))
                        << "kind " << kind << " at " << x << "," << y << " from " << c.start.x
                        << "," << c.start.y;
        }
    }
}

TEST(Shapes, HugeEllipsesAreRefusedNotAllocated) {
    Surface s(10, 10);
    EXPECT_FALSE(Ellipse(s.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
    EXPECT_FALSE(Arc(s.dc(), INT32_MIN, 0, INT32_MAX, 10, 0, 0, 1, 1));
    EXPECT_TRUE(Rectangle(s.dc(), INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX));
}

// Every primitive drawn through a clip leaves the outside untouched.
TEST(Clipping, EveryPrimitiveStaysInsideTheClip) {
    std::vector<std::function<void(HDC)>> draws = {
        [](HDC dc) { Line(dc, 0, 0, 40, 40); },
        [](HDC dc) { Rectangle(dc, -5, -5, 45, 45); },
        [](HDC dc) { Ellipse(dc, 0, 0, 40, 40); },
        [](HDC dc) { RoundRect(dc, 0, 0, 40, 40, 10, 10); },
        [](HDC dc) { Pie(dc, 0, 0, 40, 40, 40, 0, 0, 40); },
        [](HDC dc) { Chord(dc, 0, 0, 40, 40, 40, 0, 0, 40); },
        [](HDC dc) { Arc(dc, 12, 12, 28, 28, 28, 12, 12, 28); },
        [](HDC dc) {
            POINT p[3] = {{0, 0}, {40, 10}, {10, 40}};
            Polygon(dc, p, 3);
        },
        [](HDC dc) {
            HPEN wide = CreatePen(PS_SOLID, 9, 0);
            HGDIOBJ old = SelectObject(dc, wide);
            Line(dc, 0, 20, 40, 20);
            SelectObject(dc, old);
            DeleteObject(wide);
        },
        [](HDC dc) {
            HPEN dot = CreatePen(PS_DOT, 1, 0);
            HGDIOBJ old = SelectObject(dc, dot);
            Line(dc, 0, 15, 40, 15);
            SelectObject(dc, old);
            DeleteObject(dot);
        },
        [](HDC dc) {
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) SetPixel(dc, x, y, 0);
        },
        [](HDC dc) {
            RECT r{0, 0, 40, 40};
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        },
        [](HDC dc) {
            RECT r{0, 0, 40, 40};
            FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            SetBkColor(dc, 0);
            ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
        },
        [](HDC dc) { PatBlt(dc, 0, 0, 40, 40, BLACKNESS); },
        [](HDC dc) {
            HRGN r = CreateRectRgn(0, 0, 40, 40);
            FillRgn(dc, r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            DeleteObject(r);
        },
        [](HDC dc) {
            TRIVERTEX v[3] = {{0, 0, 0, 0, 0, 0}, {40, 40, 0, 0, 0, 0}, {0, 40, 0, 0, 0, 0}};
            GRADIENT_RECT gr{0, 1};
            GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_H);
            GRADIENT_TRIANGLE gt{0, 1, 2};
            GradientFill(dc, v, 3, &gt, 1, GRADIENT_FILL_TRIANGLE);
        },
        [](HDC dc) {
            Surface src(40, 40, 0);
            BitBlt(dc, 0, 0, 40, 40, src.dc(), 0, 0, SRCCOPY);
            StretchBlt(dc, 0, 0, 40, 40, src.dc(), 0, 0, 10, 10, SRCCOPY);
        },
    };
    for (std::size_t i = 0; i < draws.size(); ++i) {
        Surface s(40, 40);
        HRGN clip = CreateEllipticRgn(10, 10, 30, 30);
        SelectClipRgn(s.dc(), clip);
        DeleteObject(clip);
        HRGN inside = CreateEllipticRgn(10, 10, 30, 30);
        SelectObject(s.dc(), GetStockObject(GRAY_BRUSH));  // interiors must show
        draws[i](s.dc());
        int outside = 0, painted = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                bool changed = s.At(x, y) != kWhite;
                painted += changed;
                if (changed && !PtInRegion(inside, x, y)) ++outside;
            }
        EXPECT_EQ(outside, 0) << "primitive " << i;
        EXPECT_GT(painted, 0) << "primitive " << i;
        DeleteObject(inside);
    }
}

TEST(Pixels, SetAndGetPixelOutsideTheSurface) {
    Surface s(4, 4);
    EXPECT_EQ(SetPixel(s.dc(), 1, 1, 0xFE020304), 0x020304u);  // other high bits are dropped
    EXPECT_EQ(GetPixel(s.dc(), 1, 1), 0x020304u);
    // Bit 24 makes a palette index: entry 4 of the default palette.
    EXPECT_EQ(SetPixel(s.dc(), 2, 1, 0x01000004), RGB(0, 0, 0x80));
    EXPECT_EQ(SetPixel(s.dc(), 3, 1, 0x01000304), 0u);  // beyond the palette: entry 0
    EXPECT_EQ(GetPixel(s.dc(), -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(s.dc(), 4, 0), CLR_INVALID);
    SetPixel(s.dc(), 100, 100, 0);
    SetPixel(s.dc(), INT32_MIN, INT32_MAX, 0);
    EXPECT_EQ(s.Count(0), 1);  // only the palette entry 0 set above
}

TEST(Dib, BottomUpAndTopDownRows) {
    for (int sign : {1, -1}) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = 2;
        bi.bmiHeader.biHeight = 3 * sign;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(dib, nullptr);
        auto* p = static_cast<std::uint32_t*>(bits);
        EXPECT_EQ(p[0], 0u);  // starts zeroed
        p[0] = 0xFF0000;      // first row in memory
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, dib);
        int row = sign > 0 ? 2 : 0;  // bottom-up memory starts with the bottom row
        EXPECT_EQ(GetPixel(dc, 0, row), RGB(255, 0, 0)) << sign;
        PixelView v;
        ASSERT_TRUE(GetBitmapPixels(dib, &v));
        EXPECT_EQ(v.row(row)[0], 0xFF0000u);
        EXPECT_EQ(v.stride, sign > 0 ? -2 : 2);
        SetPixel(dc, 1, 0, RGB(0, 0, 255));  // top row
        EXPECT_EQ(p[sign > 0 ? 5 : 1], 0x0000FFu);
        BITMAP info;
        GetObjectA(dib, sizeof info, &info);
        EXPECT_EQ(info.bmBits, bits);
        EXPECT_EQ(info.bmHeight, 3);
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(dib);
    }
}

TEST(Blit, CopiesBetweenDcsAndClipsToTheSource) {
    Surface src(8, 8, kRed), dst(16, 16);
    src.bits()[0] = Surface::Pixel(kBlue);
    EXPECT_TRUE(BitBlt(dst.dc(), 4, 4, 20, 20, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.At(4, 4), kBlue);
    EXPECT_EQ(dst.At(11, 11), kRed);
    EXPECT_EQ(dst.At(12, 12), kWhite);  // beyond the source: untouched
    EXPECT_EQ(dst.At(3, 3), kWhite);
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 4, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(dst.At(0, 0), 0u);
    EXPECT_FALSE(BitBlt(dst.dc(), 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY));
}

TEST(Blit, OverlappingCopyWithinOneSurface) {
    Surface s(10, 1);
    for (int x = 0; x < 10; ++x) s.bits()[x] = x;
    BitBlt(s.dc(), 2, 0, 6, 1, s.dc(), 0, 0, SRCCOPY);
    for (int x = 2; x < 8; ++x) EXPECT_EQ(s.bits()[x], std::uint32_t(x - 2));
}

TEST(Blit, StretchDoublesAndMirrors) {
    Surface src(2, 1), dst(8, 2);
    src.bits()[0] = Surface::Pixel(kRed);
    src.bits()[1] = Surface::Pixel(kBlue);
    StretchBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.Map(kWhite, 0, 0, 5, 1), "####.\n");
    EXPECT_EQ(dst.At(0, 0), kRed);
    EXPECT_EQ(dst.At(1, 0), kRed);
    EXPECT_EQ(dst.At(2, 0), kBlue);
    // Mirrored: a negative width runs leftwards from x, covering x - 3 .. x.
    StretchBlt(dst.dc(), 4, 1, -4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dst.Map(kWhite, 0, 1, 5, 2), ".####\n");
    EXPECT_EQ(dst.At(1, 1), kBlue);
    EXPECT_EQ(dst.At(4, 1), kRed);
}

// Shrinking with a mirrored side: each destination pixel merges the source
// pixels it covers (ANDed under BLACKONWHITE, the walk's last one under
// COLORONCOLOR), walking a mirrored source from its far end. Only a shrink
// to one pixel between two forward spans leaves the last source pixel out.
// Source row: F0 CC AA 96 (4 wide; a span reaching x = 4 is cut there).
TEST(Blit, ShrinkingWithAMirroredSideMergesWhatItCovers) {
    struct Case {
        int mode;
        int dx, dw, sx, sw;
        std::uint32_t want[4];  // 0x111111: untouched
    };
    const std::uint32_t u = 0x111111;
    const Case cases[] = {
        {BLACKONWHITE, 0, 1, 2, -2, {0x888888, u, u, u}},  // src[1] & src[2]
        {BLACKONWHITE, 0, 1, 0, 2, {0xF0F0F0, u, u, u}},   // forward: the last is left out
        {BLACKONWHITE, 0, 1, 3, -3, {0x808080, u, u, u}},
        {BLACKONWHITE, 0, 1, 0, 3, {0xC0C0C0, u, u, u}},
        {BLACKONWHITE, 0, 2, 3, -3, {0x828282, 0xCCCCCC, u, u}},
        {BLACKONWHITE, 0, 2, 0, 3, {0xC0C0C0, 0xAAAAAA, u, u}},
        {BLACKONWHITE, 1, -1, 0, 2, {u, 0xC0C0C0, u, u}},
        {BLACKONWHITE, 1, -1, 2, -2, {u, 0x888888, u, u}},
        {BLACKONWHITE, 0, 3, 4, -4, {u, 0x828282, 0xCCCCCC, u}},
        {BLACKONWHITE, 3, -3, 0, 4, {u, 0x969696, 0x888888, 0xF0F0F0}},
        {COLORONCOLOR, 0, 1, 2, -2, {0xCCCCCC, u, u, u}},
        {COLORONCOLOR, 0, 1, 0, 4, {0xAAAAAA, u, u, u}},
        {COLORONCOLOR, 0, 2, 3, -3, {0xAAAAAA, 0xCCCCCC, u, u}},
        {COLORONCOLOR, 1, -1, 0, 2, {u, 0xCCCCCC, u, u}},
        {COLORONCOLOR, 0, 1, 3, -2, {0xAAAAAA, u, u, u}},
    };
    Surface src(4, 1), dst(4, 1);
    const std::uint32_t row[4] = {0xF0F0F0, 0xCCCCCC, 0xAAAAAA, 0x969696};
    for (int i = 0; i < 4; ++i) src.bits()[i] = row[i];
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.mode << ": " << c.dx << "," << c.dw << " from " << c.sx << "," << c.sw);
        for (int i = 0; i < 4; ++i) dst.bits()[i] = u;
        SetStretchBltMode(dst.dc(), c.mode);
        StretchBlt(dst.dc(), c.dx, 0, c.dw, 1, src.dc(), c.sx, 0, c.sw, 1, SRCCOPY);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(dst.bits()[i] & 0xFFFFFF, c.want[i]) << i;
    }
}

// WHITENESS fills all 32 bits of a 32-bit DIB, whichever call asks for it,
// as BLACKNESS and the inverting codes act on all of them; a white brush
// paints 0x00FFFFFF.
TEST(Blit, WhitenessSetsAllFourBytes) {
    Surface s(6, 1);
    for (int i = 0; i < 6; ++i) s.bits()[i] = 0x11223344;
    HGDIOBJ old = SelectObject(s.dc(), GetStockObject(WHITE_BRUSH));
    PatBlt(s.dc(), 0, 0, 1, 1, WHITENESS);
    BitBlt(s.dc(), 1, 0, 1, 1, nullptr, 0, 0, WHITENESS);
    StretchBlt(s.dc(), 2, 0, 1, 1, s.dc(), 4, 0, 2, 1, WHITENESS);
    PatBlt(s.dc(), 3, 0, 1, 1, DSTINVERT);
    PatBlt(s.dc(), 4, 0, 1, 1, BLACKNESS);
    PatBlt(s.dc(), 5, 0, 1, 1, PATCOPY);
    const std::uint32_t want[6] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                                   0xEEDDCCBB, 0x00000000, 0x00FFFFFF};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.bits()[i], want[i]) << i;
    SelectObject(s.dc(), old);
}

TEST(Blit, StretchDibitsTakesBottomUpRows) {
    Surface dst(4, 4);
    std::uint32_t pixels[2 * 2] = {0xFF0000, 0xFF0000, 0x0000FF, 0x0000FF};  // bottom row red
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = 2;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    EXPECT_EQ(StretchDIBits(dst.dc(), 0, 0, 2, 2, 0, 0, 2, 2, pixels, &bi, DIB_RGB_COLORS, SRCCOPY),
              2);
    EXPECT_EQ(dst.At(0, 0), kBlue);
    EXPECT_EQ(dst.At(0, 1), kRed);
    bi.bmiHeader.biBitCount = 16;
    EXPECT_EQ(StretchDIBits(dst.dc(), 0, 0, 2, 2, 0, 0, 2, 2, pixels, &bi, DIB_RGB_COLORS, SRCCOPY),
              0);
}

// StretchDIBits measures its source rectangle from the image's bottom row,
// whichever way the rows are stored, and a shrink merges every source pixel
// it covers (no pixel is left out, unlike StretchBlt's shrink to one).
TEST(Blit, StretchDibitsSourceRowsAndShrinks) {
    // A top-down 3 x 3 image; each value names its row and column.
    const std::uint32_t image[9] = {0xF00000, 0xF00001, 0xF00002, 0xF00010, 0xF00011,
                                    0xF00012, 0xF00020, 0xF00021, 0xF00022};
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 3;
    bi.bmiHeader.biHeight = -3;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    struct Case {
        int mode;
        int sx, sy, sw, sh;
        std::uint32_t want;  // the one destination pixel
    };
    const Case cases[] = {
        {COLORONCOLOR, 0, 0, 1, 1, 0xF00020},  // y 0 is the bottom row
        {COLORONCOLOR, 0, 2, 1, 1, 0xF00000},
        {COLORONCOLOR, 1, 0, 2, 1, 0xF00022},  // the last column of the two
        {BLACKONWHITE, 0, 1, 2, 2, 0xF00000},  // rows 0-1, columns 0-1 ANDed
        {WHITEONBLACK, 1, 0, 2, 2, 0xF00033},  // rows 1-2, columns 1-2 ORed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.mode << ": " << c.sx << "," << c.sy << " " << c.sw << "x" << c.sh);
        Surface dst(1, 1);
        SetStretchBltMode(dst.dc(), c.mode);
        EXPECT_EQ(StretchDIBits(dst.dc(), 0, 0, 1, 1, c.sx, c.sy, c.sw, c.sh, image, &bi,
                                DIB_RGB_COLORS, SRCCOPY),
                  3);
        EXPECT_EQ(dst.bits()[0], c.want);
    }
}

TEST(Gradient, RectanglesInterpolateAndTrianglesNeedArea) {
    Surface s(8, 8);
    TRIVERTEX v[2] = {{0, 0, 0, 0, 0, 0}, {4, 8, 0xFF00, 0xFF00, 0xFF00, 0}};
    GRADIENT_RECT gr{0, 1};
    EXPECT_TRUE(GradientFill(s.dc(), v, 2, &gr, 1, GRADIENT_FILL_RECT_H));
    EXPECT_EQ(s.At(0, 3), 0u);
    EXPECT_EQ(s.At(1, 3), RGB(63, 63, 63));  // 0xFF00 * 1 / 4 / 256, truncated
    EXPECT_EQ(s.At(3, 3), RGB(191, 191, 191));
    EXPECT_EQ(s.At(4, 3), kWhite);  // the right edge is excluded
    GRADIENT_RECT bad{0, 5};
    EXPECT_FALSE(GradientFill(s.dc(), v, 2, &bad, 1, GRADIENT_FILL_RECT_H));
    EXPECT_FALSE(GradientFill(s.dc(), v, 2, &gr, 1, 7));
    TRIVERTEX line[3] = {{0, 0, 0, 0, 0, 0}, {4, 4, 0, 0, 0, 0}, {7, 7, 0, 0, 0, 0}};
    GRADIENT_TRIANGLE gt{0, 1, 2};
    EXPECT_FALSE(GradientFill(s.dc(), line, 3, &gt, 1, GRADIENT_FILL_TRIANGLE));
}

TEST(Fill, SystemColourIndexBrushes) {
    Surface s(4, 4);
    RECT r{0, 0, 2, 2};
    EXPECT_TRUE(FillRect(s.dc(), &r, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(s.At(0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(s.At(2, 2), kWhite);
    EXPECT_FALSE(FillRect(s.dc(), &r, reinterpret_cast<HBRUSH>(0x7777)));
    EXPECT_FALSE(FillRect(s.dc(), nullptr, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
}

TEST(Fill, PaintRgnUsesLogicalCoordinates) {
    Surface s(10, 10);
    SetWindowOrgEx(s.dc(), -2, 0, nullptr);
    HRGN r = CreateRectRgn(0, 0, 2, 2);
    HBRUSH red = CreateSolidBrush(kRed);
    EXPECT_TRUE(FillRgn(s.dc(), r, red));
    EXPECT_EQ(s.At(2, 0), kRed);
    EXPECT_EQ(s.At(0, 0), kWhite);
    EXPECT_FALSE(FillRgn(s.dc(), nullptr, red));
    DeleteObject(r);
    DeleteObject(red);
}

// Records drawing on a DC and checks the recording reproduces its pixels
// with the gdiscript renderer when it has been built.
TEST(Recording, ReplaysToTheSamePixels) {
    Surface s(60, 40, RGB(10, 20, 30));
    std::string script;
    ASSERT_TRUE(StartRecording(s.dc(), &script));
    HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
    HBRUSH brush = CreateSolidBrush(kRed);
    HGDIOBJ oldPen = SelectObject(s.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(s.dc(), brush);
    SaveDC(s.dc());
    IntersectClipRect(s.dc(), 5, 5, 50, 35);
    SetWindowOrgEx(s.dc(), -3, -2, nullptr);
    Ellipse(s.dc(), 0, 0, 30, 20);
    Line(s.dc(), 0, 30, 55, 2);
    RestoreDC(s.dc(), -1);
    SetArcDirection(s.dc(), AD_CLOCKWISE);  // no gdiscript call: recorded as pixels
    Arc(s.dc(), 30, 5, 58, 38, 58, 20, 30, 20);
    SetArcDirection(s.dc(), AD_COUNTERCLOCKWISE);
    Surface src(5, 5, RGB(0, 200, 0));
    BitBlt(s.dc(), 50, 30, 5, 5, src.dc(), 0, 0, SRCCOPY);
    SelectObject(s.dc(), oldPen);
    SelectObject(s.dc(), oldBrush);
    StopRecording(s.dc());
    DeleteObject(pen);
    DeleteObject(brush);
    EXPECT_EQ(script.rfind("size 60 40 0x1E140A\n", 0), 0u) << script.substr(0, 40);
    EXPECT_NE(script.find("ellipse 0 0 30 20"), std::string::npos);
    EXPECT_NE(script.find("windoworg -3 -2"), std::string::npos);
    EXPECT_NE(script.find("pixels 50 30 5 5"), std::string::npos);
    LineTo(s.dc(), 3, 3);  // after StopRecording: not recorded
    std::string tool = std::string(VELMORA_BINARY_DIR) + "/bin/gdiscript";
    std::FILE* probe = std::fopen(tool.c_str(), "rb");
    ASSERT_NE(probe, nullptr) << tool << " is not built (gdi_tests depends on it)";
    std::fclose(probe);
    std::string in = testing::TempDir() + "core_record.txt",
                out = testing::TempDir() + "core_record.ppm";
    std::ofstream(in) << script;
    ASSERT_EQ(std::system((tool + " " + in + " " + out).c_str()), 0);
    std::ifstream ppm(out, std::ios::binary);
    std::string header;
    int w, h, max;
    ppm >> header >> w >> h >> max;
    ppm.get();
    ASSERT_EQ(w, 60);
    ASSERT_EQ(h, 40);
    // The line after StopRecording changed (0..2, 0..2): compare everything else.
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char rgb[3];
            ppm.read(reinterpret_cast<char*>(rgb), 3);
            if (x < 3 && y < 3) continue;
            COLORREF c = s.At(x, y);
            differ += rgb[0] != GetRValue(c) || rgb[1] != GetGValue(c) || rgb[2] != GetBValue(c);
        }
    EXPECT_EQ(differ, 0);
}

}  // namespace

namespace {

// Extreme arguments on every call: nothing may crash, overflow or allocate
// without bound (the sanitizer build checks the overflow part).
TEST(BadInput, ExtremeArgumentsAreSurvived) {
    Surface s(16, 16);
    HDC dc = s.dc();
    const int big[] = {INT32_MIN, INT32_MIN + 1, -65536, 0, 65536, INT32_MAX - 1, INT32_MAX};
    HPEN wide = CreatePen(PS_SOLID, INT32_MAX, 0);
    Surface src(4, 4, kRed);
    for (int a : big)
        for (int b : big) {
            SelectObject(dc, GetStockObject(BLACK_PEN));
            Rectangle(dc, a, b, b, a);
            RoundRect(dc, a, a, b, b, a, b);
            Ellipse(dc, a, b, a / 2, b / 2);
            Pie(dc, a, a, b, b, a, b, b, a);
            PatBlt(dc, a, b, b, a, PATCOPY);
            PatBlt(dc, b, a, -1, -1, DSTINVERT);
            StretchBlt(dc, a, b, b, a, src.dc(), 0, 0, 4, 4, SRCCOPY);
            StretchBlt(dc, 0, 0, 16, 16, src.dc(), a, b, b, a, SRCCOPY);
            BitBlt(dc, a, b, 16, 16, src.dc(), b, a, SRCCOPY);
            SelectObject(dc, wide);
            Line(dc, a, b, b, a);
            Rectangle(dc, a, b, 8, 8);
            POINT pts[3] = {{a, b}, {b, a}, {a, a}};
            Polygon(dc, pts, 3);
            TRIVERTEX v[3] = {{a, b, 0, 0, 0, 0}, {b, a, 0xFF00, 0, 0, 0}, {a, a, 0, 0xFF00, 0, 0}};
            GRADIENT_RECT gr{0, 1};
            GradientFill(dc, v, 2, &gr, 1, GRADIENT_FILL_RECT_V);
            GRADIENT_TRIANGLE gt{0, 1, 2};
            GradientFill(dc, v, 3, &gt, 1, GRADIENT_FILL_TRIANGLE);
        }
    SelectObject(dc, GetStockObject(BLACK_PEN));
    DeleteObject(wide);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 1, 1, nullptr);
    SetViewportExtEx(dc, INT32_MAX, INT32_MAX, nullptr);
    Line(dc, 0, 0, 3, 3);
    Ellipse(dc, -3, -3, 3, 3);
    SUCCEED();
}

}  // namespace

namespace {

TEST(Dib, GetDibitsAndBitmapBitsReadRows) {
    Surface s(3, 2);
    SetPixel(s.dc(), 0, 0, kRed);   // top row
    SetPixel(s.dc(), 2, 1, kBlue);  // bottom row
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_EQ(GetDIBits(s.dc(), s.bitmap(), 0, 2, nullptr, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bi.bmiHeader.biWidth, 3);
    EXPECT_EQ(bi.bmiHeader.biBitCount, 32);
    std::uint32_t rows[6] = {};
    bi.bmiHeader.biHeight = 2;  // bottom-up request: the bottom row comes first
    ASSERT_EQ(GetDIBits(s.dc(), s.bitmap(), 0, 2, rows, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(rows[2], 0x0000FFu);
    EXPECT_EQ(rows[3], 0xFF0000u);
    bi.bmiHeader.biHeight = -2;
    ASSERT_EQ(GetDIBits(s.dc(), s.bitmap(), 0, 2, rows, &bi, DIB_RGB_COLORS), 2);
    EXPECT_EQ(rows[0], 0xFF0000u);
    EXPECT_EQ(GetDIBits(s.dc(), s.bitmap(), 5, 2, rows, &bi, DIB_RGB_COLORS), 0);
    std::uint32_t bits[6] = {};
    EXPECT_EQ(GetBitmapBits(s.bitmap(), sizeof bits, bits), LONG(sizeof bits));
    EXPECT_EQ(bits[0], 0xFF0000u);
    EXPECT_EQ(GetBitmapBits(s.bitmap(), 4, bits), 4);  // bounded by the caller's size
    EXPECT_EQ(GetBitmapBits(nullptr, 4, bits), 0);
}

}  // namespace
