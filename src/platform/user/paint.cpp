// Painting: update regions, RedrawWindow and its immediate paints, BeginPaint
// and EndPaint, window DCs over the top-level window's framebuffer clipped to
// the window's visible area, the default frame and background, and the
// damage reported to the display.
#include <algorithm>
#include <cstring>

#include "platform/user/nonclient.h"
#include "platform/user/picture_retention.h"
#include "platform/user/window_impl.h"

namespace win::detail {

namespace {

// DCs over the whole screen (GetDC(NULL)).
std::vector<HDC>& ScreenDcs() {
    static std::vector<HDC> dcs;
    return dcs;
}

// What the screen DCs draw into: one bitmap the size of the screen, made on
// first use and again when the screen's size changes (a bitmap still under a
// DC lives until that DC is released). What is drawn there is not shown; the
// DCs serve to measure and as the screen's extent.
HBITMAP ScreenBitmap() {
    static HBITMAP bitmap = nullptr;
    static SIZE size{0, 0};
    SIZE now = GetDisplayPort()->ScreenSize();
    now.cx = std::clamp<LONG>(now.cx, 1, kMaxFramebufferSide);
    now.cy = std::clamp<LONG>(now.cy, 1, kMaxFramebufferSide);
    if (!bitmap || now.cx != size.cx || now.cy != size.cy) {
        if (bitmap) DeleteObject(bitmap);
        bitmap = CreateCompatibleBitmap(nullptr, now.cx, now.cy);
        size = bitmap ? now : SIZE{0, 0};
    }
    return bitmap;
}

HRGN RectRgn(const RECT& r) {
    return CreateRectRgn(r.left, r.top, r.right, r.bottom);
}

bool RegionEmpty(HRGN rgn) {
    RECT box;
    return GetRgnBox(rgn, &box) == NULLREGION;
}

RECT RegionBox(HRGN rgn) {
    RECT box{0, 0, 0, 0};
    if (GetRgnBox(rgn, &box) == NULLREGION) box = RECT{0, 0, 0, 0};
    return box;
}

// Intersects `rgn` with region `shape` shifted by (dx, dy).
void AndShifted(HRGN rgn, HRGN shape, int dx, int dy) {
    HRGN tmp = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(tmp, shape, nullptr, RGN_COPY);
    OffsetRgn(tmp, dx, dy);
    CombineRgn(rgn, rgn, tmp, RGN_AND);
    DeleteObject(tmp);
}

void AndRect(HRGN rgn, const RECT& r) {
    HRGN tmp = RectRgn(r);
    CombineRgn(rgn, rgn, tmp, RGN_AND);
    DeleteObject(tmp);
}

bool ChildrenAffected(const Window* w, UINT flags) {
    if (flags & RDW_NOCHILDREN) return false;
    if ((w->style & WS_CLIPCHILDREN) && !(flags & RDW_ALLCHILDREN)) return false;
    return true;
}

HDC MakeDc(Window* w, bool clientOnly, HRGN extraClip, RECT* damage) {
    Window* top = TopOf(w);
    if (!top->framebuffer) return nullptr;
    HRGN vis = VisibleRegion(w, clientOnly);
    if (extraClip) CombineRgn(vis, vis, extraClip, RGN_AND);
    POINT o = OriginInTop(w);
    int ox = o.x + (clientOnly ? w->client.left : 0);
    int oy = o.y + (clientOnly ? w->client.top : 0);
    HDC hdc = CreateSurfaceDC(top->framebuffer, ox, oy, vis);
    NoteWindowDc(hdc, w);
    *damage = RegionBox(vis);
    DeleteObject(vis);
    return hdc;
}

void PlaceDc(Window* w, DcRecord& rec) {
    bool paint = rec.kind == DcKind::kPaint;
    bool clientOnly = rec.kind != DcKind::kWindow;
    HRGN vis = VisibleRegion(w, clientOnly);
    POINT o = OriginInTop(w);
    // A paint still covers only its own area, now wherever and in whatever
    // shape the window is.
    if (paint && rec.paintArea) AndShifted(vis, rec.paintArea, o.x, o.y);
    int ox = o.x + (clientOnly ? w->client.left : 0);
    int oy = o.y + (clientOnly ? w->client.top : 0);
    SetSurfaceDCPlacement(rec.hdc, ox, oy, vis);
    RECT box = RegionBox(vis);
    // What a paint drew before the change still has to reach the display.
    if (paint)
        UnionRect(&rec.damage, &rec.damage, &box);
    else
        rec.damage = box;
    DeleteObject(vis);
}

void ReleaseDcRecord(DcRecord& rec) {
    DeleteWindowDc(rec.hdc);
    if (rec.paintArea) DeleteObject(rec.paintArea);
    rec.paintArea = nullptr;
}

void FindPaintIn(Window* w, Window** found) {
    if (*found || !(w->style & WS_VISIBLE)) return;
    if (NeedsPaint(w) && w->paintDepth == 0) {
        *found = w;
        return;
    }
    for (Window* c : w->children) {
        FindPaintIn(c, found);
        if (*found) return;
    }
}

void DrawEdgeLines(HDC hdc, RECT r, int ltColor, int rbColor) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    HBRUSH lt = GetSysColorBrush(ltColor);
    HBRUSH rb = GetSysColorBrush(rbColor);
    RECT top{r.left, r.top, r.right - 1, r.top + 1};
    RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
    RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    RECT right{r.right - 1, r.top, r.right, r.bottom};
    FillRect(hdc, &top, lt);
    FillRect(hdc, &left, lt);
    FillRect(hdc, &bottom, rb);
    FillRect(hdc, &right, rb);
}

}  // namespace

bool PartlyHidden(const Window* w);

namespace {

// The update region covers the whole client area (inside the window's shape)
// that can be seen: an update region holds no more.
bool UpdateCoversClient(const Window* w) {
    if (!w->update) return false;
    HRGN rest = RectRgn(w->client);
    if (w->region) CombineRgn(rest, rest, w->region, RGN_AND);
    if (PartlyHidden(w)) {
        HRGN visible = VisibleRegion(w, false);
        POINT o = OriginInTop(w);
        OffsetRgn(visible, -o.x, -o.y);
        CombineRgn(rest, rest, visible, RGN_AND);
        DeleteObject(visible);
    }
    bool covered = CombineRgn(rest, rest, w->update, RGN_DIFF) == NULLREGION;
    DeleteObject(rest);
    return covered;
}

}  // namespace

void SendPaint(Window* w) {
    WindowRef ref(w);
    const bool retention = PictureRetentionEnabled();
    const bool wholeClient = retention && UpdateCoversClient(w);
    if (retention) PictureBeforePaint(w, wholeClient);
    ++w->paintDepth;
    bool outer = w->beganPaint;
    w->beganPaint = false;
    SendTo(w, WM_PAINT, 0, 0);
    bool began = w->beganPaint;
    w->beganPaint = outer;
    --w->paintDepth;
    if (!began && !w->dead) ValidateAfterPaint(w);
    if (retention) PictureAfterPaint(w, wholeClient && w->paintDepth == 0);
}

HRGN VisibleRegion(const Window* w, bool clientOnly) {
    if (!IsReallyVisible(w)) return CreateRectRgn(0, 0, 0, 0);
    POINT o = OriginInTop(w);
    RECT r = clientOnly ? RECT{o.x + w->client.left, o.y + w->client.top, o.x + w->client.right,
                               o.y + w->client.bottom}
                        : RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
    HRGN rgn = RectRgn(r);
    if (w->region) AndShifted(rgn, w->region, o.x, o.y);
    for (const Window* p = w->parent; p; p = p->parent) {
        POINT po = OriginInTop(p);
        AndRect(rgn, RECT{po.x + p->client.left, po.y + p->client.top, po.x + p->client.right,
                          po.y + p->client.bottom});
        if (p->region) AndShifted(rgn, p->region, po.x, po.y);
    }
    const Window* top = w;
    while (top->parent) top = top->parent;
    AndRect(rgn, RECT{0, 0, top->Width(), top->Height()});
    return rgn;
}

// Whether some ancestor's client area or shape hides part of the window.
bool PartlyHidden(const Window* w) {
    RECT r{0, 0, w->Width(), w->Height()};
    for (const Window* c = w; c->parent; c = c->parent) {
        const Window* p = c->parent;
        OffsetRect(&r, c->rect.left, c->rect.top);  // now in p's client coordinates
        const RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
        if (p->region || r.left < client.left || r.top < client.top || r.right > client.right ||
            r.bottom > client.bottom)
            return true;
        OffsetRect(&r, p->client.left, p->client.top);  // in p's window coordinates
    }
    return false;
}

void RedrawInternal(Window* w, HRGN windowRgn, UINT flags, bool frame) {
    if (!IsReallyVisible(w)) return;
    if (flags & RDW_FRAME) frame = true;
    // The part of the window concerned, window coordinates.
    RECT bounds = frame ? RECT{0, 0, w->Width(), w->Height()} : w->client;
    HRGN area = RectRgn(bounds);
    if (windowRgn) CombineRgn(area, area, windowRgn, RGN_AND);
    if (w->region) CombineRgn(area, area, w->region, RGN_AND);
    if ((flags & RDW_INVALIDATE) && PartlyHidden(w)) {
        // An update region holds only what can be seen of the window.
        HRGN visible = VisibleRegion(w, false);
        POINT o = OriginInTop(w);
        OffsetRgn(visible, -o.x, -o.y);
        CombineRgn(area, area, visible, RGN_AND);
        DeleteObject(visible);
    }
    bool empty = RegionEmpty(area);
    // Nothing of the window shows: a paint of it could change no pixel.
    if ((flags & RDW_INVALIDATE) && empty && !windowRgn) PictureOfNothing(w);
    if (flags & RDW_INVALIDATE) {
        if (!empty) {
            if (!w->update) {
                w->update = CreateRectRgn(0, 0, 0, 0);
                ++S().windowsWithUpdate;
            }
            CombineRgn(w->update, w->update, area, RGN_OR);
            if (flags & RDW_ERASE) w->updateErase = true;
            HRGN clientRgn = RectRgn(w->client);
            HRGN nc = CreateRectRgn(0, 0, 0, 0);
            if (CombineRgn(nc, area, clientRgn, RGN_DIFF) != NULLREGION) w->updateFrame = true;
            DeleteObject(nc);
            DeleteObject(clientRgn);
        }
    } else if (flags & RDW_VALIDATE) {
        if (w->update) {
            HRGN v = windowRgn ? area : RectRgn(RECT{0, 0, w->Width(), w->Height()});
            CombineRgn(w->update, w->update, v, RGN_DIFF);
            if (v != area) DeleteObject(v);
            if (RegionEmpty(w->update)) {
                DeleteObject(w->update);
                w->update = nullptr;
                --S().windowsWithUpdate;
                w->updateErase = false;
                w->updateFrame = false;
            }
        }
        if (flags & RDW_NOERASE) w->updateErase = false;
    }
    if (ChildrenAffected(w, flags) && !w->children.empty()) {
        // Children take the part of the area inside the client area.
        HRGN inClient = CreateRectRgn(0, 0, 0, 0);
        HRGN clientRgn = RectRgn(w->client);
        CombineRgn(inClient, area, clientRgn, RGN_AND);
        DeleteObject(clientRgn);
        if (!RegionEmpty(inClient)) {
            std::vector<Window*> kids = w->children;
            for (Window* c : kids) {
                if (!(c->style & WS_VISIBLE)) continue;
                int dx = w->client.left + c->rect.left, dy = w->client.top + c->rect.top;
                HRGN part = CreateRectRgn(0, 0, 0, 0);
                CombineRgn(part, inClient, nullptr, RGN_COPY);
                OffsetRgn(part, -dx, -dy);
                RECT cr{0, 0, c->Width(), c->Height()};
                AndRect(part, cr);
                if (!RegionEmpty(part)) RedrawInternal(c, part, flags & ~RDW_FRAME, true);
                DeleteObject(part);
            }
        }
        DeleteObject(inClient);
    }
    DeleteObject(area);
}

bool NeedsPaint(const Window* w) {
    return w->update != nullptr;
}

void UpdateNow(Window* w, UINT flags) {
    WindowRef ref(w);
    if (!IsReallyVisible(w)) return;
    if (NeedsPaint(w) && w->paintDepth == 0) {
        if (flags & RDW_UPDATENOW) {
            SendPaint(w);
        } else if ((flags & RDW_ERASENOW) && (w->updateErase || w->updateFrame)) {
            // Frame and background now; the paint itself comes later.
            if (w->updateFrame) {
                w->updateFrame = false;
                SendTo(w, WM_NCPAINT, 1, 0);
            }
            if (!w->dead && w->updateErase && w->update) {
                w->updateErase = false;
                HRGN clip = CreateRectRgn(0, 0, 0, 0);
                CombineRgn(clip, w->update, nullptr, RGN_COPY);
                POINT o = OriginInTop(w);
                OffsetRgn(clip, o.x, o.y);
                RECT damage;
                HDC hdc = MakeDc(w, true, clip, &damage);
                DeleteObject(clip);
                if (hdc) {
                    SendTo(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
                    DeleteWindowDc(hdc);
                    if (!w->dead) ReportDamage(w, damage);
                }
            }
        }
    }
    if (w->dead || !ChildrenAffected(w, flags)) return;
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids)
        if (Window* c = Lookup(k)) UpdateNow(c, flags);
}

Window* SearchWindowToPaint() {
    Window* found = nullptr;
    for (Window* t : S().topLevels) {
        FindPaintIn(t, &found);
        if (found) break;
    }
    return found;
}

void ValidateAfterPaint(Window* w) {
    if (w->update) {
        DeleteObject(w->update);
        w->update = nullptr;
        --S().windowsWithUpdate;
    }
    w->updateErase = false;
    w->updateFrame = false;
}

void UpdateDcPlacements(Window* w) {
    for (DcRecord& rec : w->dcs) PlaceDc(w, rec);
    for (Window* c : w->children) UpdateDcPlacements(c);
}

void DropDcs(Window* w) {
    for (DcRecord& rec : w->dcs) ReleaseDcRecord(rec);
    w->dcs.clear();
}

namespace {
void DropTreeDcs(Window* w) {
    DropDcs(w);
    for (Window* c : w->children) DropTreeDcs(c);
}
}  // namespace

bool EnsureFramebuffer(Window* top) {
    int w = std::max(1, top->Width()), h = std::max(1, top->Height());
    if (top->framebuffer && top->fbWidth >= w && top->fbHeight >= h) return true;
    int nw = std::max(w, top->fbWidth), nh = std::max(h, top->fbHeight);
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nw;
    bmi.bmiHeader.biHeight = -nh;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bm = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bm) return false;
    PixelView nv;
    if (!GetBitmapPixels(bm, &nv)) {
        DeleteObject(bm);
        return false;
    }
    COLORREF c = GetSysColor(COLOR_WINDOW);
    std::uint32_t fill = (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
                         (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    for (int y = 0; y < nv.height; ++y) std::fill(nv.row(y), nv.row(y) + nv.width, fill);
    if (top->framebuffer) {
        PixelView ov;
        if (GetBitmapPixels(top->framebuffer, &ov)) {
            int cw = std::min(ov.width, nv.width), ch = std::min(ov.height, nv.height);
            for (int y = 0; y < ch; ++y)
                std::memcpy(nv.row(y), ov.row(y), static_cast<std::size_t>(cw) * 4);
        }
        // DCs over the old framebuffer cannot follow it: they are released.
        DropTreeDcs(top);
        DeleteObject(top->framebuffer);
        BumpGeometryEpoch();
    }
    top->framebuffer = bm;
    top->fbWidth = nw;
    top->fbHeight = nh;
    return true;
}

void ReportDamage(Window* w, const RECT& topRect) {
    Window* top = TopOf(w);
    RECT r;
    RECT bounds{0, 0, top->Width(), top->Height()};
    if (!IntersectRect(&r, &topRect, &bounds)) return;
    GetDisplayPort()->Present(top->handle, r);
}

LRESULT DefNcPaint(Window* w) {
    bool edge = (w->exStyle & WS_EX_CLIENTEDGE) != 0;
    bool border = (w->style & WS_BORDER) != 0;
    bool bars = (w->style & (WS_VSCROLL | WS_HSCROLL)) != 0;
    if (!edge && !border && !bars) return 0;
    RECT damage;
    HDC hdc = MakeDc(w, false, nullptr, &damage);
    if (!hdc) return 0;
    RECT r{0, 0, w->Width(), w->Height()};
    if (border) {
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(hdc, &r, black);
        InflateRect(&r, -1, -1);
    }
    if (edge) {
        DrawEdgeLines(hdc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        InflateRect(&r, -1, -1);
        DrawEdgeLines(hdc, r, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    if (bars) {
        WindowRef ref(w);
        if (ShowsScrollBar(w, true) && ShowsScrollBar(w, false)) {
            RECT corner{w->client.right, w->client.bottom, w->client.right + kScrollBarSize,
                        w->client.bottom + kScrollBarSize};
            FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
        }
        if (GetScrollBarHooks().paint) GetScrollBarHooks().paint(w->handle, hdc);
        if (w->dead) {
            DeleteWindowDc(hdc);
            return 0;
        }
    }
    DeleteWindowDc(hdc);
    ReportDamage(w, damage);
    return 0;
}

LRESULT DefEraseBackground(Window* w, HDC hdc) {
    HBRUSH brush = w->cls->background;
    if (!brush) return 0;
    auto v = reinterpret_cast<std::uintptr_t>(brush);
    if (v <= 31) brush = GetSysColorBrush(static_cast<int>(v) - 1);  // COLOR_xxx + 1
    RECT rc{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    FillRect(hdc, &rc, brush);
    return 1;
}

void InvalidateParentArea(Window* w, const RECT& r) {
    Window* p = w->parent;
    if (!p) return;
    RECT inWindow = r;
    OffsetRect(&inWindow, p->client.left, p->client.top);
    HRGN rgn = RectRgn(inWindow);
    RedrawInternal(p, rgn, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN, false);
    DeleteObject(rgn);
}

HRGN MovablePicture(const Window* w) {
    HRGN rgn = VisibleRegion(w, false);
    if (!w->parent) return rgn;
    // Siblings are not clipped out of each other's paints: where one
    // overlaps, the picture is not the window's alone.
    for (const Window* s : w->parent->children) {
        if (s == w || !(s->style & WS_VISIBLE)) continue;
        POINT o = OriginInTop(s);
        HRGN r = RectRgn(RECT{o.x, o.y, o.x + s->Width(), o.y + s->Height()});
        CombineRgn(rgn, rgn, r, RGN_DIFF);
        DeleteObject(r);
    }
    return rgn;
}

void FinishChildMove(Window* w, HRGN movable, POINT delta, const RECT& oldRect) {
    Window* top = TopOf(w);
    HRGN kept = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(kept, movable, nullptr, RGN_COPY);
    OffsetRgn(kept, delta.x, delta.y);
    HRGN now = MovablePicture(w);
    CombineRgn(kept, kept, now, RGN_AND);
    DeleteObject(now);
    if (!RegionEmpty(kept) && top->framebuffer) {
        // The copy within one bitmap reads the pixels as they were before it.
        RECT box = RegionBox(kept);
        if (HDC dc = CreateSurfaceDC(top->framebuffer, 0, 0, kept)) {
            BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, dc,
                   box.left - delta.x, box.top - delta.y, SRCCOPY);
            DeleteDC(dc);
            ReportDamage(w, box);
        }
    }
    // What shows and did not come along is painted afresh; what does not
    // show waits until it does.
    POINT o = OriginInTop(w);
    HRGN rest = VisibleRegion(w, false);
    CombineRgn(rest, rest, kept, RGN_DIFF);
    OffsetRgn(rest, -o.x, -o.y);
    DeleteObject(kept);
    WindowRef ref(w);
    if (!RegionEmpty(rest))
        RedrawInternal(w, rest, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN, true);
    DeleteObject(rest);
    // The parent (and what else lies there) repaints the area left behind.
    Window* p = w->parent;
    if (w->dead || !p) return;
    // What the window now covers is its shape, not its rectangle.
    HRGN left = RectRgn(oldRect);
    HRGN cover = RectRgn(w->rect);
    if (w->region) AndShifted(cover, w->region, w->rect.left, w->rect.top);
    CombineRgn(left, left, cover, RGN_DIFF);
    DeleteObject(cover);
    OffsetRgn(left, p->client.left, p->client.top);
    if (!RegionEmpty(left))
        RedrawInternal(p, left, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN, false);
    DeleteObject(left);
}

}  // namespace win::detail

namespace win {

using namespace detail;

namespace {

// A client-coordinates rectangle or region as a window-coordinates region
// (null: the whole client area or window).
HRGN ToWindowRegion(Window* w, const RECT* rc, HRGN rgn) {
    if (rgn) {
        HRGN r = CreateRectRgn(0, 0, 0, 0);
        if (CombineRgn(r, rgn, nullptr, RGN_COPY) == ERROR) {
            DeleteObject(r);
            return nullptr;
        }
        OffsetRgn(r, w->client.left, w->client.top);
        return r;
    }
    if (rc) {
        RECT x = *rc;
        x.left = std::clamp<LONG>(x.left, -kMaxCoordinate, kMaxCoordinate);
        x.right = std::clamp<LONG>(x.right, -kMaxCoordinate, kMaxCoordinate);
        x.top = std::clamp<LONG>(x.top, -kMaxCoordinate, kMaxCoordinate);
        x.bottom = std::clamp<LONG>(x.bottom, -kMaxCoordinate, kMaxCoordinate);
        OffsetRect(&x, w->client.left, w->client.top);
        return CreateRectRgn(x.left, x.top, x.right, x.bottom);
    }
    return nullptr;
}

}  // namespace

BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags) {
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    if (rgn && GetObjectType(rgn) != OBJ_REGION) return FALSE;
    WindowRef ref(w);
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) {
        HRGN area = ToWindowRegion(w, rc, rgn);
        bool frame = (flags & RDW_FRAME) && !rc && !rgn;
        if (rc || rgn) {
            RedrawInternal(w, area, flags, (flags & RDW_FRAME) != 0);
        } else {
            RedrawInternal(w, nullptr, flags, frame);
        }
        if (area) DeleteObject(area);
    }
    if (!w->dead && (flags & (RDW_UPDATENOW | RDW_ERASENOW))) UpdateNow(w, flags);
    return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
    if (!hwnd) {  // every window
        for (HWND t : GetTopLevelWindows())
            RedrawWindow(t, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return TRUE;
    }
    return RedrawWindow(hwnd, rc, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
    return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND hwnd, const RECT* rc) {
    return RedrawWindow(hwnd, rc, nullptr, RDW_VALIDATE);
}

BOOL UpdateWindow(HWND hwnd) {
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL GetUpdateRect(HWND hwnd, LPRECT out, BOOL erase) {
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    RECT box{0, 0, 0, 0};
    if (w->update) {
        HRGN c = RectRgn(w->client);
        CombineRgn(c, c, w->update, RGN_AND);
        box = RegionBox(c);
        DeleteObject(c);
        if (!IsRectEmpty(&box)) OffsetRect(&box, -w->client.left, -w->client.top);
    }
    if (out) *out = box;
    if (erase && w->update && w->updateErase) UpdateNow(w, RDW_ERASENOW | RDW_NOCHILDREN);
    return IsRectEmpty(&box) ? FALSE : TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN out, BOOL erase) {
    Window* w = Lookup(hwnd);
    if (!w || !out) return ERROR;
    int type;
    if (!w->update) {
        type = SetRectRgn(out, 0, 0, 0, 0) ? NULLREGION : ERROR;
    } else {
        HRGN c = RectRgn(w->client);
        type = CombineRgn(out, c, w->update, RGN_AND);
        DeleteObject(c);
        OffsetRgn(out, -w->client.left, -w->client.top);
    }
    if (erase && w->update && w->updateErase) UpdateNow(w, RDW_ERASENOW | RDW_NOCHILDREN);
    return type;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = Lookup(hwnd);
    if (!w || !ps) return nullptr;
    WindowRef ref(w);
    std::memset(ps, 0, sizeof(*ps));
    w->beganPaint = true;
    if (w->updateFrame) {
        w->updateFrame = false;
        SendTo(w, WM_NCPAINT, 1, 0);
        if (w->dead) return nullptr;
    }
    // The paint covers the update region's part in the client area.
    HRGN paint = RectRgn(w->client);
    if (w->update)
        CombineRgn(paint, paint, w->update, RGN_AND);
    else
        SetRectRgn(paint, 0, 0, 0, 0);
    bool erase = w->updateErase;
    ValidateAfterPaint(w);
    RECT box = RegionBox(paint);
    HRGN area = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(area, paint, nullptr, RGN_COPY);
    POINT o = OriginInTop(w);
    OffsetRgn(paint, o.x, o.y);
    RECT damage;
    HDC hdc = MakeDc(w, true, paint, &damage);
    DeleteObject(paint);
    if (!hdc) {
        DeleteObject(area);
        return nullptr;
    }
    w->dcs.push_back(DcRecord{hdc, DcKind::kPaint, damage, area});
    if (!IsRectEmpty(&box)) OffsetRect(&box, -w->client.left, -w->client.top);
    ps->hdc = hdc;
    ps->rcPaint = box;
    ps->fErase = erase ? TRUE : FALSE;
    if (erase) {
        LRESULT erased = SendTo(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        ps->fErase = erased ? FALSE : TRUE;
    }
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    Window* w = Lookup(hwnd);
    if (!w || !ps) return FALSE;
    for (std::size_t i = 0; i < w->dcs.size(); ++i) {
        if (w->dcs[i].hdc == ps->hdc && w->dcs[i].kind == DcKind::kPaint) {
            RECT damage = w->dcs[i].damage;
            // A paint that drew nothing (the container's) changed no pixel.
            const bool touched = SurfaceDCTouched(ps->hdc);
            ReleaseDcRecord(w->dcs[i]);
            w->dcs.erase(w->dcs.begin() + static_cast<std::ptrdiff_t>(i));
            if (touched) ReportDamage(w, damage);
            return TRUE;
        }
    }
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    if (!hwnd) {
        HBITMAP screen = ScreenBitmap();
        HDC hdc = screen ? CreateSurfaceDC(screen, 0, 0, nullptr) : nullptr;
        if (hdc) ScreenDcs().push_back(hdc);
        return hdc;
    }
    Window* w = Lookup(hwnd);
    if (!w) return nullptr;
    RECT damage;
    HDC hdc = MakeDc(w, true, nullptr, &damage);
    if (hdc) w->dcs.push_back(DcRecord{hdc, DcKind::kClient, damage});
    return hdc;
}

HDC GetWindowDC(HWND hwnd) {
    if (!hwnd) return GetDC(nullptr);
    Window* w = Lookup(hwnd);
    if (!w) return nullptr;
    RECT damage;
    HDC hdc = MakeDc(w, false, nullptr, &damage);
    if (hdc) w->dcs.push_back(DcRecord{hdc, DcKind::kWindow, damage});
    return hdc;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (!hdc) return 0;
    if (!hwnd) {
        auto& list = ScreenDcs();
        auto it = std::find(list.begin(), list.end(), hdc);
        if (it == list.end()) return 0;
        list.erase(it);
        DeleteDC(hdc);
        return 1;
    }
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    for (std::size_t i = 0; i < w->dcs.size(); ++i) {
        if (w->dcs[i].hdc == hdc && w->dcs[i].kind != DcKind::kPaint) {
            RECT damage = w->dcs[i].damage;
            DeleteWindowDc(hdc);
            w->dcs.erase(w->dcs.begin() + static_cast<std::ptrdiff_t>(i));
            ReportDamage(w, damage);
            return 1;
        }
    }
    return 0;
}

bool GetWindowFramebuffer(HWND hwnd, PixelView* out) {
    Window* w = Lookup(hwnd);
    if (!w || w->parent || !w->framebuffer || !out) return false;
    PixelView v;
    if (!GetBitmapPixels(w->framebuffer, &v)) return false;
    v.width = std::min(v.width, w->Width());
    v.height = std::min(v.height, w->Height());
    *out = v;
    return true;
}

HBITMAP GetWindowFramebufferBitmap(HWND hwnd) {
    Window* w = Lookup(hwnd);
    return w && !w->parent ? w->framebuffer : nullptr;
}

namespace {

// The paints of UpdateAllWindows, apart so that a call that finds nothing to
// paint returns before any of their set-up.
[[gnu::noinline]] void PaintAllWindows() {
    for (int round = 0; round < 16; ++round) {
        std::vector<HWND> tops = GetTopLevelWindows();
        bool any = false;
        for (HWND t : tops) {
            Window* w = Lookup(t);
            if (!w) continue;
            Window* found = nullptr;
            FindPaintIn(w, &found);
            if (!found) continue;
            any = true;
            UpdateNow(w, RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        if (!any) break;
    }
}

}  // namespace

void UpdateAllWindows() {
    // Most calls change nothing: one walk that finds no window to paint ends
    // it before the list of top-level windows is copied.
    if (FindWindowToPaint()) PaintAllWindows();
}

}  // namespace win
