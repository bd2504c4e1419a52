// Block transfers: BitBlt and StretchBlt between any DCs, StretchDIBits from
// caller memory, with the ternary raster operations.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gdi/internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/record.h"

namespace win::gdi {
namespace {

bool UsesSource(DWORD rop) {
    return ((rop >> 2) & 0x330000) != (rop & 0x330000);
}

// Result of a ternary raster operation on whole pixels: bit i of the code
// is the result for pattern/source/destination bits (P << 2 | S << 1 | D).
inline std::uint32_t Rop3(std::uint8_t code, std::uint32_t p, std::uint32_t s, std::uint32_t d) {
    switch (code) {
        case 0xCC:
            return s;
        case 0x00:
            return 0;
        case 0xFF:
            return 0xFFFFFFFF;
        case 0xF0:
            return p;
        case 0x66:
            return s ^ d;
        case 0x88:
            return s & d;
        case 0xEE:
            return s | d;
        case 0x33:
            return ~s;
        case 0x55:
            return ~d;
        case 0x5A:
            return p ^ d;
        default:
            break;
    }
    std::uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1 << i))) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

// Source pixels for a transfer: a view and its bounds in the source's
// device coordinates.
struct Source {
    PixelView view;
    int ox = 0, oy = 0;
    RECT bounds{0, 0, 0, 0};
    std::uint32_t At(int x, int y) const { return view.row(y + oy)[x + ox]; }
};

bool SourceOfDc(DcObject& dc, Source* src) {
    if (!TargetOf(dc, &src->view, &src->ox, &src->oy)) return false;
    src->bounds = {-src->ox, -src->oy, src->view.width - src->ox, src->view.height - src->oy};
    return true;
}

std::uint32_t BrushPixelOf(DcObject& dc) {
    BrushObject* b = Find<BrushObject>(dc.state.brush, Kind::Brush, true);
    return b && b->brush.lbStyle != BS_NULL ? DevicePixel(b->brush.lbColor) : 0;
}

// One axis of a stretch: for every destination index, the first and last
// source index it takes. This is GDI's Bresenham walk of the two lengths in
// closed form, so huge stretches cost only their visible part.
struct AxisMap {
    long long src, dst;  // lengths
    long long First(long long d) const {
        if (src <= dst) return (2 * src * d + src - 1) / (2 * dst);
        long long n = 2 * src * d - dst + 1;
        return n <= 0 ? 0 : (n + 2 * dst - 1) / (2 * dst);
    }
    long long Last(long long d) const {
        if (src <= dst) return First(d);
        return std::min(src - 1, AxisMap{src, dst}.First(d + 1) - 1);
    }
};

// Which way each side of a transfer runs: a span given with a negative
// size is walked from its far end.
struct Directions {
    bool dstX = false, dstY = false, srcX = false, srcY = false;
    // StretchBlt shrinking to one pixel between two forward spans leaves out
    // the source's last pixel; StretchDIBits takes them all.
    bool dropsLast = true;
};

// Transfers src rect (device coordinates of the source, positive size)
// onto dst rect (device coordinates of the destination, positive size),
// each walked in its own direction, clipped by both.
void Transfer(DcObject& dst, const Source& src, RECT d, RECT s, Directions back, DWORD rop,
              int stretchMode) {
    Canvas c;
    if (!c.Begin(dst)) return;
    std::uint8_t code = static_cast<std::uint8_t>(rop >> 16);
    std::uint32_t pat = BrushPixelOf(dst);
    long long dw = static_cast<long long>(d.right) - d.left,
              dh = static_cast<long long>(d.bottom) - d.top;
    long long sw = static_cast<long long>(s.right) - s.left,
              sh = static_cast<long long>(s.bottom) - s.top;
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    // Both sides walked the same way at the same size: a plain copy.
    bool same = dw == sw && dh == sh && back.dstX == back.srcX && back.dstY == back.srcY;
    if (same) {
        // Clip the source to its bitmap and move the destination with it.
        RECT sv{std::max(s.left, src.bounds.left), std::max(s.top, src.bounds.top),
                std::min(s.right, src.bounds.right), std::min(s.bottom, src.bounds.bottom)};
        if (sv.left >= sv.right || sv.top >= sv.bottom) return;
        long long offX = static_cast<long long>(d.left) - s.left;
        long long offY = static_cast<long long>(d.top) - s.top;
        RECT dv{Saturate(sv.left + offX), Saturate(sv.top + offY), Saturate(sv.right + offX),
                Saturate(sv.bottom + offY)};
        // Overlapping copies inside one bitmap go through a copy of the source.
        std::vector<std::uint32_t> copy;
        const std::uint32_t* base = nullptr;
        int stride = 0;
        if (src.view.pixels == c.view.pixels) {
            int w = sv.right - sv.left, h = sv.bottom - sv.top;
            copy.resize(static_cast<std::size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                std::memcpy(copy.data() + static_cast<std::size_t>(y) * w,
                            &src.view.row(sv.top + y + src.oy)[sv.left + src.ox], w * 4);
            base = copy.data();
            stride = w;
        }
        auto srcRow = [&](int sy) -> const std::uint32_t* {
            if (base) return base + static_cast<std::size_t>(sy - sv.top) * stride - sv.left;
            return src.view.row(sy + src.oy) + src.ox;
        };
        c.ForEachPiece(dv, [&](const RECT& r) {
            int w = r.right - r.left;
            // Whole rows of equal top-down layouts: one copy of the block.
            if (code == 0xCC && !base && w == c.view.width && w == src.view.width &&
                c.view.stride == w && src.view.stride == w) {
                std::memcpy(c.At(r.left, r.top),
                            srcRow(static_cast<int>(r.top - offY)) + (r.left - offX),
                            static_cast<std::size_t>(w) * (r.bottom - r.top) * 4);
                return;
            }
            for (int y = r.top; y < r.bottom; ++y) {
                const std::uint32_t* sp = srcRow(static_cast<int>(y - offY)) + (r.left - offX);
                std::uint32_t* dp = c.At(r.left, y);
                if (code == 0xCC)
                    std::memcpy(dp, sp, static_cast<std::size_t>(w) * 4);
                else
                    for (int x = 0; x < w; ++x) dp[x] = Rop3(code, pat, sp[x], dp[x]);
            }
        });
        return;
    }
    if (back.dropsLast && dw == 1 && sw > 1 && !back.dstX && !back.srcX) --sw;
    if (back.dropsLast && dh == 1 && sh > 1 && !back.dstY && !back.srcY) --sh;
    AxisMap mx{sw, dw}, my{sh, dh};
    c.ForEachPiece(d, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            long long dyo = static_cast<long long>(y) - d.top;
            if (back.dstY) dyo = dh - 1 - dyo;
            for (int x = r.left; x < r.right; ++x) {
                long long dxo = static_cast<long long>(x) - d.left;
                if (back.dstX) dxo = dw - 1 - dxo;
                bool have = false;
                std::uint32_t v = 0;
                // The source pixels in the order the walk meets them.
                long long ys0 = my.First(dyo), ys1 = my.Last(dyo);
                long long xs0 = mx.First(dxo), xs1 = mx.Last(dxo);
                // Where they lie in the source.
                if (back.srcY) ys0 = sh - 1 - ys0, ys1 = sh - 1 - ys1, std::swap(ys0, ys1);
                if (back.srcX) xs0 = sw - 1 - xs0, xs1 = sw - 1 - xs1, std::swap(xs0, xs1);
                // Only source pixels inside the source bitmap count.
                ys0 = std::max<long long>(ys0, static_cast<long long>(src.bounds.top) - s.top);
                ys1 =
                    std::min<long long>(ys1, static_cast<long long>(src.bounds.bottom) - 1 - s.top);
                xs0 = std::max<long long>(xs0, static_cast<long long>(src.bounds.left) - s.left);
                xs1 =
                    std::min<long long>(xs1, static_cast<long long>(src.bounds.right) - 1 - s.left);
                if (stretchMode >= 3 && ys0 <= ys1 && xs0 <= xs1) {
                    // COLORONCOLOR: of the pixels inside, the walk's first row
                    // and last column.
                    if (back.srcY)
                        ys0 = ys1;
                    else
                        ys1 = ys0;
                    if (back.srcX)
                        xs1 = xs0;
                    else
                        xs0 = xs1;
                }
                for (long long sy = ys0; sy <= ys1; ++sy)
                    for (long long sx = xs0; sx <= xs1; ++sx) {
                        long long px = s.left + sx, py = s.top + sy;
                        if (px < src.bounds.left || px >= src.bounds.right || py < src.bounds.top ||
                            py >= src.bounds.bottom)
                            continue;
                        std::uint32_t p = src.At(static_cast<int>(px), static_cast<int>(py));
                        if (!have)
                            v = p;
                        else if (stretchMode == 2)  // WHITEONBLACK keeps the lighter bits
                            v |= p;
                        else if (stretchMode == 1)  // BLACKONWHITE keeps the darker bits
                            v &= p;
                        have = true;
                    }
                if (!have) continue;
                std::uint32_t* dp = c.At(x, y);
                *dp = Rop3(code, pat, v, *dp);
            }
        }
    });
}

}  // namespace

// The device pixels of a span from a to b: a reversed span covers
// b + 1 .. a, as GDI counts it.
RECT BoundingRect(POINT a, POINT b) {
    RECT r{a.x, a.y, b.x, b.y};
    if (r.left > r.right) r = {b.x + 1, r.top, Saturate(a.x + 1LL), r.bottom};
    if (r.top > r.bottom) r = {r.left, b.y + 1, r.right, Saturate(a.y + 1LL)};
    return r;
}

namespace {

// A logical rectangle given by origin and signed size, in device
// coordinates, with the sign of each side.
RECT DeviceSpan(const DcObject& dc, int x, int y, int w, int h, bool* negX, bool* negY) {
    long long r = static_cast<long long>(x) + w, b = static_cast<long long>(y) + h;
    POINT pts[2] = {{x, y},
                    {static_cast<int>(std::clamp<long long>(r, INT32_MIN, INT32_MAX)),
                     static_cast<int>(std::clamp<long long>(b, INT32_MIN, INT32_MAX))}};
    LpToDp(dc, pts, 2);
    *negX = pts[1].x < pts[0].x;
    *negY = pts[1].y < pts[0].y;
    return BoundingRect(pts[0], pts[1]);
}

void RecordResult(DcObject& dc, const RECT& device) {
    if (Recorder* r = ActiveRecorder(dc)) r->Pixels(dc, device);
}

}  // namespace
}  // namespace win::gdi

namespace win {
using namespace gdi;

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                DWORD rop) {
    DcObject* d = FindDc(dst);
    if (!d) return FALSE;
    if (!UsesSource(rop)) return PatBlt(dst, x, y, w, h, rop);
    DcObject* s = FindDc(src);
    if (!s) return FALSE;
    Source source;
    if (!SourceOfDc(*s, &source)) return FALSE;
    bool dnx, dny, snx, sny;
    RECT dr = DeviceSpan(*d, x, y, w, h, &dnx, &dny);
    RECT sr = DeviceSpan(*s, sx, sy, sw, sh, &snx, &sny);
    // An overlapping copy within one DC is taken from the pixels before it.
    Transfer(*d, source, dr, sr, Directions{dnx, dny, snx, sny}, rop, d->state.stretchMode);
    RecordResult(*d, dr);
    return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
    // The same logical size on both sides, as GDI passes it on.
    return StretchBlt(dst, x, y, w, h, src, sx, sy, w, h, rop);
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh,
                  const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop) {
    DcObject* d = FindDc(hdc);
    if (!d || !bmi || usage != DIB_RGB_COLORS) return 0;
    const BITMAPINFOHEADER& hd = bmi->bmiHeader;
    if (hd.biSize < sizeof(BITMAPINFOHEADER) || hd.biPlanes != 1 || hd.biCompression != BI_RGB)
        return 0;
    if ((hd.biBitCount != 32 && hd.biBitCount != 24) || hd.biWidth <= 0 || hd.biHeight == 0 ||
        hd.biHeight == INT32_MIN || hd.biWidth > kMaxBitmapSide)
        return 0;
    int height = std::abs(hd.biHeight);
    if (height > kMaxBitmapSide) return 0;
    if (!UsesSource(rop)) return PatBlt(hdc, x, y, w, h, rop) ? height : 0;
    if (!bits) return 0;
    // Convert the rows into a top-down 32-bit copy.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(hd.biWidth) * height);
    const BYTE* p = static_cast<const BYTE*>(bits);
    std::size_t rowBytes = ((static_cast<std::size_t>(hd.biWidth) * hd.biBitCount + 31) / 32) * 4;
    for (int row = 0; row < height; ++row) {
        int top = hd.biHeight > 0 ? height - 1 - row : row;  // memory row -> image row
        const BYTE* r = p + rowBytes * row;
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(top) * hd.biWidth;
        if (hd.biBitCount == 32)
            std::memcpy(out, r, static_cast<std::size_t>(hd.biWidth) * 4);
        else
            for (int i = 0; i < hd.biWidth; ++i)
                out[i] = r[i * 3] | (r[i * 3 + 1] << 8) | (r[i * 3 + 2] << 16);
    }
    Source source;
    source.view = {pixels.data(), hd.biWidth, height, hd.biWidth};
    source.bounds = {0, 0, hd.biWidth, height};
    // The source rectangle is measured from the image's bottom row, also for
    // a top-down image.
    long long srcTop = static_cast<long long>(height) - sy - sh;
    RECT sr{sx, static_cast<int>(std::clamp<long long>(srcTop, INT32_MIN / 2, INT32_MAX / 2)), 0,
            0};
    sr.right = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(sx) + std::abs(sw), INT32_MIN, INT32_MAX));
    sr.bottom = static_cast<int>(
        std::clamp<long long>(static_cast<long long>(sr.top) + std::abs(sh), INT32_MIN, INT32_MAX));
    bool dnx, dny;
    RECT dr = DeviceSpan(*d, x, y, w, h, &dnx, &dny);
    Transfer(*d, source, dr, sr, Directions{dnx, dny, sw < 0, sh < 0, false}, rop,
             d->state.stretchMode);
    RecordResult(*d, dr);
    return height;
}

}  // namespace win
