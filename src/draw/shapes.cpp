#include "draw/shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "draw/clip_cache.h"
#include "draw/clip_regions.h"
#include "draw/draw_context.h"
#include "draw/palette.h"
#include "draw/pixel_math.h"
#include "draw/scoped_objects.h"

using namespace win;

namespace {

using i64 = std::int64_t;

// Far outside every surface (sides are at most 16384) and every window
// origin, yet far from int's limits: axis-aligned coordinates are cut here.
constexpr i64 kFar = i64{1} << 26;
int Cut(i64 v) {
    return static_cast<int>(std::clamp(v, -kFar, kFar));
}

constexpr double kDegreesToRadians = 0.017453292519944444;

// The DC's clip box in logical coordinates; false when nothing is visible.
bool VisibleBox(RECT* box) {
    int kind = GetClipBox(g_drawDC, box);
    return kind != ERROR && kind != NULLREGION;
}

// Floor and ceiling of a / b for b > 0.
i64 FloorDiv(i64 a, i64 b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
i64 CeilDiv(i64 a, i64 b) {
    return -FloorDiv(-a, b);
}

// The k in [first, last] with start + k * step in [lo, hi): [*kLo, *kHi].
void StepRange(i64 start, i64 step, i64 first, i64 last, i64 lo, i64 hi, i64* kLo, i64* kHi) {
    i64 a, b;
    if (step > 0) {
        a = CeilDiv(lo - start, step);
        b = FloorDiv(hi - 1 - start, step);
    } else if (step < 0) {
        a = CeilDiv(start - (hi - 1), -step);
        b = FloorDiv(start - lo, -step);
    } else if (start >= lo && start < hi) {
        a = first;
        b = first;  // every k gives the same line: one is enough
    } else {
        a = 1;
        b = 0;
    }
    *kLo = std::max(a, first);
    *kHi = std::min(b, last);
}

// The radial end point at angle deg, q pixels from (cx, cy).
bool Radial(int cx, int cy, i64 q, double deg, POINT* out) {
    double a = deg * kDegreesToRadians;
    return ToPixel(cx + static_cast<double>(q) * std::cos(a), &out->x) &&
           ToPixel(cy - static_cast<double>(q) * std::sin(a), &out->y);
}

// Dotted or solid segment with a pen already selected.
void PenSegment(i64 x1, i64 y1, i64 x2, i64 y2) {
    int a, b, c, d;
    if (!ToPixel(x1, &a) || !ToPixel(y1, &b) || !ToPixel(x2, &c) || !ToPixel(y2, &d)) return;
    MoveToEx(g_drawDC, a, b, nullptr);
    LineTo(g_drawDC, c, d);
}

void CutLine(i64 x1, i64 y1, i64 x2, i64 y2, int colour) {
    DrawLine(Cut(x1), Cut(y1), Cut(x2), Cut(y2), colour);
}

void ArrowStep(int direction, i64 size, i64 x, i64 y, i64 k, int colour) {
    switch (direction) {
        case 0:
            CutLine(x + size, y - k, x + k, y - k, colour);
            CutLine(x + size, y + k, x + k, y + k, colour);
            break;
        case 1:
            CutLine(x - k, y - k, x - size, y - k, colour);
            CutLine(x - k, y + k, x - size, y + k, colour);
            break;
        case 2:
            CutLine(x - k, y + size, x - k, y + k, colour);
            CutLine(x + k, y + size, x + k, y + k, colour);
            break;
        case 3:
            CutLine(x - k, y - k, x - k, y - size, colour);
            CutLine(x + k, y - k, x + k, y - size, colour);
            break;
        default:
            break;
    }
}

}  // namespace

void DrawLine(int x1, int y1, int x2, int y2, int colour) {
    if (x1 == x2 && y1 == y2) {
        SetPixel(g_drawDC, x1, y1, PaletteColor(colour));
        return;
    }
    ScopedPen pen(PS_SOLID, g_lineWidth, colour);
    MoveToEx(g_drawDC, x1, y1, nullptr);
    LineTo(g_drawDC, x2, y2);
}

void FillBox(int x, int y, int w, int h, int fillColour, int edgeColour) {
    ScopedBrush brush(fillColour);
    ScopedPen pen(PS_SOLID, 1, edgeColour);
    Rectangle(g_drawDC, x, y, Cut(i64{x} + w - 1), Cut(i64{y} + h - 1));
}

void DrawBevel(int x, int y, int w, int h, int lightColour, int darkColour) {
    int r = Cut(i64{x} + w - 1), b = Cut(i64{y} + h - 1);
    DrawLine(x, y, r, y, lightColour);
    DrawLine(x, y, x, b, lightColour);
    DrawLine(r, y, r, b, darkColour);
    DrawLine(r, b, x, b, darkColour);
}

void DrawFrame(int style, int w, int h) {
    int outerLight, outerDark, innerLight, innerDark;
    switch (style) {
        case kFrameRaised:
            outerLight = innerLight = kHighlightCode;
            outerDark = innerDark = kShadowCode;
            break;
        case kFrameSunken:
            outerLight = innerLight = kShadowCode;
            outerDark = innerDark = kHighlightCode;
            break;
        case kFrameRaisedSunken:
            outerLight = innerDark = kHighlightCode;
            outerDark = innerLight = kShadowCode;
            break;
        default:
            return;
    }
    DrawBevel(0, 0, w, h, outerLight, outerDark);
    DrawBevel(1, 1, Cut(i64{w} - 2), Cut(i64{h} - 2), innerLight, innerDark);
}

void DrawBoxOutline(int x, int y, int w, int h, int colour) {
    int r = Cut(i64{x} + w - 1), b = Cut(i64{y} + h - 1);
    DrawLine(x, y, r, y, colour);
    DrawLine(x, b, r, b, colour);
    DrawLine(x, y, x, b, colour);
    DrawLine(r, y, r, b, colour);
}

void FillChecker(int x, int y, int w, int h, int colourA, int colourB) {
    RECT box;
    if (!VisibleBox(&box)) return;
    COLORREF a = PaletteColor(colourA), b = PaletteColor(colourB);
    // Only the cells that reach the visible box: the rest would be clipped.
    i64 i0 = y, j0 = x;
    if (box.top - 1 > i0) i0 += (box.top - 1 - i0) / 2 * 2;
    if (box.left - 1 > j0) j0 += (box.left - 1 - j0) / 2 * 2;
    i64 iEnd = std::min<i64>(i64{y} + h, box.bottom), jEnd = std::min<i64>(i64{x} + w, box.right);
    for (i64 i = i0; i < iEnd; i += 2)
        for (i64 j = j0; j < jEnd; j += 2) {
            int c = static_cast<int>(j), r = static_cast<int>(i);  // both below the box's end
            SetPixel(g_drawDC, c, r, a);
            SetPixel(g_drawDC, c + 1, r, b);
            SetPixel(g_drawDC, c, r + 1, b);
            SetPixel(g_drawDC, c + 1, r + 1, a);
        }
}

void FillPolygon(int count, const POINT* points, int edgeColour, int fillColour) {
    if (!points || count < 1) return;
    ScopedPen pen(PS_SOLID, 1, edgeColour);
    ScopedBrush brush(fillColour);
    Polygon(g_drawDC, points, count);
}

void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour) {
    POINT points[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    FillPolygon(3, points, colour, colour);
}

void FillArrowHead(int direction, int size, int x, int y, int colour) {
    if (direction < 0 || direction > 3 || size < 0) return;
    RECT box;
    if (!VisibleBox(&box)) return;
    // Step k draws at rows (or columns) c - k and c + k; only the steps that
    // reach the visible box are drawn, each half on its own.
    bool rows = direction <= 1;
    i64 c = rows ? y : x;
    i64 lo = rows ? box.top : box.left, hi = rows ? box.bottom : box.right;
    i64 kLo, kHi;
    StepRange(c, -1, 0, size, lo, hi, &kLo, &kHi);
    for (i64 k = kLo; k <= kHi; ++k) ArrowStep(direction, size, x, y, k, colour);
    i64 kLo2, kHi2;
    StepRange(c, 1, 0, size, lo, hi, &kLo2, &kHi2);
    for (i64 k = kLo2; k <= kHi2; ++k)
        if (k < kLo || k > kHi) ArrowStep(direction, size, x, y, k, colour);
}

void FillEllipse(int cx, int cy, int rx, int ry, int fillColour, int edgeColour) {
    int l, t, r, b;
    if (!ToPixel(i64{cx} - rx, &l) || !ToPixel(i64{cy} - ry, &t) || !ToPixel(i64{cx} + rx, &r) ||
        !ToPixel(i64{cy} + ry, &b))
        return;
    ScopedBrush brush(fillColour);
    ScopedPen pen(PS_SOLID, 1, edgeColour);
    Ellipse(g_drawDC, l, t, r, b);
}

void DrawArc(int cx, int cy, int r, int startDeg, int endDeg, int colour) {
    int l, t, rr, b;
    POINT s, e;
    if (!ToPixel(i64{cx} - r, &l) || !ToPixel(i64{cy} - r, &t) || !ToPixel(i64{cx} + r, &rr) ||
        !ToPixel(i64{cy} + r, &b) || !Radial(cx, cy, r, startDeg, &s) ||
        !Radial(cx, cy, r, endDeg, &e))
        return;
    ScopedPen pen(PS_SOLID, 1, colour);
    Arc(g_drawDC, l, t, rr, b, s.x, s.y, e.x, e.y);
}

void FillRingSector(int cx, int cy, int r, int thickness, int startDeg, int endDeg, int colour,
                    int) {
    int l, t, rr, b;
    POINT s, e;
    if (!ToPixel(i64{cx} - r, &l) || !ToPixel(i64{cy} - r, &t) || !ToPixel(i64{cx} + r, &rr) ||
        !ToPixel(i64{cy} + r, &b) || !Radial(cx, cy, r, startDeg, &s) ||
        !Radial(cx, cy, r, endDeg, &e))
        return;
    ClipLease clip = CachedClip(ClipKey{kRingClip, {cx, cy, r, thickness}},
                                [&] { return CreateLogicalRingRgn(cx, cy, r, thickness); });
    if (!clip.get()) return;
    int saved = SaveDC(g_drawDC);
    SelectClipRgn(g_drawDC, clip.get());
    {
        ScopedBrush brush(colour);
        ScopedPen pen(PS_SOLID, 1, colour);
        Pie(g_drawDC, l, t, rr, b, s.x, s.y, e.x, e.y);
    }
    RestoreDC(g_drawDC, saved);
}

void DrawDotGrid(int x, int y, int columns, int cellW, int rows, int cellH, int lineColour,
                 int fillColour) {
    i64 top = i64{y} - i64{rows} * cellH, right = i64{x} + i64{columns} * cellW;
    RECT box{0, 0, 0, 0};
    bool visible = VisibleBox(&box);
    {
        ScopedPen dotted(PS_DOT, 1, lineColour);
        SetBkMode(g_drawDC, TRANSPARENT);
        FillBox(Cut(i64{x} + 1), Cut(top + 1), Cut(i64{columns} * cellW), Cut(i64{rows} * cellH),
                fillColour, fillColour);
        if (visible) {
            // Only the lines that cross the visible box: the rest are clipped.
            i64 kLo, kHi;
            StepRange(x, cellW, 1, i64{columns} - 1, box.left, box.right, &kLo, &kHi);
            for (i64 k = kLo; k <= kHi; ++k) PenSegment(x + k * cellW, top, x + k * cellW, y);
            StepRange(y, -i64{cellH}, 1, i64{rows} - 1, box.top, box.bottom, &kLo, &kHi);
            for (i64 k = kLo; k <= kHi; ++k) PenSegment(x, y - k * cellH, right, y - k * cellH);
        }
    }
    CutLine(x, top, right, top, lineColour);
    CutLine(x, y, right, y, lineColour);
    CutLine(x, y, x, top, lineColour);
    CutLine(right, y, right, top, lineColour);
}

void DrawGroovedThumb(int x, int y, int w, int h, int orientation, int colour) {
    i64 left = x, top = y;
    if (orientation == 0) top = i64{y} - h / 2;
    if (orientation == 1) left = i64{x} - w / 2;
    int bx = Cut(left), by = Cut(top);
    FillBox(bx, by, w, h, colour, colour);
    DrawBevel(bx, by, w, h, 15, 8);
    if (orientation == 0) {
        i64 g = top + h / 2;
        CutLine(left + 1, g - 1, left + w - 2, g - 1, 15);
        CutLine(left + 1, g, left + w - 2, g, 8);
    } else if (orientation == 1) {
        i64 g = left + w / 2;
        CutLine(g - 1, top + 1, g - 1, top + h - 2, 15);
        CutLine(g, top + 1, g, top + h - 2, 8);
    }
}
