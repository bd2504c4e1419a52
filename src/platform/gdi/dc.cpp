// Device contexts: creation, selection, attributes, SaveDC/RestoreDC, the
// window/viewport mapping and clipping; surface DCs over a framebuffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/gdi/internal.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/record.h"

namespace win::gdi {
namespace {

// The screen every DC is compatible with.
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kDpi = 96;
constexpr int kScreenWidthMm = kScreenWidth * 254 / (kDpi * 10);
constexpr int kScreenHeightMm = kScreenHeight * 254 / (kDpi * 10);

void RetainState(const DcState& s) {
    Retain(s.pen);
    Retain(s.brush);
    Retain(s.font);
    Retain(s.bitmap);
}

void ReleaseState(const DcState& s) {
    Release(s.pen);
    Release(s.brush);
    Release(s.font);
    Release(s.bitmap);
}

int RoundToInt(double v) {
    v = std::floor(v + 0.5);
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int>(v);
}

void FixIsotropic(DcState& s) {
    double xdim = std::fabs(static_cast<double>(s.viewportExt.cx) * kScreenWidthMm /
                            (static_cast<double>(kScreenWidth) * s.windowExt.cx));
    double ydim = std::fabs(static_cast<double>(s.viewportExt.cy) * kScreenHeightMm /
                            (static_cast<double>(kScreenHeight) * s.windowExt.cy));
    if (xdim > ydim) {
        int minimum = s.viewportExt.cx >= 0 ? 1 : -1;
        s.viewportExt.cx = RoundToInt(s.viewportExt.cx * ydim / xdim);
        if (!s.viewportExt.cx) s.viewportExt.cx = minimum;
    } else if (ydim > xdim) {
        int minimum = s.viewportExt.cy >= 0 ? 1 : -1;
        s.viewportExt.cy = RoundToInt(s.viewportExt.cy * xdim / ydim);
        if (!s.viewportExt.cy) s.viewportExt.cy = minimum;
    }
}

// Visible area in device coordinates.
Region VisibleRegion(DcObject& dc) {
    BitmapObject* b = Find<BitmapObject>(dc.Bitmap(), Kind::Bitmap, true);
    if (!b) return Region();
    if (dc.memory) return Region::FromRect(0, 0, b->width, b->height);
    Region vis = Region::FromRect(0, 0, b->width, b->height);
    if (dc.visible) vis = Region::Combine(vis, *dc.visible, RGN_AND);
    vis.Offset(-dc.origin.x, -dc.origin.y);
    return vis;
}

// The clip region a DC without one behaves as having when combined.
Region DefaultClip(DcObject& dc) {
    Region vis = VisibleRegion(dc);
    const RECT box = vis.Box();
    return Region::FromRect(box.left, box.top, box.right, box.bottom);
}

// The device's extent in device coordinates: the bitmap (moved by a surface
// DC's origin).
RECT DeviceRect(DcObject& dc) {
    BitmapObject* b = Find<BitmapObject>(dc.Bitmap(), Kind::Bitmap, true);
    if (!b) return {0, 0, 0, 0};
    int ox = dc.memory ? 0 : dc.origin.x, oy = dc.memory ? 0 : dc.origin.y;
    return {-ox, -oy, b->width - ox, b->height - oy};
}

}  // namespace

const Region& EffectiveClip(DcObject& dc) {
    if (!dc.clipValid) {
        // Combined into the cached region's own storage: a DC whose clip
        // changes at every paint reuses one buffer.
        if (dc.state.clip)
            Region::CombineInto(VisibleRegion(dc), *dc.state.clip, RGN_AND, &dc.effectiveClip);
        else
            dc.effectiveClip = VisibleRegion(dc);
        dc.clipValid = true;
    }
    return dc.effectiveClip;
}

namespace {
SurfaceTouchHook g_touchHook = nullptr;
// Starts at 1 so that a new DC (epoch 0) is always reported once.
std::uint32_t g_touchEpoch = 1;

void ReportTouch(DcObject& dc) {
    dc.touchEpoch = g_touchEpoch;
    dc.touched = true;
    if (!g_touchHook) return;
    RECT box{0, 0, 0, 0};
    if (dc.visible) {
        box = dc.visible->Box();
    } else if (BitmapObject* b = Find<BitmapObject>(dc.target, Kind::Bitmap, true)) {
        PixelView v = b->View();
        box = RECT{0, 0, v.width, v.height};
    }
    g_touchHook(dc.handle, box);
}
}  // namespace

void SetTouchHook(SurfaceTouchHook hook) {
    g_touchHook = hook;
}

void NewTouchEpoch() {
    ++g_touchEpoch;
}

bool TargetOf(DcObject& dc, PixelView* view, int* ox, int* oy) {
    BitmapObject* b = Find<BitmapObject>(dc.Bitmap(), Kind::Bitmap, true);
    if (!b) return false;
    if (!dc.memory && dc.touchEpoch != g_touchEpoch) ReportTouch(dc);
    *view = b->View();
    *ox = dc.memory ? 0 : dc.origin.x;
    *oy = dc.memory ? 0 : dc.origin.y;
    return true;
}

namespace {
// The mapping as GDI keeps it: single-precision scale and offset.
struct Transform {
    float m11, m22, dx, dy;
};
Transform WindowToViewport(const DcState& s) {
    double sx = static_cast<double>(s.viewportExt.cx) / s.windowExt.cx;
    double sy = static_cast<double>(s.viewportExt.cy) / s.windowExt.cy;
    return {static_cast<float>(sx), static_cast<float>(sy),
            static_cast<float>(s.viewportOrg.x - sx * s.windowOrg.x),
            static_cast<float>(s.viewportOrg.y - sy * s.windowOrg.y)};
}
}  // namespace

void LpToDp(const DcObject& dc, POINT* pts, int count) {
    const DcState& s = dc.state;
    if (s.mapMode == MM_TEXT) {
        for (int i = 0; i < count; ++i) {
            long long x = static_cast<long long>(pts[i].x) - s.windowOrg.x + s.viewportOrg.x;
            long long y = static_cast<long long>(pts[i].y) - s.windowOrg.y + s.viewportOrg.y;
            pts[i].x = static_cast<LONG>(std::clamp<long long>(x, INT32_MIN, INT32_MAX));
            pts[i].y = static_cast<LONG>(std::clamp<long long>(y, INT32_MIN, INT32_MAX));
        }
        return;
    }
    Transform t = WindowToViewport(s);
    for (int i = 0; i < count; ++i) {
        pts[i].x = RoundToInt(pts[i].x * static_cast<double>(t.m11) + t.dx);
        pts[i].y = RoundToInt(pts[i].y * static_cast<double>(t.m22) + t.dy);
    }
}

void DpToLp(const DcObject& dc, POINT* pts, int count) {
    const DcState& s = dc.state;
    if (s.mapMode == MM_TEXT) {
        for (int i = 0; i < count; ++i) {
            long long x = static_cast<long long>(pts[i].x) + s.windowOrg.x - s.viewportOrg.x;
            long long y = static_cast<long long>(pts[i].y) + s.windowOrg.y - s.viewportOrg.y;
            pts[i].x = static_cast<LONG>(std::clamp<long long>(x, INT32_MIN, INT32_MAX));
            pts[i].y = static_cast<LONG>(std::clamp<long long>(y, INT32_MIN, INT32_MAX));
        }
        return;
    }
    Transform t = WindowToViewport(s);
    // The inverse as GDI forms it, from the single-precision forward one.
    double det = static_cast<double>(t.m11) * t.m22;
    float i11 = static_cast<float>(t.m22 / det), i22 = static_cast<float>(t.m11 / det);
    float idx = static_cast<float>(-t.dx * static_cast<double>(i11));
    float idy = static_cast<float>(-t.dy * static_cast<double>(i22));
    for (int i = 0; i < count; ++i) {
        pts[i].x = RoundToInt(pts[i].x * static_cast<double>(i11) + idx);
        pts[i].y = RoundToInt(pts[i].y * static_cast<double>(i22) + idy);
    }
}

int DevicePenWidth(const DcObject& dc, int width) {
    if (width == 0) return 1;
    if (dc.state.mapMode == MM_TEXT) {
        // The two mapped ends differ in x only: the distance is |dx|.
        const long long off = static_cast<long long>(dc.state.viewportOrg.x) - dc.state.windowOrg.x;
        const long long x0 = std::clamp<long long>(off, INT32_MIN, INT32_MAX);
        const long long x1 = std::clamp<long long>(width + off, INT32_MIN, INT32_MAX);
        const long long w = std::llabs(x1 - x0);
        if (w >= INT32_MAX) return INT32_MAX;
        return std::max(static_cast<int>(w), 1);
    }
    POINT pts[2] = {{0, 0}, {width, 0}};
    LpToDp(dc, pts, 2);
    double dx = static_cast<double>(pts[1].x) - pts[0].x;
    double dy = static_cast<double>(pts[1].y) - pts[0].y;
    // Both ends map to the same y, and hypot(dx, 0) is |dx| exactly.
    double w = std::floor(dy == 0 ? std::fabs(dx) : std::hypot(dx, dy));
    if (w >= 2147483647.0) return INT32_MAX;
    return std::max(static_cast<int>(w), 1);
}

// ---- Interface for the text code ------------------------------------------------

bool GetTextState(HDC hdc, TextState* out) {
    DcObject* dc = FindDc(hdc);
    if (!dc || !out) return false;
    out->font = dc->state.font;
    out->textColor = dc->state.textColor;
    out->bkColor = dc->state.bkColor;
    out->bkMode = dc->state.bkMode;
    out->textAlign = dc->state.textAlign;
    out->currentPosition = dc->state.currentPosition;
    return true;
}

bool SetCurrentPosition(HDC hdc, POINT logical) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return false;
    dc->state.currentPosition = logical;
    return true;
}

bool LogicalToDevice(HDC hdc, POINT* pts, int count) {
    DcObject* dc = FindDc(hdc);
    if (!dc || (!pts && count) || count < 0) return false;
    LpToDp(*dc, pts, count);
    return true;
}

bool DeviceToLogical(HDC hdc, POINT* pts, int count) {
    DcObject* dc = FindDc(hdc);
    if (!dc || (!pts && count) || count < 0) return false;
    DpToLp(*dc, pts, count);
    return true;
}

bool GetDeviceTarget(HDC hdc, DeviceTarget* out) {
    DcObject* dc = FindDc(hdc);
    if (!dc || !out) return false;
    return TargetOf(*dc, &out->view, &out->originX, &out->originY);
}

bool GetEffectiveClip(HDC hdc, Region* out) {
    DcObject* dc = FindDc(hdc);
    if (!dc || !out) return false;
    *out = EffectiveClip(*dc);
    return true;
}

bool ForEachClipRect(HDC hdc, const RECT& bounds, const std::function<void(const RECT&)>& fn) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return false;
    for (const RECT& r : EffectiveClip(*dc).Rects()) {
        if (r.top >= bounds.bottom) break;
        RECT c{std::max(r.left, bounds.left), std::max(r.top, bounds.top),
               std::min(r.right, bounds.right), std::min(r.bottom, bounds.bottom)};
        if (c.left < c.right && c.top < c.bottom) fn(c);
    }
    return true;
}

bool FillDeviceRect(HDC hdc, const RECT& rc, COLORREF colour) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return false;
    PixelView v;
    int ox, oy;
    if (!TargetOf(*dc, &v, &ox, &oy)) return false;
    std::uint32_t px = PixelFromColor(colour);
    ForEachClipRect(hdc, rc, [&](const RECT& c) {
        for (int y = c.top; y < c.bottom; ++y)
            FillPixels(v.row(y + oy) + c.left + ox, c.right - c.left, px);
    });
    return true;
}

}  // namespace win::gdi

namespace win {
using namespace gdi;

namespace {

HDC NewDc(bool memory) {
    auto dc = std::make_unique<DcObject>();
    dc->memory = memory;
    DcState& s = dc->state;
    s.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
    s.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    s.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    s.bitmap = memory ? DefaultBitmap() : nullptr;
    DcState copy = s;
    DcObject* object = dc.get();
    HDC h = static_cast<HDC>(AddObject(std::move(dc)));
    if (h) {
        RetainState(copy);
        object->handle = h;
    }
    return h;
}

}  // namespace

HDC CreateCompatibleDC(HDC hdc) {
    if (hdc && !FindDc(hdc)) return nullptr;
    return NewDc(true);
}

void SetSurfaceTouchHook(SurfaceTouchHook hook) {
    gdi::SetTouchHook(hook);
}

void NewSurfaceTouchEpoch() {
    gdi::NewTouchEpoch();
}

bool SurfaceDCTouched(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    return dc && !dc->memory && dc->touched;
}

HDC CreateSurfaceDC(HBITMAP target, int orgX, int orgY, HRGN visible) {
    BitmapObject* b = FindBitmap(target);
    if (!b) return nullptr;
    if (visible && !FindRegion(visible)) return nullptr;
    HDC h = NewDc(false);
    if (!h) return nullptr;
    DcObject* dc = FindDc(h);
    dc->target = target;
    Retain(target);
    dc->origin = {orgX, orgY};
    if (visible) dc->visible = FindRegion(visible)->region;
    return h;
}

BOOL SetSurfaceDCPlacement(HDC hdc, int orgX, int orgY, HRGN visible) {
    DcObject* dc = FindDc(hdc);
    if (!dc || dc->memory) return FALSE;
    if (visible && !FindRegion(visible)) return FALSE;
    dc->origin = {orgX, orgY};
    dc->touchEpoch = 0;  // reported again, with its new area
    dc->visible.reset();
    if (visible) dc->visible = FindRegion(visible)->region;
    dc->InvalidateClip();
    return TRUE;
}

HBITMAP GetDCBitmap(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    return dc ? dc->Bitmap() : nullptr;
}

BOOL DeleteDC(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    dc->recorder.reset();
    DcState current = dc->state;
    std::vector<DcState> saved = std::move(dc->saved);
    HBITMAP target = dc->target;
    if (BitmapObject* b = Find<BitmapObject>(current.bitmap, Kind::Bitmap, true))
        if (b->selectedInto == hdc) b->selectedInto = nullptr;
    FreeObject(hdc);
    ReleaseState(current);
    for (const DcState& s : saved) ReleaseState(s);
    Release(target);
    return TRUE;
}

int SaveDC(HDC hdc) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    RetainState(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int level) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    if (level < 0) level = depth + level + 1;
    if (level <= 0 || level > depth) return FALSE;
    DcState restored = std::move(dc->saved[level - 1]);
    std::vector<DcState> dropped(std::make_move_iterator(dc->saved.begin() + level),
                                 std::make_move_iterator(dc->saved.end()));
    dc->saved.resize(level - 1);
    DcState old = std::move(dc->state);
    if (old.bitmap != restored.bitmap) {
        if (BitmapObject* b = Find<BitmapObject>(old.bitmap, Kind::Bitmap, true))
            if (b->selectedInto == hdc) b->selectedInto = nullptr;
        if (BitmapObject* b = Find<BitmapObject>(restored.bitmap, Kind::Bitmap, true))
            b->selectedInto = hdc;
    }
    dc->state = std::move(restored);  // its references move with it
    dc->InvalidateClip();
    ReleaseState(old);
    for (const DcState& s : dropped) ReleaseState(s);
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (!FindDc(hdc)) return 0;
    switch (index) {
        case HORZRES:
            return kScreenWidth;
        case VERTRES:
            return kScreenHeight;
        case BITSPIXEL:
            return 32;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return kDpi;
        case 4:
            return kScreenWidthMm;  // HORZSIZE
        case 6:
            return kScreenHeightMm;  // VERTSIZE
        case 14:
            return 1;  // PLANES
        default:
            return 0;
    }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DcObject* dc = FindDc(hdc);
    Object* o = FindObject(h);
    if (!dc || !o || o->deletePending) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
        case Kind::Pen:
            slot = reinterpret_cast<HGDIOBJ*>(&dc->state.pen);
            break;
        case Kind::Brush:
            slot = reinterpret_cast<HGDIOBJ*>(&dc->state.brush);
            break;
        case Kind::Font:
            slot = reinterpret_cast<HGDIOBJ*>(&dc->state.font);
            break;
        case Kind::Region: {
            int type = SelectClipRgn(hdc, static_cast<HRGN>(h));
            return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(type));
        }
        case Kind::Bitmap: {
            if (!dc->memory) return nullptr;
            auto* b = static_cast<BitmapObject*>(o);
            if (b->selectedInto && b->selectedInto != hdc && FindDc(b->selectedInto))
                return nullptr;
            if (BitmapObject* old = Find<BitmapObject>(dc->state.bitmap, Kind::Bitmap, true))
                if (old->selectedInto == hdc) old->selectedInto = nullptr;
            if (!b->stock) b->selectedInto = hdc;
            slot = reinterpret_cast<HGDIOBJ*>(&dc->state.bitmap);
            dc->InvalidateClip();
            break;
        }
        case Kind::DC:
            return nullptr;
    }
    HGDIOBJ previous = *slot;
    *slot = h;
    Retain(h);
    Release(previous);
    return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DcObject* dc = FindDc(hdc);
    if (!dc) return nullptr;
    switch (type) {
        case OBJ_PEN:
            return dc->state.pen;
        case OBJ_BRUSH:
            return dc->state.brush;
        case OBJ_FONT:
            return dc->state.font;
        case OBJ_BITMAP:
            return dc->Bitmap();
        default:
            return nullptr;
    }
}

#define DC_OR(fail)             \
    DcObject* dc = FindDc(hdc); \
    if (!dc) return fail

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    DC_OR(CLR_INVALID);
    return std::exchange(dc->state.textColor, c);
}
COLORREF GetTextColor(HDC hdc) {
    DC_OR(CLR_INVALID);
    return dc->state.textColor;
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
    DC_OR(CLR_INVALID);
    return std::exchange(dc->state.bkColor, c);
}
COLORREF GetBkColor(HDC hdc) {
    DC_OR(CLR_INVALID);
    return dc->state.bkColor;
}
int SetBkMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return std::exchange(dc->state.bkMode, mode);
}
int GetBkMode(HDC hdc) {
    DC_OR(0);
    return dc->state.bkMode;
}
UINT SetTextAlign(HDC hdc, UINT align) {
    DC_OR(GDI_ERROR);
    return std::exchange(dc->state.textAlign, align);
}
UINT GetTextAlign(HDC hdc) {
    DC_OR(GDI_ERROR);
    return dc->state.textAlign;
}
int SetPolyFillMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return std::exchange(dc->state.polyFillMode, mode);
}
int GetPolyFillMode(HDC hdc) {
    DC_OR(0);
    return dc->state.polyFillMode;
}
int SetArcDirection(HDC hdc, int dir) {
    DC_OR(0);
    if (dir != AD_COUNTERCLOCKWISE && dir != AD_CLOCKWISE) return 0;
    return std::exchange(dc->state.arcDirection, dir);
}
int GetArcDirection(HDC hdc) {
    DC_OR(0);
    return dc->state.arcDirection;
}
int SetStretchBltMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode < 1 || mode > 4) return 0;
    return std::exchange(dc->state.stretchMode, mode);
}
int GetStretchBltMode(HDC hdc) {
    DC_OR(0);
    return dc->state.stretchMode;
}

int SetMapMode(HDC hdc, int mode) {
    DC_OR(0);
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    DcState& s = dc->state;
    int previous = s.mapMode;
    SIZE res{kScreenWidth, kScreenHeight}, mm{kScreenWidthMm, kScreenHeightMm};
    switch (mode) {
        case MM_TEXT:
            s.windowExt = {1, 1};
            s.viewportExt = {1, 1};
            break;
        case MM_LOMETRIC:
        case MM_ISOTROPIC:
            s.windowExt = {mm.cx * 10, mm.cy * 10};
            s.viewportExt = {res.cx, -res.cy};
            break;
        case MM_HIMETRIC:
            s.windowExt = {mm.cx * 100, mm.cy * 100};
            s.viewportExt = {res.cx, -res.cy};
            break;
        case MM_LOENGLISH:
            s.windowExt = {MulDiv(1000, mm.cx, 254), MulDiv(1000, mm.cy, 254)};
            s.viewportExt = {res.cx, -res.cy};
            break;
        case MM_HIENGLISH:
            s.windowExt = {MulDiv(10000, mm.cx, 254), MulDiv(10000, mm.cy, 254)};
            s.viewportExt = {res.cx, -res.cy};
            break;
        case MM_TWIPS:
            s.windowExt = {MulDiv(14400, mm.cx, 254), MulDiv(14400, mm.cy, 254)};
            s.viewportExt = {res.cx, -res.cy};
            break;
        case MM_ANISOTROPIC:
            break;
    }
    s.mapMode = mode;
    return previous;
}

int GetMapMode(HDC hdc) {
    DC_OR(0);
    return dc->state.mapMode;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT prev) {
    DC_OR(FALSE);
    if (prev) *prev = dc->state.windowOrg;
    dc->state.windowOrg = {x, y};
    return TRUE;
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out) {
    DC_OR(FALSE);
    if (!out) return FALSE;
    *out = dc->state.windowOrg;
    return TRUE;
}
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT prev) {
    DC_OR(FALSE);
    if (prev) *prev = dc->state.viewportOrg;
    dc->state.viewportOrg = {x, y};
    return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out) {
    DC_OR(FALSE);
    if (!out) return FALSE;
    *out = dc->state.viewportOrg;
    return TRUE;
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT prev) {
    DC_OR(FALSE);
    if (prev) *prev = dc->state.viewportOrg;
    dc->state.viewportOrg.x += dx;
    dc->state.viewportOrg.y += dy;
    return TRUE;
}
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT prev) {
    DC_OR(FALSE);
    if (prev) *prev = dc->state.windowOrg;
    dc->state.windowOrg.x += dx;
    dc->state.windowOrg.y += dy;
    return TRUE;
}
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE prev) {
    DC_OR(FALSE);
    if (prev) *prev = dc->state.windowExt;
    DcState& s = dc->state;
    if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return TRUE;
    if (!x || !y) return FALSE;
    s.windowExt = {x, y};
    if (s.mapMode == MM_ISOTROPIC) FixIsotropic(s);
    return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, LPSIZE out) {
    DC_OR(FALSE);
    if (!out) return FALSE;
    *out = dc->state.windowExt;
    return TRUE;
}
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE prev) {
    DC_OR(FALSE);
    if (prev) *prev = dc->state.viewportExt;
    DcState& s = dc->state;
    if (s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) return TRUE;
    if (!x || !y) return FALSE;
    s.viewportExt = {x, y};
    if (s.mapMode == MM_ISOTROPIC) FixIsotropic(s);
    return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, LPSIZE out) {
    DC_OR(FALSE);
    if (!out) return FALSE;
    *out = dc->state.viewportExt;
    return TRUE;
}
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count) {
    DC_OR(FALSE);
    if (count < 0 || (!pts && count)) return FALSE;
    LpToDp(*dc, pts, count);
    return TRUE;
}
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count) {
    DC_OR(FALSE);
    if (count < 0 || (!pts && count)) return FALSE;
    DpToLp(*dc, pts, count);
    return TRUE;
}
BOOL GetDCOrgEx(HDC hdc, LPPOINT out) {
    DC_OR(FALSE);
    if (!out) return FALSE;
    *out = dc->memory ? POINT{0, 0} : dc->origin;
    return TRUE;
}

// ---- Clipping -----------------------------------------------------------------

int SelectClipRgn(HDC hdc, HRGN rgn) {
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

// The clip calls answer with the type of the clip region itself (not cut to
// the surface), as GDI does.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    DC_OR(ERROR);
    if (mode < RGN_AND || mode > RGN_COPY) return ERROR;
    if (!rgn) {
        if (mode != RGN_COPY) return ERROR;
        dc->state.clip.reset();
        dc->InvalidateClip();
        return SIMPLEREGION;
    }
    RegionObject* r = FindRegion(rgn);
    if (!r) return ERROR;
    if (mode == RGN_COPY) {
        dc->state.clip = r->region;
    } else {
        // In place: the clip is both operand and result, keeping its storage.
        if (!dc->state.clip) dc->state.clip = DefaultClip(*dc);
        Region::CombineInto(*dc->state.clip, r->region, mode, &*dc->state.clip);
    }
    dc->InvalidateClip();
    return dc->state.clip->Type();
}

int GetClipBox(HDC hdc, LPRECT out) {
    DC_OR(ERROR);
    if (!out) return ERROR;
    // The box of the clip (with the visible area for surface DCs), cut to
    // the device; an empty cut keeps the raw corners, as GDI reports them.
    int type;
    RECT box;
    if (dc->state.clip || (!dc->memory && dc->visible)) {
        const Region& r = dc->memory ? *dc->state.clip : EffectiveClip(*dc);
        box = r.Box();
        type = r.Type();
    } else {
        box = DefaultClip(*dc).Box();
        type = box.left < box.right && box.top < box.bottom ? SIMPLEREGION : ERROR;
    }
    RECT device = DeviceRect(*dc);
    RECT cut{std::max(box.left, device.left), std::max(box.top, device.top),
             std::min(box.right, device.right), std::min(box.bottom, device.bottom)};
    if (cut.left >= cut.right || cut.top >= cut.bottom) type = NULLREGION;
    POINT pts[2] = {{cut.left, cut.top}, {cut.right, cut.bottom}};
    DpToLp(*dc, pts, 2);
    *out = {pts[0].x, pts[0].y, pts[1].x, pts[1].y};
    return type;
}

int GetClipRgn(HDC hdc, HRGN out) {
    DcObject* dc = FindDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return -1;
    }
    // Without a clip there is nothing to copy, whatever region was given.
    if (!dc->state.clip) return 0;
    RegionObject* r = FindRegion(out);
    if (!r) return -1;
    r->region = *dc->state.clip;
    return 1;
}

namespace {
int ClipRect(HDC hdc, int l, int t, int r, int b, int mode) {
    DC_OR(ERROR);
    POINT pts[2] = {{l, t}, {r, b}};
    LpToDp(*dc, pts, 2);
    Region rect = Region::FromRect(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
    if (!dc->state.clip && mode == RGN_AND) {
        // Without a clip the rectangle itself becomes the clip.
        dc->state.clip = rect;
        dc->InvalidateClip();
        return SIMPLEREGION;
    }
    if (!dc->state.clip) dc->state.clip = DefaultClip(*dc);
    Region::CombineInto(*dc->state.clip, rect, mode, &*dc->state.clip);
    dc->InvalidateClip();
    return dc->state.clip->Type();
}
}  // namespace

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    return ClipRect(hdc, l, t, r, b, RGN_AND);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    return ClipRect(hdc, l, t, r, b, RGN_DIFF);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DC_OR(ERROR);
    if (!dc->state.clip) return NULLREGION;
    const DcState& s = dc->state;
    dc->state.clip->Offset(MulDiv(dx, s.viewportExt.cx, s.windowExt.cx),
                           MulDiv(dy, s.viewportExt.cy, s.windowExt.cy));
    dc->InvalidateClip();
    return dc->state.clip->Type();
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DC_OR(FALSE);
    POINT p{x, y};
    LpToDp(*dc, &p, 1);
    return EffectiveClip(*dc).Contains(p.x, p.y);
}

}  // namespace win
