// GDI's line pixel choice: Bresenham with a per-octant bias, clipped
// analytically to a rectangle so that only visible pixels are visited.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "platform/gdi/wintypes.h"

namespace win::gdi {

namespace line_detail {

// Octants are numbered 1..8 clockwise from the +x axis (y grows downward);
// these masks pick properties of the octant bit.
constexpr std::uint32_t kYIncreasing = 0x0f;
constexpr std::uint32_t kXIncreasing = 0xc3;
constexpr std::uint32_t kXMajor = 0x99;
constexpr std::uint32_t kPositiveSlope = 0x33;

inline std::uint32_t OctantMask(std::int64_t dx, std::int64_t dy) {
    int n;
    if (dy > 0)
        n = dx > 0 ? (dx > dy ? 1 : 2) : (-dx > dy ? 4 : 3);
    else
        n = dx < 0 ? (-dx > -dy ? 5 : 6) : (dx > -dy ? 8 : 7);
    return 1u << (n - 1);
}

// Octants 3, 5, 6 and 8 round the other way at exact midpoints.
inline int Bias(std::uint32_t octant) {
    return (octant & 0xb4) ? 1 : 0;
}

struct Params {
    std::int64_t dx, dy;  // absolute
    std::uint32_t octant;
    int bias;
};

// Coordinates this far out are scaled down, as GDI does, before the
// error terms are formed.
inline POINT Crop(POINT p) {
    if (p.x >= 0x10000000 || p.x <= -0x10000000 || p.y >= 0x10000000 || p.y <= -0x10000000) {
        p.x /= 8;
        p.y /= 8;
    }
    return p;
}

inline std::uint32_t Outcode(std::int64_t x, std::int64_t y, const RECT& c) {
    std::uint32_t out = 0;
    if (x < c.left)
        out |= 1;
    else if (x >= c.right)
        out |= 2;
    if (y < c.top)
        out |= 4;
    else if (y >= c.bottom)
        out |= 8;
    return out;
}

// Moves the ends of the line start-end to the first and last pixels inside
// clip that the unclipped line paints. 0: nothing inside.
inline int ClipLine(POINT start, POINT end, const RECT& clip, const Params& p, std::int64_t* x1,
                    std::int64_t* y1, std::int64_t* x2, std::int64_t* y2) {
    const std::int64_t bias = p.bias, dx = p.dx, dy = p.dy, two_dx = 2 * dx, two_dy = 2 * dy;
    const bool xmajor = p.octant & kXMajor;
    const bool neg = !(p.octant & kPositiveSlope);
    *x1 = start.x;
    *y1 = start.y;
    *x2 = end.x;
    *y2 = end.y;
    std::uint32_t so = Outcode(*x1, *y1, clip), eo = Outcode(*x2, *y2, clip);
    bool clipped = false;
    for (;;) {
        if (!so && !eo) return clipped ? 1 : 2;
        if (so & eo) return 0;
        clipped = true;
        std::int64_t m, n;
        if (so & 1) {
            m = clip.left - static_cast<std::int64_t>(start.x);
            n = xmajor ? (m * two_dy + bias + dx - 1) / two_dx
                       : (m * two_dy - bias - dy) / two_dx + 1;
            *x1 = clip.left;
            *y1 = start.y + (neg ? -n : n);
            so = Outcode(*x1, *y1, clip);
        } else if (so & 2) {
            m = static_cast<std::int64_t>(start.x) - clip.right + 1;
            n = xmajor ? (m * two_dy + bias + dx - 1) / two_dx
                       : (m * two_dy - bias - dy) / two_dx + 1;
            *x1 = clip.right - 1;
            *y1 = start.y - (neg ? -n : n);
            so = Outcode(*x1, *y1, clip);
        } else if (so & 4) {
            n = clip.top - static_cast<std::int64_t>(start.y);
            m = xmajor ? (n * two_dx - bias - dx) / two_dy + 1
                       : (n * two_dx + bias + dy - 1) / two_dy;
            *y1 = clip.top;
            *x1 = start.x + (neg ? -m : m);
            so = Outcode(*x1, *y1, clip);
        } else if (so & 8) {
            n = static_cast<std::int64_t>(start.y) - clip.bottom + 1;
            m = xmajor ? (n * two_dx - bias - dx) / two_dy + 1
                       : (n * two_dx + bias + dy - 1) / two_dy;
            *y1 = clip.bottom - 1;
            *x1 = start.x - (neg ? -m : m);
            so = Outcode(*x1, *y1, clip);
        } else if (eo & 1) {
            m = clip.left - static_cast<std::int64_t>(end.x);
            n = xmajor ? (m * two_dy - bias + dx) / two_dx
                       : (m * two_dy + bias - dy - 1) / two_dx + 1;
            *x2 = clip.left;
            *y2 = end.y + (neg ? -n : n);
            eo = Outcode(*x2, *y2, clip);
        } else if (eo & 2) {
            m = static_cast<std::int64_t>(end.x) - clip.right + 1;
            n = xmajor ? (m * two_dy - bias + dx) / two_dx
                       : (m * two_dy + bias - dy - 1) / two_dx + 1;
            *x2 = clip.right - 1;
            *y2 = end.y - (neg ? -n : n);
            eo = Outcode(*x2, *y2, clip);
        } else if (eo & 4) {
            n = clip.top - static_cast<std::int64_t>(end.y);
            m = xmajor ? (n * two_dx + bias - dx - 1) / two_dy + 1
                       : (n * two_dx - bias + dy) / two_dy;
            *y2 = clip.top;
            *x2 = end.x + (neg ? -m : m);
            eo = Outcode(*x2, *y2, clip);
        } else if (eo & 8) {
            n = static_cast<std::int64_t>(end.y) - clip.bottom + 1;
            m = xmajor ? (n * two_dx + bias - dx - 1) / two_dy + 1
                       : (n * two_dx - bias + dy) / two_dy;
            *y2 = clip.bottom - 1;
            *x2 = end.x - (neg ? -m : m);
            eo = Outcode(*x2, *y2, clip);
        }
    }
}

}  // namespace line_detail

// The columns lo..hi (inclusive) that the horizontal line a-b (a.y == b.y;
// a included, b excluded) paints inside box; false when none.
inline bool HorizontalRun(POINT a, POINT b, const RECT& box, std::int64_t* lo, std::int64_t* hi) {
    if (box.left >= box.right || box.top >= box.bottom) return false;
    if (a.y < box.top || a.y >= box.bottom || a.x == b.x) return false;
    std::int64_t step = b.x > a.x ? 1 : -1;
    std::int64_t first = a.x, last = static_cast<std::int64_t>(b.x) - step;
    *lo = first < last ? first : last;
    *hi = first < last ? last : first;
    if (*lo < box.left) *lo = box.left;
    if (*hi > box.right - 1) *hi = box.right - 1;
    return *lo <= *hi;
}

template <class F>
void ForLinePixels(POINT a, POINT b, const RECT& box, F&& fn) {
    using namespace line_detail;
    if (box.left >= box.right || box.top >= box.bottom) return;
    if (a.y == b.y) {  // horizontal: a included, b excluded
        std::int64_t lo, hi;
        if (!HorizontalRun(a, b, box, &lo, &hi)) return;
        std::int64_t step = b.x > a.x ? 1 : -1;
        if (step > 0)
            for (std::int64_t x = lo; x <= hi; ++x)
                fn(static_cast<int>(x), a.y, static_cast<std::int64_t>(x - a.x));
        else
            for (std::int64_t x = hi; x >= lo; --x)
                fn(static_cast<int>(x), a.y, static_cast<std::int64_t>(a.x - x));
        return;
    }
    if (a.x == b.x) {
        if (a.x < box.left || a.x >= box.right) return;
        std::int64_t step = b.y > a.y ? 1 : -1;
        std::int64_t first = a.y, last = static_cast<std::int64_t>(b.y) - step;
        std::int64_t lo = first < last ? first : last, hi = first < last ? last : first;
        if (lo < box.top) lo = box.top;
        if (hi > box.bottom - 1) hi = box.bottom - 1;
        if (lo > hi) return;
        if (step > 0)
            for (std::int64_t y = lo; y <= hi; ++y)
                fn(a.x, static_cast<int>(y), static_cast<std::int64_t>(y - a.y));
        else
            for (std::int64_t y = hi; y >= lo; --y)
                fn(a.x, static_cast<int>(y), static_cast<std::int64_t>(a.y - y));
        return;
    }
    POINT p1 = Crop(a), p2 = Crop(b);
    std::int64_t dx = static_cast<std::int64_t>(p2.x) - p1.x,
                 dy = static_cast<std::int64_t>(p2.y) - p1.y;
    Params p{std::llabs(dx), std::llabs(dy), OctantMask(dx, dy), 0};
    p.bias = Bias(p.octant);
    const bool xmajor = p.octant & kXMajor;
    const int xinc = (p.octant & kXIncreasing) ? 1 : -1;
    const int yinc = (p.octant & kYIncreasing) ? 1 : -1;
    std::int64_t cx1, cy1, cx2, cy2;
    if (!ClipLine(p1, p2, box, p, &cx1, &cy1, &cx2, &cy2)) return;
    std::int64_t m = std::llabs(cx1 - p1.x), n = std::llabs(cy1 - p1.y);
    std::int64_t err, add1, add2, length, k;
    if (xmajor) {
        add1 = 2 * p.dy - 2 * p.dx;
        add2 = 2 * p.dy;
        err = 2 * p.dy - p.dx + m * 2 * p.dy - n * 2 * p.dx;
        length = std::llabs(cx2 - cx1) + 1;
        k = m;
    } else {
        add1 = 2 * p.dx - 2 * p.dy;
        add2 = 2 * p.dx;
        err = 2 * p.dx - p.dy + n * 2 * p.dx - m * 2 * p.dy;
        length = std::llabs(cy2 - cy1) + 1;
        k = n;
    }
    if (cx2 == p2.x && cy2 == p2.y) --length;  // the end point is not painted
    std::int64_t x = cx1, y = cy1;
    if (xmajor) {
        for (; length > 0; --length, ++k) {
            fn(static_cast<int>(x), static_cast<int>(y), k);
            if (err + p.bias > 0) {
                y += yinc;
                err += add1;
            } else {
                err += add2;
            }
            x += xinc;
        }
    } else {
        for (; length > 0; --length, ++k) {
            fn(static_cast<int>(x), static_cast<int>(y), k);
            if (err + p.bias > 0) {
                x += xinc;
                err += add1;
            } else {
                err += add2;
            }
            y += yinc;
        }
    }
}

// Length of a line in pixels along its major axis (for dash patterns).
inline std::int64_t LineMajorLength(POINT a, POINT b) {
    if (a.y != b.y && a.x != b.x) {
        a = line_detail::Crop(a);
        b = line_detail::Crop(b);
    }
    std::int64_t dx = std::llabs(static_cast<std::int64_t>(b.x) - a.x);
    std::int64_t dy = std::llabs(static_cast<std::int64_t>(b.y) - a.y);
    return dx > dy ? dx : dy;
}

}  // namespace win::gdi
