// Clipped fills, pen lines (solid, dashed and wide) and the ellipse points.
#include "platform/gdi/raster.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "platform/gdi/internal.h"
#include "platform/gdi/region_union.h"

namespace win::gdi {
namespace {

// A fill's intersection buffer is released after use once it holds more
// rectangles than this.
constexpr std::size_t kScratchRegionKeep = 1 << 14;

struct DashPattern {
    int count;
    int dashes[6];
    int total;
};

// Cosmetic dash patterns (on, off, ...) for PS_DASH, PS_DOT, dash-dot and
// dash-dot-dot.
constexpr DashPattern kCosmeticDashes[4] = {
    {2, {18, 6}, 24}, {2, {3, 3}, 6}, {4, {9, 6, 3, 6}, 24}, {6, {9, 3, 3, 3, 3, 3}, 24}};

void SkipDash(DashState& d, const DashPattern& p, std::int64_t skip) {
    skip %= p.total;
    while (skip > 0) {
        if (d.left > skip) {
            d.left -= static_cast<int>(skip);
            return;
        }
        skip -= d.left;
        d.index = (d.index + 1) % p.count;
        d.left = p.dashes[d.index];
        d.mark = !d.mark;
    }
}

int RoundHalfAway(double f) {
    return static_cast<int>(f > 0 ? f + 0.5 : f - 0.5);
}

void SolidSegment(const Canvas& c, POINT a, POINT b, std::uint32_t px) {
    const RECT& box = c.clip->Box();
    if (c.clip->Type() == SIMPLEREGION) {
        // A horizontal line is one run of pixels in one row.
        std::int64_t lo, hi;
        if (a.y == b.y) {
            if (HorizontalRun(a, b, box, &lo, &hi))
                FillPixels(c.At(static_cast<int>(lo), a.y), static_cast<int>(hi - lo + 1), px);
            return;
        }
        ForLinePixels(a, b, box, [&](int x, int y, std::int64_t) { *c.At(x, y) = px; });
    } else {
        ForLinePixels(a, b, box, [&](int x, int y, std::int64_t) {
            if (c.clip->Contains(x, y)) *c.At(x, y) = px;
        });
    }
}

void DashedSegment(const Canvas& c, POINT a, POINT b, const DashPattern& pat, DashState& dash,
                   std::uint32_t fg, std::uint32_t bg, bool opaque) {
    const DashState start = dash;
    // State of pixel k is the start state advanced by k.
    std::int64_t lastK = 0;
    DashState cur = start;
    ForLinePixels(a, b, c.clip->Box(), [&](int x, int y, std::int64_t k) {
        SkipDash(cur, pat, k - lastK);
        lastK = k;
        if (!c.clip->Contains(x, y)) return;
        if (cur.mark)
            *c.At(x, y) = fg;
        else if (opaque)
            *c.At(x, y) = bg;
    });
    dash = start;
    SkipDash(dash, pat, LineMajorLength(a, b));
}

// A wide pen's outline as far as it can be seen. Only its part inside the
// clip box is ever drawn (the outline is filled through the clip, and so is
// the interior cut by it), so every piece is cut to that box first, pieces
// wholly outside it are never built, and the pieces are joined in a balanced
// union: a shape tens of thousands of pixels across costs what its visible
// part costs, and the pixels drawn are the same as for the whole outline.
class WideOutline {
  public:
    explicit WideOutline(const RECT& box) : box_(box) {}

    bool Visible(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const {
        return !full_ && r > box_.left && l < box_.right && b > box_.top && t < box_.bottom;
    }
    void Add(const Region& piece, int dx = 0, int dy = 0) {
        if (full_) return;
        Region cut = Region::MovedPartIn(piece, dx, dy, box_);
        const RECT& c = cut.Box();
        // A piece that covers the whole box is the whole visible outline.
        full_ = cut.Rects().size() == 1 && c.left == box_.left && c.top == box_.top &&
                c.right == box_.right && c.bottom == box_.bottom;
        pieces_.Add(std::move(cut));
    }
    void AddTo(Region* total) {
        Region joined;
        pieces_.TakeInto(&joined);
        Region::CombineInto(*total, joined, RGN_OR, total);
    }
    const RECT& Box() const { return box_; }

  private:
    RECT box_;
    RegionUnion pieces_;
    bool full_ = false;
};

// One segment of a wide line: its body as a region (round caps and joins are
// added by the caller).
void WideSegment(WideOutline& out, POINT p1, POINT p2, int width) {
    std::int64_t dx = static_cast<std::int64_t>(p2.x) - p1.x;
    std::int64_t dy = static_cast<std::int64_t>(p2.y) - p1.y;
    if (dx == 0 && dy == 0) return;
    if (dy == 0) {
        long long top = static_cast<long long>(p1.y) - width / 2;
        if (out.Visible(std::min(p1.x, p2.x), top, std::max(p1.x, p2.x), top + width))
            out.Add(Region::FromRect(std::min(p1.x, p2.x), Saturate(top), std::max(p1.x, p2.x),
                                     Saturate(top + width)));
        return;
    }
    if (dx == 0) {
        long long left = static_cast<long long>(p1.x) - width / 2;
        if (out.Visible(left, std::min(p1.y, p2.y), left + width, std::max(p1.y, p2.y)))
            out.Add(Region::FromRect(Saturate(left), std::min(p1.y, p2.y), Saturate(left + width),
                                     std::max(p1.y, p2.y)));
        return;
    }
    // The body lies within width / 2 + 1 of the segment's end points: one
    // far from the box is left before any arithmetic.
    if (!out.Visible(std::min(p1.x, p2.x) - 1LL - width, std::min(p1.y, p2.y) - 1LL - width,
                     std::max(p1.x, p2.x) + 1LL + width, std::max(p1.y, p2.y) + 1LL + width))
        return;
    double len = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    double wx = width * std::fabs(static_cast<double>(dy)) / len;
    double wy = width * std::fabs(static_cast<double>(dx)) / len;
    POINT narrow{RoundHalfAway(wx / 2), RoundHalfAway(wy / 2)};
    POINT wide{RoundHalfAway((wx + 1) / 2), RoundHalfAway((wy + 1) / 2)};
    if (dx < 0) {
        wide.y = -wide.y;
        narrow.y = -narrow.y;
    }
    if (dy < 0) {
        std::swap(narrow, wide);
        wide.x = -wide.x;
        narrow.x = -narrow.x;
    }
    POINT seg[4] = {{Saturate(p1.x - 1LL * narrow.x), Saturate(p1.y + 1LL * narrow.y)},
                    {Saturate(p1.x + 1LL * wide.x), Saturate(p1.y - 1LL * wide.y)},
                    {Saturate(p2.x + 1LL * wide.x), Saturate(p2.y - 1LL * wide.y)},
                    {Saturate(p2.x - 1LL * narrow.x), Saturate(p2.y + 1LL * narrow.y)}};
    // The scan conversion fills no pixel outside its points' box (a margin
    // of two pixels kept all the same).
    std::int64_t l = seg[0].x, t = seg[0].y, r = seg[0].x, b = seg[0].y;
    for (const POINT& p : seg) {
        l = std::min<std::int64_t>(l, p.x);
        t = std::min<std::int64_t>(t, p.y);
        r = std::max<std::int64_t>(r, p.x);
        b = std::max<std::int64_t>(b, p.y);
    }
    if (!out.Visible(l - 2, t - 2, r + 2, b + 2)) return;
    int four = 4;
    out.Add(Region::FromPolygons(seg, &four, 1, ALTERNATE, &out.Box()));
}

void AddRound(WideOutline& out, const Region& cap, POINT at) {
    // Caps far outside any surface are left out (their offset would wrap).
    if (at.x < -(1 << 29) || at.x > (1 << 29) || at.y < -(1 << 29) || at.y > (1 << 29)) return;
    const RECT& c = cap.Box();
    if (!out.Visible(at.x + c.left, at.y + c.top, at.x + c.right, at.y + c.bottom)) return;
    out.Add(cap, at.x, at.y);
}

// A wide pen's outline: segment bodies, round caps at open ends, round joins.
void WideLines(const POINT* pts, int num, bool close, int width, Region* total, const RECT& box) {
    while (num > 2 && pts[0].x == pts[1].x && pts[0].y == pts[1].y) {
        ++pts;
        --num;
    }
    while (num > 2 && pts[num - 1].x == pts[num - 2].x && pts[num - 1].y == pts[num - 2].y) --num;
    Region cap =
        Region::FromRoundRect(-(width / 2), -(width / 2), (width + 1) / 2 + 1, (width + 1) / 2 + 1,
                              (width + 1) / 2 + 1 + width / 2, (width + 1) / 2 + 1 + width / 2);
    WideOutline out(box);
    int segments = close ? num : num - 1;
    auto at = [&](int i) { return pts[i % num]; };
    if (!close) {
        AddRound(out, cap, pts[0]);
        AddRound(out, cap, pts[num - 1]);
    }
    if (segments == 1) {
        WideSegment(out, pts[0], pts[1], width);
    } else {
        WideSegment(out, at(0), at(1), width);
        for (int i = 1; i < segments - 1; ++i) {
            POINT a = at(i), b = at(i + 1);
            if (a.x == b.x && a.y == b.y) continue;
            WideSegment(out, a, b, width);
            AddRound(out, cap, a);
        }
        POINT a = at(segments - 1), b = at(segments);
        WideSegment(out, a, b, width);
        AddRound(out, cap, a);
        if (close) AddRound(out, cap, pts[0]);
    }
    out.AddTo(total);
}

}  // namespace

COLORREF ResolveColor(COLORREF c) {
    // The default palette: the 20 static colours.
    static constexpr COLORREF kDefaultPalette[20] = {
        0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
        0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
        0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    if (c & (1u << 24)) {
        unsigned index = c & 0xFFFF;
        return index < 20 ? kDefaultPalette[index] : kDefaultPalette[0];
    }
    if ((c >> 16) == 0x10FF) return 0;
    return c & 0xFFFFFF;
}

void FillPixels(std::uint32_t* p, int n, std::uint32_t v) {
    // wchar_t is a 32-bit unit here, and the C library's wmemset is the
    // vectorised fill of such units.
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    if (n > 0)
        std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(v),
                     static_cast<std::size_t>(n));
}

bool Canvas::Begin(DcObject& dc) {
    if (!TargetOf(dc, &view, &ox, &oy)) return false;
    clip = &EffectiveClip(dc);
    return true;
}

bool Canvas::Visible(int x, int y) const {
    return clip->Contains(x, y);
}

void Canvas::FillRect(const RECT& device, std::uint32_t px) const {
    ForEachPiece(device, [&](const RECT& r) {
        int w = r.right - r.left;
        for (int y = r.top; y < r.bottom; ++y) FillPixels(At(r.left, y), w, px);
    });
}

void Canvas::FillRegion(const Region& device, std::uint32_t px) const {
    auto fill = [&](const RECT& r) {
        int w = r.right - r.left;
        for (int y = r.top; y < r.bottom; ++y) FillPixels(At(r.left, y), w, px);
    };
    if (clip->Type() == SIMPLEREGION) {
        // One clip rectangle: each piece of the shape cut to it (the usual case).
        for (const RECT& r : device.Rects()) {
            if (r.top >= clip->Box().bottom) break;
            ForEachPiece(r, fill);
        }
        return;
    }
    // Otherwise the intersection, in a buffer kept for the next fill.
    thread_local Region visible;
    Region::CombineInto(device, *clip, RGN_AND, &visible);
    for (const RECT& r : visible.Rects()) fill(r);
    if (visible.Rects().size() > kScratchRegionKeep) visible = Region();
}

PenInfo PenOf(DcObject& dc) {
    PenInfo info;
    PenObject* pen = Find<PenObject>(dc.state.pen, Kind::Pen, true);
    if (!pen) {
        info.style = PS_NULL;
        info.width = 0;
        return info;
    }
    // Only the style bits count; unknown styles draw solid.
    info.style = static_cast<int>(pen->pen.lopnStyle & 0xF);
    if (info.style > PS_INSIDEFRAME) info.style = PS_SOLID;
    info.colour = DevicePixel(pen->pen.lopnColor);
    if (info.style == PS_NULL) {
        info.width = 0;
        return info;
    }
    info.width = std::min(DevicePenWidth(dc, pen->pen.lopnWidth.x), kMaxPenWidth);
    // Dashed cosmetic pens wider than one pixel draw solid.
    info.dashed = info.width == 1 && info.style >= PS_DASH && info.style <= 4;
    info.usesRegion = info.width > 1;
    return info;
}

void PenLines(DcObject& dc, const Canvas& canvas, const PenInfo& pen, const POINT* pts, int count,
              bool close, Region* outline) {
    if (count < 2 || pen.style == PS_NULL) return;
    if (pen.usesRegion) {
        if (outline) WideLines(pts, count, close, pen.width, outline, canvas.clip->Box());
        return;
    }
    if (pen.dashed) {
        const DashPattern& pat = kCosmeticDashes[pen.style - 1];
        DashState dash{0, pat.dashes[0], true};
        std::uint32_t bg = DevicePixel(dc.state.bkColor);
        bool opaque = dc.state.bkMode == OPAQUE;
        for (int i = 0; i + 1 < count; ++i)
            DashedSegment(canvas, pts[i], pts[i + 1], pat, dash, pen.colour, bg, opaque);
        if (close) DashedSegment(canvas, pts[count - 1], pts[0], pat, dash, pen.colour, bg, opaque);
        return;
    }
    for (int i = 0; i + 1 < count; ++i) SolidSegment(canvas, pts[i], pts[i + 1], pen.colour);
    if (close) SolidSegment(canvas, pts[count - 1], pts[0], pen.colour);
}

int EllipseFirstQuadrant(int width, int height, POINT* data) {
    const std::int64_t a = width - 1;
    const std::int64_t b = height - 1;
    const std::int64_t asq = 8 * a * a;
    const std::int64_t bsq = 8 * b * b;
    std::int64_t dx = 4 * b * b * (1 - a);
    std::int64_t dy = 4 * a * a * (1 + (b % 2));
    std::int64_t err = dx + dy + a * a * (b % 2);
    int pos = 0;
    POINT pt{static_cast<LONG>(a), height / 2};
    while (pt.x >= width / 2) {
        std::int64_t e2 = 2 * err;
        data[pos++] = pt;
        if (e2 >= dx) {
            pt.x--;
            err += dx += bsq;
        }
        if (e2 <= dy) {
            pt.y++;
            err += dy += asq;
        }
    }
    return pos;
}

}  // namespace win::gdi
