#include "draw/clip_regions.h"

#include "draw/draw_context.h"
#include "draw/pixel_math.h"

using namespace win;

POINT DrawDeviceOffset() {
    POINT p{0, 0};
    LPtoDP(g_drawDC, &p, 1);
    return p;
}

namespace {

bool DeviceBox(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, RECT* out) {
    POINT o = DrawDeviceOffset();
    int L, T, R, B;
    if (!ToPixel(l + o.x, &L) || !ToPixel(t + o.y, &T) || !ToPixel(r + o.x, &R) ||
        !ToPixel(b + o.y, &B))
        return false;
    *out = RECT{L, T, R, B};
    return true;
}

}  // namespace

HRGN CreateLogicalEllipticRgn(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    RECT rc;
    if (!DeviceBox(l, t, r, b, &rc)) return nullptr;
    return CreateEllipticRgnIndirect(&rc);
}

HRGN CreateLogicalRoundRectRgn(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
                               int w, int h) {
    RECT rc;
    if (!DeviceBox(l, t, r, b, &rc)) return nullptr;
    return CreateRoundRectRgn(rc.left, rc.top, rc.right, rc.bottom, w, h);
}

HRGN CreateLogicalRingRgn(std::int64_t cx, std::int64_t cy, std::int64_t r,
                          std::int64_t thickness) {
    std::int64_t d = r - thickness;
    HRGN outer = CreateLogicalEllipticRgn(cx - r, cy - r, cx + r, cy + r);
    HRGN inner = CreateLogicalEllipticRgn(cx - d, cy - d, cx + d, cy + d);
    bool ok = outer && inner && CombineRgn(outer, outer, inner, RGN_XOR) != ERROR;
    if (inner) DeleteObject(inner);
    if (!ok && outer) DeleteObject(outer);
    return ok ? outer : nullptr;
}

HRGN CreateLogicalPolygonRgn(const POINT* points, int count) {
    constexpr int kMaxPoints = 8;
    if (count < 1 || count > kMaxPoints) return nullptr;
    POINT o = DrawDeviceOffset();
    POINT device[kMaxPoints];
    for (int i = 0; i < count; ++i) {
        if (!ToPixel(std::int64_t{points[i].x} + o.x, &device[i].x) ||
            !ToPixel(std::int64_t{points[i].y} + o.y, &device[i].y))
            return nullptr;
    }
    return CreatePolygonRgn(device, count, ALTERNATE);
}
