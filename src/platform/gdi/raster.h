// The rasteriser under the drawing calls: clipped fills, GDI's line pixel
// choice, cosmetic dashed pens, and wide pens built as regions.
#pragma once

#include <cstdint>

#include "platform/gdi/objects.h"

namespace win::gdi {

// The colour a COLORREF stands for: PALETTEINDEX values (bit 24 set) pick
// from the default palette, DIBINDEX values (0x10FF....) are black on a
// 32-bit surface; otherwise the low 24 bits.
COLORREF ResolveColor(COLORREF c);
inline std::uint32_t DevicePixel(COLORREF c) {
    c = ResolveColor(c);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Clamps a wide intermediate to the int range (coordinates near 2^31).
inline int Saturate(long long v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

// Widest pen drawn: wider pens cover any surface and are drawn this wide.
constexpr int kMaxPenWidth = 1 << 16;

// The device pixels of a block operation's span from a to b (PatBlt,
// BitBlt): a reversed span covers b + 1 .. a.
RECT BoundingRect(POINT a, POINT b);

// Sets n pixels to v (the fill loop of every solid fill; as fast as memset).
void FillPixels(std::uint32_t* p, int n, std::uint32_t v);

// Pixel access of one DC for the length of one drawing call.
struct Canvas {
    PixelView view;
    int ox = 0, oy = 0;
    const Region* clip = nullptr;  // effective clip, device coordinates

    bool Begin(DcObject& dc);
    std::uint32_t* At(int x, int y) const { return view.row(y + oy) + x + ox; }
    bool Visible(int x, int y) const;
    void FillRect(const RECT& device, std::uint32_t px) const;      // clipped
    void FillRegion(const Region& device, std::uint32_t px) const;  // clipped
    // Calls fn(const RECT&) for each clip rectangle piece of `device`.
    template <class F>
    void ForEachPiece(const RECT& device, F&& fn) const {
        for (const RECT& r : clip->Rects()) {
            if (r.top >= device.bottom) break;
            RECT c{r.left > device.left ? r.left : device.left,
                   r.top > device.top ? r.top : device.top,
                   r.right < device.right ? r.right : device.right,
                   r.bottom < device.bottom ? r.bottom : device.bottom};
            if (c.left < c.right && c.top < c.bottom) fn(c);
        }
    }
};

// The pen of a DC as the rasteriser uses it.
struct PenInfo {
    int style = PS_SOLID;  // PS_SOLID, PS_DASH, PS_DOT, 3, 4 (dash-dot(-dot)), PS_NULL, 6
    int width = 1;         // device pixels; 0 for the null pen
    std::uint32_t colour = 0;
    bool usesRegion = false;  // wide pens are built as a region first
    bool dashed = false;
};
PenInfo PenOf(DcObject& dc);

// Position inside a dash pattern; a call starts at the pattern's start.
struct DashState {
    int index = 0;
    int left = 0;
    bool mark = true;
};

// Draws the pen's lines through device points (closed: back to the first)
// onto the canvas, or adds them to `outline` when the pen uses a region.
void PenLines(DcObject& dc, const Canvas& canvas, const PenInfo& pen, const POINT* pts, int count,
              bool close, Region* outline);

// The pixels of GDI's line from a to b (b excluded) inside `box`: fn(x, y,
// k) with k the pixel's index along the line.
template <class F>
void ForLinePixels(POINT a, POINT b, const RECT& box, F&& fn);

// GDI's quarter-ellipse points (first quadrant, counter-clockwise from the
// x axis) of a w x h ellipse; at most (w + h) / 2 + 2 points.
int EllipseFirstQuadrant(int w, int h, POINT* out);

}  // namespace win::gdi

#include "platform/gdi/raster_line.h"
