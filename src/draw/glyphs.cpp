#include "draw/glyphs.h"

#include <cstdint>
#include <initializer_list>

#include "draw/pixel_math.h"

#include "draw/shapes.h"

namespace {

using i64 = std::int64_t;

// A glyph's coordinates are sums of its corner and its size, formed in 64
// bits; a call whose coordinates leave int's range is skipped (it would lie
// far outside every surface).
bool Fit(std::initializer_list<i64> values, int* out) {
    for (i64 v : values)
        if (!ToPixel(v, out++)) return false;
    return true;
}
void Arrow(int direction, i64 size, i64 x, i64 y, int colour) {
    int v[3];
    if (Fit({size, x, y}, v)) FillArrowHead(direction, v[0], v[1], v[2], colour);
}
void Line(i64 x1, i64 y1, i64 x2, i64 y2, int colour) {
    int v[4];
    if (Fit({x1, y1, x2, y2}, v)) DrawLine(v[0], v[1], v[2], v[3], colour);
}
void Box(i64 x, i64 y, i64 w, i64 h, int fill, int edge) {
    int v[4];
    if (Fit({x, y, w, h}, v)) FillBox(v[0], v[1], v[2], v[3], fill, edge);
}
void Disc(i64 cx, i64 cy, i64 r, int colour) {
    int v[3];
    if (Fit({cx, cy, r}, v)) FillEllipse(v[0], v[1], v[2], v[2], colour, colour);
}

}  // namespace

void DrawGlyph(int glyph, int xi, int yi, int sizei, int col) {
    const i64 x = xi, y = yi, size = sizei;
    const i64 e = size / 2, g = size / 4, f = x + e, m = y + e, b = e - 1, o = size - 2, w = o / 2;
    switch (glyph) {
        case 0:
            Arrow(0, e, x + g - 1, m, col);
            break;
        case 1:
            Arrow(1, e, x + e + g, m, col);
            break;
        case 2:
            Arrow(2, e, f, y + g - 1, col);
            break;
        case 3:
            Arrow(3, e, f, m + g, col);
            break;
        case 4:
            Arrow(0, 3, x, y + 3, col);
            Line(x, y + 3, x + size, y + 3, col);
            Line(x + size, y + 3, x + size, y + size, col);
            Line(x + 4, y + size, x + size, y + size, col);
            break;
        case 5:
            Arrow(0, b, x - 1, m, col);
            Arrow(0, b, f - 1, m, col);
            break;
        case 6:
            Arrow(1, b, f - 1, m, col);
            Arrow(1, b, x + 2 * e - 1, m, col);
            break;
        case 7:
            Arrow(0, e, x + g, m, col);
            Box(x + g - 2, y, 3, size + 1, col, col);
            break;
        case 8:
            Arrow(1, e, f, m, col);
            Box(x + e + g - 1, y, 3, size + 1, col, col);
            break;
        case 9:
            Arrow(2, b, f, m + 1, col);
            Arrow(3, b, f, m - 1, col);
            break;
        case 10:
            Arrow(2, b, f, y - 1, col);
            Arrow(3, b, f, y + size, col);
            break;
        case 11:
            Arrow(0, b, x - 1, m, col);
            Arrow(1, b, x + size, m, col);
            break;
        case 12:
            Arrow(0, b, f, m, col);
            Arrow(1, b, f - 1, m, col);
            break;
        case 13:
            Box(x, y, size, size, 15, col);
            for (i64 r : {y + 3, y + 6, y + 9}) Line(x + 2, r, x + 5, r, col);
            Box(x + 7, y + 3, 5, 4, 15, col);
            Box(x + 7, y + 7, 5, 4, 15, col);
            break;
        case 14:
            Disc(f, m + 1, b, col);
            break;
        case 15:
            Box(x + 1, y + 2, o, o, col, col);
            break;
        case 16: {
            const i64 d = o / 3 + 1;
            Box(x + 1, y + 2, d, o, col, col);
            Box(x + 1 + (2 * o) / 3, y + 2, d, o, col, col);
            break;
        }
        case 17:
            Box(x, y, size, size, col, col);
            Box(x + 1, y + 5, o, size - 6, 15, 15);
            break;
        case 18:
            for (i64 i = 0; i < 2; ++i) {
                Line(x + i + 2, y, x + size + i, y + size - 2, 15);
                Line(x + i + 2, y + size - 2, x + size + i, y, 15);
                Line(x + i, y + size - 2, x + size - 2 + i, y, col);
                Line(x + i, y, x + size - 2 + i, y + size - 2, col);
            }
            break;
        case 19:
            Arrow(2, w, x + w, y + o / 4 - 1, col);
            Box(x, y + size - 3, size, 3, col, col);
            break;
        case 20:
            Arrow(3, w, x + w, y + o / 4 + w - 1, col);
            Box(x, y + size - 3, size, 3, col, col);
            break;
        case 21: {
            const i64 d = y + size - 5;
            Arrow(0, 3, x, d, col);
            Line(x, d, x + size, d, col);
            Line(x + size - 1, d, x + size - 1, y + size - 9, col);
            Arrow(1, 3, x + size - 1, y + 3, col);
            Line(x, y + 3, x + size, y + 3, col);
            Line(x, y + 3, x, y + 7, col);
            break;
        }
        default:
            break;
    }
}

void DrawGlyphButton(int glyph, int x, int y, int w, int h, int) {
    FillBox(x, y, w, h, 7, 7);
    int v[3];
    if (Fit({i64{x} + 1, i64{y} + 1, glyph < 13 ? i64{h} - 4 : i64{h} - 2}, v))
        DrawGlyph(glyph, v[0], v[1], v[2], 0);
    DrawBevel(x, y, w, h, 15, 8);
}
