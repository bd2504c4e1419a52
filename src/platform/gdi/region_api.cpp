// The region calls over region objects.
#include <algorithm>

#include "platform/gdi/objects.h"

namespace win {
using namespace gdi;

namespace {
HRGN NewRegion(Region r) {
    auto o = std::make_unique<RegionObject>();
    o->region = std::move(r);
    return static_cast<HRGN>(AddObject(std::move(o)));
}
}  // namespace

HRGN CreateRectRgn(int l, int t, int r, int b) {
    return NewRegion(Region::FromRect(l, t, r, b));
}

HRGN CreateRectRgnIndirect(const RECT* rc) {
    if (!rc) return nullptr;
    return CreateRectRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    long long w = static_cast<long long>(r) - l, h = static_cast<long long>(b) - t;
    auto clampInt = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
    };
    return NewRegion(Region::FromRoundRect(l, t, r, b, clampInt(w), clampInt(h)));
}

HRGN CreateEllipticRgnIndirect(const RECT* rc) {
    if (!rc) return nullptr;
    return CreateEllipticRgn(rc->left, rc->top, rc->right, rc->bottom);
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return NewRegion(Region::FromRoundRect(l, t, r, b, w, h));
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
    if (!pts || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
    return NewRegion(Region::FromPolygons(pts, &count, 1, fillMode));
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObject* d = FindRegion(dest);
    RegionObject* a = FindRegion(src1);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    if (mode == RGN_COPY) {
        d->region = a->region;
        return d->region.Type();
    }
    RegionObject* b = FindRegion(src2);
    if (!b) return ERROR;
    Region::CombineInto(a->region, b->region, mode, &d->region);
    return d->region.Type();
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    RegionObject* r = FindRegion(rgn);
    if (!r) return ERROR;
    r->region.Offset(dx, dy);
    return r->region.Type();
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
    RegionObject* r = FindRegion(rgn);
    return r && r->region.Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rc) {
    RegionObject* r = FindRegion(rgn);
    return r && rc && r->region.Overlaps(*rc);
}

int GetRgnBox(HRGN rgn, LPRECT out) {
    RegionObject* r = FindRegion(rgn);
    if (!r || !out) return ERROR;
    *out = r->region.Box();
    return r->region.Type();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    RegionObject* ra = FindRegion(a);
    RegionObject* rb = FindRegion(b);
    return ra && rb && ra->region == rb->region;
}

BOOL SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
    RegionObject* o = FindRegion(rgn);
    if (!o) return FALSE;
    o->region = Region::FromRect(l, t, r, b);
    return TRUE;
}

}  // namespace win
