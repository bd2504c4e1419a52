#include "draw/gradients.h"

#include <cmath>
#include <cstdint>

#include "draw/clip_cache.h"
#include "draw/clip_regions.h"
#include "draw/draw_context.h"
#include "draw/palette.h"
#include "draw/pixel_math.h"

using namespace win;

namespace {

using i64 = std::int64_t;
// The entry's own type, calling convention included (__stdcall on 32-bit
// Windows: a plain pointer there would leave the stack unbalanced).
using GradientFillProc = decltype(&GradientFill);

constexpr char kLibraryName[] = "msimg32.dll";
constexpr char kEntryName[] = "GradientFill";
constexpr double kDegreesToRadians = 0.017453292519944444;
// Half the side of the equilateral triangle around a unit circle.
constexpr double kTriangleHalfBase = 1.732;

HMODULE g_gradientLibrary = nullptr;
GradientFillProc g_gradientFill = nullptr;

TRIVERTEX Vertex(int x, int y, int colour) {
    COLORREF c = PaletteColor(colour);
    return TRIVERTEX{x,
                     y,
                     static_cast<COLOR16>(GetRValue(c) << 8),
                     static_cast<COLOR16>(GetGValue(c) << 8),
                     static_cast<COLOR16>(GetBValue(c) << 8),
                     0};
}

template <PixelInt Int>
bool Fits(i64 a, i64 b, Int* x, Int* y) {
    return ToPixel(a, x) && ToPixel(b, y);
}

// The paint step of the clipped shapes over the square (cx - r, cy - r, 2r,
// 2r), or the triangle whose apex is `apexY` above the centre line.
void PaintClipped(int mode, i64 cx, i64 cy, i64 rx, i64 ry, i64 apexY, int colour1, int colour2) {
    if (mode <= 1) {
        int x, y, w, h;
        if (Fits(cx - rx, cy - ry, &x, &y) && Fits(2 * rx, 2 * ry, &w, &h))
            FillGradientBox(mode, x, y, w, h, colour1, colour2);
    } else if (mode == 2) {
        int x1, y1, x2, y2, x3, y3;
        double half = kTriangleHalfBase * static_cast<double>(rx);
        if (ToPixel(cx - half, &x1) && ToPixel(cx + half, &x3) && Fits(cy + ry, apexY, &y1, &y2) &&
            Fits(cx, cy + ry, &x2, &y3))
            FillGradientTriangle(x1, y1, x2, y2, x3, y3, colour1, colour1, colour2);
    }
}

// first combined with second by mode (second deleted); null when either
// could not be made.
HRGN Combined(HRGN first, HRGN second, int mode) {
    bool ok = first && second && CombineRgn(first, first, second, mode) != ERROR;
    if (second) DeleteObject(second);
    if (!ok && first) DeleteObject(first);
    return ok ? first : nullptr;
}

// Runs the paint step with g_drawDC clipped to the region; nothing without
// one.
template <typename Paint>
void PaintInClip(const ClipLease& clip, Paint paint) {
    if (!clip.get()) return;
    int saved = SaveDC(g_drawDC);
    SelectClipRgn(g_drawDC, clip.get());
    paint();
    RestoreDC(g_drawDC, saved);
}

HRGN Disc(i64 cx, i64 cy, i64 r) {
    return CreateLogicalEllipticRgn(cx - r, cy - r, cx + r, cy + r);
}

bool RadialPoint(i64 cx, i64 cy, i64 q, double deg, POINT* out) {
    double a = deg * kDegreesToRadians;
    return ToPixel(static_cast<double>(cx) + static_cast<double>(q) * std::cos(a), &out->x) &&
           ToPixel(static_cast<double>(cy) - static_cast<double>(q) * std::sin(a), &out->y);
}

}  // namespace

void LoadGradientFill() {
    if (g_gradientLibrary) return;
    g_gradientLibrary = LoadLibraryA(kLibraryName);
    if (g_gradientLibrary)
        // Through void*: Win32 types the address as a function of no
        // arguments, which a direct cast to the entry's real type warns of.
        g_gradientFill = reinterpret_cast<GradientFillProc>(
            reinterpret_cast<void*>(GetProcAddress(g_gradientLibrary, kEntryName)));
}

void UnloadGradientFill() {
    if (g_gradientLibrary) FreeLibrary(g_gradientLibrary);
    g_gradientLibrary = nullptr;
    g_gradientFill = nullptr;
}

bool HasGradientFill() {
    return g_gradientFill != nullptr;
}

int FillGradientBox(int mode, int x, int y, int w, int h, int colour1, int colour2) {
    LoadGradientFill();
    if (!g_gradientFill) return 0;
    // The mesh is one GRADIENT_RECT: another mode would make GradientFill read
    // it as triangles, past its end. Such modes draw nothing anyway.
    if (mode != static_cast<int>(GRADIENT_FILL_RECT_H) &&
        mode != static_cast<int>(GRADIENT_FILL_RECT_V))
        return 0;
    int right, bottom;
    if (!Fits(i64{x} + w, i64{y} + h, &right, &bottom)) return 0;
    TRIVERTEX vertices[2] = {Vertex(x, y, colour1), Vertex(right, bottom, colour2)};
    GRADIENT_RECT rect{0, 1};
    return g_gradientFill(g_drawDC, vertices, 2, &rect, 1, static_cast<ULONG>(mode));
}

void FillGradientTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour1, int colour2,
                          int colour3) {
    LoadGradientFill();
    if (!g_gradientFill) return;
    TRIVERTEX vertices[3] = {Vertex(x1, y1, colour1), Vertex(x2, y2, colour2),
                             Vertex(x3, y3, colour3)};
    GRADIENT_TRIANGLE triangle{0, 1, 2};
    g_gradientFill(g_drawDC, vertices, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE);
}

void GradientCircle(int mode, int cx, int cy, int r, int colour1, int colour2) {
    ClipLease clip = CachedClip(ClipKey{kCircleClip, {cx, cy, r}}, [&] { return Disc(cx, cy, r); });
    PaintInClip(clip,
                [&] { PaintClipped(mode, cx, cy, r, r, i64{cy} - 2 * i64{r}, colour1, colour2); });
}

void GradientRing(int mode, int cx, int cy, int r, int thickness, int colour1, int colour2) {
    ClipLease clip = CachedClip(ClipKey{kRingClip, {cx, cy, r, thickness}},
                                [&] { return CreateLogicalRingRgn(cx, cy, r, thickness); });
    PaintInClip(clip,
                [&] { PaintClipped(mode, cx, cy, r, r, i64{cy} - 2 * i64{r}, colour1, colour2); });
}

void GradientRingSector(int mode, int cx, int cy, int r, int thickness, int startDeg, int endDeg,
                        int colour1, int colour2) {
    ClipKey key{kRingSectorClip, {cx, cy, r, thickness, startDeg, endDeg}};
    ClipLease clip = CachedClip(key, [&] {
        double mid = startDeg + (static_cast<double>(endDeg) - startDeg) * 0.5;
        POINT sector[4];
        HRGN wedge = nullptr;
        if (Fits(cx, cy, &sector[0].x, &sector[0].y) &&
            RadialPoint(cx, cy, r, startDeg, &sector[1]) &&
            RadialPoint(cx, cy, 2 * i64{r}, mid, &sector[2]) &&
            RadialPoint(cx, cy, r, endDeg, &sector[3]))
            wedge = CreateLogicalPolygonRgn(sector, 4);
        return Combined(CreateLogicalRingRgn(cx, cy, r, thickness), wedge, RGN_AND);
    });
    PaintInClip(clip,
                [&] { PaintClipped(mode, cx, cy, r, r, i64{cy} - 2 * i64{r}, colour1, colour2); });
}

void GradientCrescent(int mode, int cx, int cy, int rx, int ry, int shift, int colour1,
                      int colour2) {
    ClipLease clip = CachedClip(ClipKey{kCrescentClip, {cx, cy, rx, ry, shift}}, [&] {
        i64 l = i64{cx} - rx, t = i64{cy} - ry, r = i64{cx} + rx, b = i64{cy} + ry;
        return Combined(CreateLogicalEllipticRgn(l, t, r, b),
                        CreateLogicalEllipticRgn(l - shift, t - shift, r - shift, b - shift),
                        RGN_XOR);
    });
    PaintInClip(clip,
                [&] { PaintClipped(mode, cx, cy, rx, ry, i64{cy} - rx - ry, colour1, colour2); });
}

void GradientBoxMirrored(int mode, int x, int y, int w, int h, int centreColour, int edgeColour) {
    int halfW = w / 2, halfH = h / 2;
    int midX, midY;
    if (!Fits(i64{x} + halfW, i64{y} + halfH, &midX, &midY)) return;
    if (mode == 1) {
        FillGradientBox(1, x, y, w, halfH, edgeColour, centreColour);
        FillGradientBox(1, x, midY, w, halfH, centreColour, edgeColour);
    } else if (mode == 0) {
        FillGradientBox(0, midX, y, halfW, h, centreColour, edgeColour);
        FillGradientBox(0, x, y, halfW, h, edgeColour, centreColour);
    }
}
