#include "draw/shading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "draw/clip_regions.h"
#include "draw/draw_context.h"
#include "draw/palette.h"
#include "draw/pixel_math.h"

using namespace win;

namespace {

using i64 = std::int64_t;
using u32 = std::uint32_t;

// Band angles use the dial ICs' factor 3.14 / 180.
constexpr double kBandDegreesToRadians = 0.017444444444444446;
constexpr double kDegreesToRadians = 0.017453292519944444;
// Ramps longer than the usual table are tabulated up to this many entries;
// beyond it (absurd offsets or bands) entries are computed one by one.
constexpr i64 kMaxTabulated = i64{1} << 20;

void SplitColour(COLORREF c, u32 out[3]) {
    out[0] = GetRValue(c);
    out[1] = GetGValue(c);
    out[2] = GetBValue(c);
}

// Step count of a mode and the largest index any of its pixels can take.
struct ModeSteps {
    i64 steps;
    bool writes;  // false: no pixel is written (the box stays black)
};

ModeSteps StepsOf(int mode, i64 w, i64 h, i64 ox, i64 oy, i64 bandWidth, double diag) {
    auto cut = [](double v) { return ToIndex(v, INT64_MAX); };
    switch (mode) {
        case 0:
            return {h, true};
        case 1:
            return {w, true};
        case 2:
            return {h / 2, true};
        case 3:
            return {w / 2, true};
        case 4:
            return {std::max(w, h) / 2, true};
        case 5:
            return {cut(std::sqrt(static_cast<double>(ox * ox) + static_cast<double>(oy * oy)) +
                        static_cast<double>(std::max(w, h) / 2)),
                    true};
        case 6:
        case 7:
            return {cut(2.0 * static_cast<double>(std::llabs(w * h)) / diag), true};
        case 8:
        case 9:
            return {cut(static_cast<double>(std::llabs(w * h)) / diag), true};
        case 10:
            return {bandWidth / 2 + 1, true};
        default:
            return {1, false};
    }
}

// The visible part of the box: columns [i0, i0 + vw) and rows [j0, j0 + vh)
// of it; false when none of it can show.
bool VisiblePart(i64 x, i64 y, i64 w, i64 h, i64* i0, i64* j0, int* vw, int* vh) {
    RECT clip;
    int kind = GetClipBox(g_drawDC, &clip);
    if (kind == ERROR || kind == NULLREGION) return false;
    i64 l = std::max<i64>(x, clip.left), t = std::max<i64>(y, clip.top);
    i64 r = std::min<i64>(x + w, clip.right), b = std::min<i64>(y + h, clip.bottom);
    if (l >= r || t >= b) return false;
    *i0 = l - x;
    *j0 = t - y;
    *vw = static_cast<int>(r - l);  // within the clip box, so small
    *vh = static_cast<int>(b - t);
    return true;
}

// The ramp looked up by a non-negative distance, truncated toward zero by
// the lookup itself (no separate trunc per pixel): a table up to the largest
// index the box can reach, entries beyond it computed one by one.
class RampLookup {
  public:
    RampLookup(const ShadeRamp& ramp, i64 largestIndex) : m_ramp(ramp) {
        const i64 n = ramp.Steps();
        const i64 size =
            std::max<i64>(ShadeRamp::kTableSize,
                          std::min({2 * std::max<i64>(n, 0), largestIndex + 1, kMaxTabulated}));
        m_table.resize(static_cast<std::size_t>(size));
        // The rising part by the rule, then its mirror and the tail of colour1.
        const i64 rising = std::clamp<i64>(n, 0, size);
        for (i64 i = 0; i < rising; ++i) m_table[static_cast<std::size_t>(i)] = ramp.Entry(i);
        m_colour1 = ramp.Entry(-1);
        for (i64 i = rising; i < size; ++i)
            m_table[static_cast<std::size_t>(i)] =
                i < 2 * n ? m_table[static_cast<std::size_t>(2 * n - 1 - i)] : m_colour1;
        m_size = static_cast<double>(size);
    }
    u32 operator()(double d) const {
        // The comparison bounds the conversion (d is never negative or NaN).
        if (d < m_size) return m_table[static_cast<std::size_t>(d)];
        return Beyond(d);
    }
    u32 operator()(i64 index) const {
        if (index < static_cast<i64>(m_table.size()))
            return m_table[static_cast<std::size_t>(index)];
        return m_ramp.Entry(index);
    }
    // For the pixel loops, which keep these in registers (their stores could
    // otherwise alias the members and force a reload per pixel).
    const u32* Table() const { return m_table.data(); }
    double Size() const { return m_size; }
    u32 Beyond(double d) const { return m_ramp.Entry(ToIndex(d, INT64_MAX)); }

  private:
    const ShadeRamp& m_ramp;
    std::vector<u32> m_table;
    double m_size;
    u32 m_colour1;
};

// The DIB's rows from the top (it is bottom-up).
u32* RowFromTop(u32* bits, int vw, int vh, int r) {
    return bits + static_cast<std::ptrdiff_t>(vh - 1 - r) * vw;
}

template <typename IndexOf>
void FillRows(u32* bits, int vw, int vh, i64 i0, i64 j0, const RampLookup& lookup,
              IndexOf indexOf) {
    for (int r = 0; r < vh; ++r) {
        u32* row = RowFromTop(bits, vw, vh, r);
        const i64 j = j0 + r;
        const u32* table = lookup.Table();
        const double size = lookup.Size();
        for (int c = 0; c < vw; ++c) {
            const double d = indexOf(i0 + c, j);
            row[c] = d < size ? table[static_cast<std::size_t>(d)] : lookup.Beyond(d);
        }
    }
}

// Modes whose index is the row: one colour a row.
void FillByRow(u32* bits, int vw, int vh, i64 j0, const RampLookup& lookup) {
    for (int r = 0; r < vh; ++r) {
        u32* row = RowFromTop(bits, vw, vh, r);
        std::fill(row, row + vw, lookup(j0 + r));
    }
}

// Modes whose index is the column: every row the same.
void FillByColumn(u32* bits, int vw, int vh, i64 i0, const RampLookup& lookup) {
    u32* first = RowFromTop(bits, vw, vh, 0);
    for (int c = 0; c < vw; ++c) first[c] = lookup(i0 + c);
    for (int r = 1; r < vh; ++r) std::copy(first, first + vw, RowFromTop(bits, vw, vh, r));
}

// Distances from a centre cx columns right of and cy rows below the box's
// corner: trunc(sqrt(dx^2 + dy^2)).
void FillRadial(u32* bits, int vw, int vh, i64 i0, i64 j0, i64 cx, i64 cy,
                const RampLookup& lookup) {
    const u32* table = lookup.Table();
    const double size = lookup.Size();
    const i64 firstX = i0 - cx, lastX = i0 + vw - 1 - cx, firstY = j0 - cy,
              lastY = j0 + vh - 1 - cy;
    // Below 2^25 on both axes the squared distance stays below 2^51, where
    // the double square root truncates to the integer square root exactly;
    // that one is found by stepping from the previous pixel's, without a
    // square root per pixel.
    constexpr i64 kExact = i64{1} << 25;
    const bool exact = std::max({std::llabs(firstX), std::llabs(lastX), std::llabs(firstY),
                                 std::llabs(lastY)}) < kExact;
    std::vector<i64> dx2(static_cast<std::size_t>(vw));
    for (int c = 0; c < vw; ++c) {
        const i64 dx = firstX + c;
        dx2[static_cast<std::size_t>(c)] = exact ? dx * dx : 0;
    }
    const i64 tableSize = static_cast<i64>(size);
    for (int r = 0; r < vh; ++r) {
        u32* row = RowFromTop(bits, vw, vh, r);
        const i64 dy = firstY + r;
        if (exact) {
            const i64 dy2 = dy * dy;
            i64 k = static_cast<i64>(std::sqrt(static_cast<double>(dx2[0] + dy2)));
            for (int c = 0; c < vw; ++c) {
                const i64 n = dx2[static_cast<std::size_t>(c)] + dy2;
                while ((k + 1) * (k + 1) <= n) ++k;
                while (k * k > n) --k;
                row[c] = k < tableSize ? table[k] : lookup(k);
            }
        } else {
            const double ddy = static_cast<double>(dy);
            for (int c = 0; c < vw; ++c) {
                const double ddx = static_cast<double>(firstX + c);
                const double d = std::sqrt(ddx * ddx + ddy * ddy);
                row[c] = d < size ? table[static_cast<std::size_t>(d)] : lookup.Beyond(d);
            }
        }
    }
}

}  // namespace

ShadeRamp::ShadeRamp(u32 colour1, u32 colour2, i64 steps) : m_steps(steps) {
    SplitColour(colour1, m_c1);
    SplitColour(colour2, m_c2);
}

u32 ShadeRamp::Entry(i64 index) const {
    i64 n = m_steps;
    u32 ch[3];
    if (n >= 1 && index >= 0 && index < 2 * n) {
        i64 k = index < n ? index : 2 * n - 1 - index;
        for (int c = 0; c < 3; ++c)
            ch[c] = static_cast<u32>(m_c1[c] + k * (static_cast<i64>(m_c2[c]) - m_c1[c]) / n);
    } else {
        // The tail (and every entry of a ramp without steps) is colour1.
        std::copy(m_c1, m_c1 + 3, ch);
    }
    return ch[0] << 16 | ch[1] << 8 | ch[2];
}

void ShadeBox(int mode, int x, int y, int w, int h, int offsetX, int offsetY, int bandAngle,
              int bandWidth, int colour1, int colour2) {
    if (w <= 0 || h <= 0) return;
    const i64 W = w, H = h, ox = offsetX, oy = offsetY;
    const double diag = std::sqrt(static_cast<double>(W * W) + static_cast<double>(H * H));
    const ModeSteps steps = StepsOf(mode, W, H, ox, oy, bandWidth, diag);
    const ShadeRamp ramp(PaletteColor(colour1), PaletteColor(colour2), steps.steps);

    i64 i0, j0;
    int vw, vh;
    if (!VisiblePart(x, y, W, H, &i0, &j0, &vw, &vh)) return;
    HDC memory = CreateCompatibleDC(g_drawDC);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = vw;
    info.bmiHeader.biHeight = vh;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!memory || !dib || !bits) {
        if (dib) DeleteObject(dib);
        if (memory) DeleteDC(memory);
        return;
    }
    HGDIOBJ previous = SelectObject(memory, dib);
    u32* pixels = static_cast<u32*>(bits);

    if (steps.writes) {
        // Every index is at most the box's diagonal plus the offset away.
        double reach =
            diag + std::sqrt(static_cast<double>(ox * ox) + static_cast<double>(oy * oy));
        i64 largest = ToIndex(reach, kMaxTabulated - 2) + 2;
        const RampLookup lookup(ramp, largest);
        const i64 hw = W / 2, hh = H / 2;
        switch (mode) {
            case 0:
            case 2:
                FillByRow(pixels, vw, vh, j0, lookup);
                break;
            case 1:
            case 3:
                FillByColumn(pixels, vw, vh, i0, lookup);
                break;
            case 4:
                FillRadial(pixels, vw, vh, i0, j0, hw, hh, lookup);
                break;
            // (h/2 - j - offsetY) squared is (j - (h/2 - offsetY)) squared.
            case 5:
                FillRadial(pixels, vw, vh, i0, j0, hw + ox, hh - oy, lookup);
                break;
            case 6:
            case 8:
                FillRows(pixels, vw, vh, i0, j0, lookup, [=](i64 i, i64 j) {
                    return (static_cast<double>(std::llabs(2 * W * H - i * H - j * W)) / diag);
                });
                break;
            case 7:
            case 9:
                FillRows(pixels, vw, vh, i0, j0, lookup, [=](i64 i, i64 j) {
                    return (static_cast<double>(std::llabs(W * H + i * H - j * W)) / diag);
                });
                break;
            case 10: {
                const double t = std::tan(bandAngle * kBandDegreesToRadians);
                const double norm = std::sqrt(t * t + 1.0);
                FillRows(pixels, vw, vh, i0, j0, lookup, [=](i64 i, i64 j) {
                    double d = static_cast<double>(hh - j) + t * static_cast<double>(hw - i);
                    return std::fabs(d) / norm;
                });
                break;
            }
            default:
                break;
        }
    }

    BitBlt(g_drawDC, static_cast<int>(x + i0), static_cast<int>(y + j0), vw, vh, memory, 0, 0,
           SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    DeleteObject(dib);
}

void ShadeQuad(int mode, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
               int bandAngle, int bandWidth, int colour1, int colour2) {
    const POINT points[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    int minX = std::min({x1, x2, x3, x4}), maxX = std::max({x1, x2, x3, x4});
    int minY = std::min({y1, y2, y3, y4}), maxY = std::max({y1, y2, y3, y4});
    int w, h;
    if (!ToPixel(i64{maxX} - minX, &w) || !ToPixel(i64{maxY} - minY, &h)) return;
    HRGN quad = CreateLogicalPolygonRgn(points, 4);
    if (!quad) return;
    int saved = SaveDC(g_drawDC);
    SelectClipRgn(g_drawDC, quad);
    ShadeBox(mode, minX, minY, w, h, 0, 0, bandAngle, bandWidth, colour1, colour2);
    DeleteObject(quad);
    RestoreDC(g_drawDC, saved);
}

void ShadeBall(int cx, int cy, int r, int offsetX, int offsetY, int colour1, int colour2) {
    int x, y, d;
    if (!ToPixel(i64{cx} - r, &x) || !ToPixel(i64{cy} - r, &y) || !ToPixel(2 * i64{r}, &d)) return;
    HRGN disc = CreateLogicalEllipticRgn(x, y, i64{cx} + r, i64{cy} + r);
    if (!disc) return;
    int saved = SaveDC(g_drawDC);
    SelectClipRgn(g_drawDC, disc);
    ShadeBox(5, x, y, d, d, offsetX, offsetY, 0, 0, colour1, colour2);
    DeleteObject(disc);
    RestoreDC(g_drawDC, saved);
}

void ShadeRoundBox(int mode, int x, int y, int w, int h, int corner, int colour1, int colour2) {
    HRGN box = CreateLogicalRoundRectRgn(x, y, i64{x} + w, i64{y} + h, corner, corner);
    if (!box) return;
    int saved = SaveDC(g_drawDC);
    SelectClipRgn(g_drawDC, box);
    ShadeBox(mode, x, y, w, h, 0, 0, 0, 0, colour1, colour2);
    DeleteObject(box);
    RestoreDC(g_drawDC, saved);
}

void DrawNeedle(int cx, int cy, int length, int width, int angleDeg, int colour1, int colour2) {
    const int half = width / 2;
    const double a = angleDeg * kDegreesToRadians;
    const double b = (static_cast<double>(angleDeg) + 90) * kDegreesToRadians;
    // Each product is at most its int factor in size, so it has an int value.
    int hx = 0, hy = 0, lx = 0, ly = 0;
    ToPixel(half * std::cos(b), &hx);
    ToPixel(half * std::sin(b), &hy);
    ToPixel(length * std::cos(a), &lx);
    ToPixel(length * std::sin(a), &ly);
    int p[8];
    const i64 q[8] = {i64{cx} + hx,      i64{cy} - hy,      i64{cx} + hx + lx, i64{cy} - hy - ly,
                      i64{cx} - hx + lx, i64{cy} + hy - ly, i64{cx} - hx,      i64{cy} + hy};
    for (int k = 0; k < 8; ++k)
        if (!ToPixel(q[k], &p[k])) return;
    ShadeQuad(10, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], angleDeg, width, colour1,
              colour2);
    int capX, capY;
    if (ToPixel(i64{cx} + lx, &capX) && ToPixel(i64{cy} - ly + 1, &capY))
        ShadeBall(capX, capY, half + 4, 0, 0, colour1, colour2);
}
