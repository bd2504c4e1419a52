// GradientFill: horizontal and vertical rectangles and triangles, with GDI's
// integer interpolation (16-bit channels, truncated).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/exact_divide.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/record.h"

namespace win::gdi {
namespace {

// Vertex with device coordinates.
struct Vertex {
    int x, y;
    // Widened from 16 bits so that products with a distance are computed unsigned; promotion to
    // int would make them signed.
    std::uint32_t r, g, b, a;
};

Vertex VertexOf(const TRIVERTEX& v, POINT p) {
    return {p.x, p.y, v.Red, v.Green, v.Blue, v.Alpha};
}

// Builds 0xAARRGGBB, the surface's pixel layout. The masks keep a channel beyond 8 bits from
// spilling into its neighbour.
std::uint32_t Pack(std::uint64_t r, std::uint64_t g, std::uint64_t b, std::uint64_t a) {
    return static_cast<std::uint32_t>(((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) |
                                      (b & 0xFF));
}

// Linear interpolation between two vertices at pos of len (both unsigned);
// `byLen` divides by len.
std::uint32_t Linear(const Vertex& v0, const Vertex& v1, std::uint32_t pos, std::uint32_t len,
                     const ExactDivider& byLen) {
    // Weights the two ends by distance, then drops the low byte. From 0 to 0xFF00 over len 4, pos
    // 1 gives 65280 / 4 / 256 = 63 and pos 3 gives 191; the end colour itself would need pos 4,
    // which lies outside the rectangle.
    auto ch = [&](std::uint32_t c0, std::uint32_t c1) -> std::uint64_t {
        // Unsigned 32-bit arithmetic, as the reference computes it.
        std::uint32_t num = c0 * (len - pos) + c1 * pos;
        return byLen(num) / 256;
    };
    return Pack(ch(v0.r, v1.r), ch(v0.g, v1.g), ch(v0.b, v1.b), ch(v0.a, v1.a));
}

// a - b as the unsigned 32-bit value GDI's arithmetic gives.
std::uint32_t Diff(int a, int b) {
    // The distance between two ints can exceed INT32_MAX: from -2000000000 to 2000000000 it is
    // 4000000000, which fits unsigned but would overflow a signed subtraction.
    return static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b);
}

// The x at which an edge crosses row y. The end points must differ in y, because their distance is
// the divisor; FillTriangle picks edges that span the row.
int EdgeX(int y, int x1, int y1, int x2, int y2) {
    // Always follow the edge from right to left for the same rounding.
    using Wide = __int128;  // products of two 33-bit differences
    Wide X1 = x1, Y1 = y1, X2 = x2, Y2 = y2;
    // Starts at the right end and lets the division truncate towards it. For (0,0) to (10,3) at y
    // 1 this is 10 + (-20 / 3) = 4, where starting from the left would give 3. Triangles sharing
    // an edge get the same x from either direction, so no gap or overlap appears.
    Wide v =
        X2 > X1 ? X2 + (y - Y2) * (X2 - X1) / (Y2 - Y1) : X1 + (y - Y1) * (X2 - X1) / (Y2 - Y1);
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

void FillRectGradient(const Canvas& c, const Vertex v[2], bool horizontal, const RECT& bounds) {
    // Down the rectangle the colour depends on the row alone, so it is computed once per row and
    // piece.
    if (!horizontal) {
        const std::uint32_t len = Diff(v[1].y, v[0].y);
        const ExactDivider byLen(len);
        c.ForEachPiece(bounds, [&](const RECT& r) {
            for (int y = r.top; y < r.bottom; ++y) {
                std::uint32_t px = Linear(v[0], v[1], Diff(y, v[0].y), len, byLen);
                FillPixels(c.At(r.left, y), r.right - r.left, px);
            }
        });
        return;
    }
    // Across, a pixel's colour depends on its column only: the visible
    // columns are computed once and copied into every piece of every row
    // (a clipped ring has hundreds of pieces).
    const RECT& box = c.clip->Box();
    const int left = std::max<int>(bounds.left, box.left);
    const int right = std::min<int>(bounds.right, box.right);
    // Past this point bounds has a width, so len below is not zero.
    if (left >= right) return;
    // Keeps its memory between calls, one buffer per thread. Values left from an earlier call do
    // no harm, since the loop below overwrites the full range.
    thread_local std::vector<std::uint32_t> ramp;
    ramp.resize(static_cast<std::size_t>(right - left));
    const std::uint32_t len = Diff(v[1].x, v[0].x);
    const ExactDivider byLen(len);
    for (int x = left; x < right; ++x)
        ramp[x - left] = Linear(v[0], v[1], Diff(x, v[0].x), len, byLen);
    c.ForEachPiece(bounds, [&](const RECT& r) {
        // Relies on each piece lying within both bounds and the clip box, the range the ramp was
        // built for.
        const std::uint32_t* from = ramp.data() + (r.left - left);
        const std::size_t bytes = static_cast<std::size_t>(r.right - r.left) * sizeof *from;
        for (int y = r.top; y < r.bottom; ++y) std::memcpy(c.At(r.left, y), from, bytes);
    });
}

// Expects the vertices sorted by y, top first. Returns false, having drawn nothing, for a triangle
// without area.
bool FillTriangle(const Canvas& c, const Vertex v[3], const RECT& bounds) {
    // 128-bit products: coordinates near 2^31 overflow 64 bits.
    using Wide = __int128;
    auto d = [](int a, int b) { return static_cast<Wide>(a) - b; };
    // Twice the signed area: zero when the corners lie on one line, negative for one of the two
    // windings. The weights below carry the same sign, so it cancels in the division.
    Wide det = d(v[2].y, v[1].y) * d(v[2].x, v[0].x) - d(v[2].x, v[1].x) * d(v[2].y, v[0].y);
    if (det == 0) return false;
    Wide detI = det;
    c.ForEachPiece(bounds, [&](const RECT& r) {
        for (int y = r.top; y < r.bottom; ++y) {
            // One side of the row is the broken path v0-v1-v2, changing edge at the middle vertex;
            // the other is the long edge v0-v2. Which is on the left depends on the triangle,
            // hence the min and max.
            int x1 = y < v[1].y ? EdgeX(y, v[0].x, v[0].y, v[1].x, v[1].y)
                                : EdgeX(y, v[1].x, v[1].y, v[2].x, v[2].y);
            int x2 = EdgeX(y, v[0].x, v[0].y, v[2].x, v[2].y);
            int left = std::max<int>(r.left, std::min(x1, x2));
            int right = std::min<int>(r.right, std::max(x1, x2));
            for (int x = left; x < right; ++x) {
                // Weights of the three corners, scaled by det. With corners (0,0), (4,0), (0,4)
                // det is 16, and at (1,1) the weights are 8, 4 and 4. Red 0xFF00 at the first
                // corner alone gives 65280 * 8 / 16 / 256 = 127. Taking l3 as the remainder makes
                // the weights add up to det exactly.
                Wide l1 = d(v[1].y, v[2].y) * d(x, v[2].x) - d(v[1].x, v[2].x) * d(y, v[2].y);
                Wide l2 = d(v[2].y, v[0].y) * d(x, v[2].x) - d(v[2].x, v[0].x) * d(y, v[2].y);
                Wide l3 = detI - l1 - l2;
                auto ch = [&](std::uint32_t c0, std::uint32_t c1, std::uint32_t c2) {
                    Wide sum = static_cast<Wide>(c0) * l1 + static_cast<Wide>(c1) * l2 +
                               static_cast<Wide>(c2) * l3;
                    return static_cast<std::uint64_t>(sum / detI / 256);
                };
                *c.At(x, y) = Pack(ch(v[0].r, v[1].r, v[2].r), ch(v[0].g, v[1].g, v[2].g),
                                   ch(v[0].b, v[1].b, v[2].b), ch(v[0].a, v[1].a, v[2].a));
            }
        }
    });
    return true;
}

COLORREF ColorOf(const TRIVERTEX& v) {
    return RGB(v.Red >> 8, v.Green >> 8, v.Blue >> 8);
}

// gdiscript's vertices carry 8-bit channels and no alpha.
bool Representable(const TRIVERTEX& v) {
    // A channel of 0xFF00 passes and 0xFFFF does not, as its low byte would be lost in the script.
    return (v.Red & 0xFF) == 0 && (v.Green & 0xFF) == 0 && (v.Blue & 0xFF) == 0 && v.Alpha == 0;
}

}  // namespace
}  // namespace win::gdi

namespace win {
using namespace gdi;

BOOL GradientFill(HDC hdc, TRIVERTEX* vertices, ULONG nVertices, void* mesh, ULONG nMesh,
                  ULONG mode) {
    DcObject* dc = FindDc(hdc);
    // The cap on nVertices keeps the count within int for LpToDp and bounds the size of the copied
    // points.
    if (!dc || !vertices || !mesh || nVertices == 0 || nVertices > (1u << 24)) return FALSE;
    if (mode > GRADIENT_FILL_TRIANGLE) return FALSE;
    ULONG need = mode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
    const ULONG* idx = static_cast<const ULONG*>(mesh);
    for (ULONG i = 0; i < nMesh * need; ++i)
        if (idx[i] >= nVertices) return FALSE;
    Canvas c;
    if (!c.Begin(*dc)) return FALSE;
    std::vector<POINT> pts(nVertices);
    // Maps a copy, because the recorder below still needs the caller's logical coordinates.
    for (ULONG i = 0; i < nVertices; ++i) pts[i] = {vertices[i].x, vertices[i].y};
    LpToDp(*dc, pts.data(), static_cast<int>(nVertices));
    Recorder* rec = ActiveRecorder(*dc);
    // A flat triangle turns this to FALSE without stopping the loop, so the rest of the mesh is
    // still drawn.
    BOOL ok = TRUE;
    for (ULONG m = 0; m < nMesh; ++m) {
        const ULONG* e = idx + m * need;
        RECT bounds;
        if (mode != GRADIENT_FILL_TRIANGLE) {
            ULONG a = e[0], b = e[1];
            bool horizontal = mode == GRADIENT_FILL_RECT_H;
            // Compared after mapping, since a map mode can reverse an axis. Swapping the indexes
            // moves position and colour together, so the gradient keeps its direction on screen.
            if (horizontal ? pts[b].x < pts[a].x : pts[b].y < pts[a].y) std::swap(a, b);
            Vertex v[2] = {VertexOf(vertices[a], pts[a]), VertexOf(vertices[b], pts[b])};
            if (horizontal) {
                bounds = {v[0].x, std::min(v[0].y, v[1].y), v[1].x, std::max(v[0].y, v[1].y)};
                v[0].y = bounds.top;
                v[1].y = bounds.bottom;
            } else {
                bounds = {std::min(v[0].x, v[1].x), v[0].y, std::max(v[0].x, v[1].x), v[1].y};
                v[0].x = bounds.left;
                v[1].x = bounds.right;
            }
            FillRectGradient(c, v, horizontal, bounds);
            if (rec) {
                // Taken from the mesh in the caller's order, not the swapped one. Other map modes,
                // or colours the script cannot express, are recorded as the resulting pixels.
                const TRIVERTEX &ta = vertices[e[0]], &tb = vertices[e[1]];
                if (dc->state.mapMode == MM_TEXT && Representable(ta) && Representable(tb))
                    rec->Call(
                        *dc, Format("gradrect %s %d %d 0x%06X %d %d 0x%06X", horizontal ? "h" : "v",
                                    ta.x, ta.y, ColorOf(ta), tb.x, tb.y, ColorOf(tb)));
                else
                    rec->Pixels(*dc, bounds);
            }
        } else {
            // Vertices ordered by y (ties keep GDI's order).
            ULONG v1 = e[0], v2 = e[1], v3 = e[2], o0, o1, o2;
            // A stable sort by y: corners on the same row keep their mesh order. Rows 5, 5, 2 give
            // v3, v1, v2.
            if (pts[v1].y > pts[v2].y) {
                if (pts[v3].y < pts[v2].y) {
                    o0 = v3;
                    o1 = v2;
                    o2 = v1;
                } else if (pts[v3].y < pts[v1].y) {
                    o0 = v2;
                    o1 = v3;
                    o2 = v1;
                } else {
                    o0 = v2;
                    o1 = v1;
                    o2 = v3;
                }
            } else {
                if (pts[v3].y < pts[v1].y) {
                    o0 = v3;
                    o1 = v1;
                    o2 = v2;
                } else if (pts[v3].y < pts[v2].y) {
                    o0 = v1;
                    o1 = v3;
                    o2 = v2;
                } else {
                    o0 = v1;
                    o1 = v2;
                    o2 = v3;
                }
            }
            Vertex v[3] = {VertexOf(vertices[o0], pts[o0]), VertexOf(vertices[o1], pts[o1]),
                           VertexOf(vertices[o2], pts[o2])};
            // Top and bottom come straight from the sorted order; the row of the lowest corner is
            // excluded.
            bounds = {std::min({v[0].x, v[1].x, v[2].x}), v[0].y,
                      std::max({v[0].x, v[1].x, v[2].x}), v[2].y};
            if (!FillTriangle(c, v, bounds)) ok = FALSE;
            if (rec) {
                const TRIVERTEX &ta = vertices[e[0]], &tb = vertices[e[1]], &tc = vertices[e[2]];
                if (dc->state.mapMode == MM_TEXT && Representable(ta) && Representable(tb) &&
                    Representable(tc))
                    rec->Call(
                        *dc, Format("gradtri %d %d 0x%06X %d %d 0x%06X %d %d 0x%06X", ta.x, ta.y,
                                    ColorOf(ta), tb.x, tb.y, ColorOf(tb), tc.x, tc.y, ColorOf(tc)));
                else
                    rec->Pixels(*dc, bounds);
            }
        }
    }
    return ok;
}

}  // namespace win
