// Where windows are: positions, sizes, the client area inside the frame,
// visibility, z-order, window regions, coordinate mapping and hit-testing.
#include <algorithm>

#include "platform/user/nonclient.h"
#include "platform/user/window_impl.h"

namespace win::detail {

namespace {

ScrollBarHooks g_scrollHooks;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The rectangle inside the border and the client edge.
RECT InsideFrame(const Window* w, const RECT& rc) {
    int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    if (w->style & WS_BORDER) ++l, ++t, --r, --b;
    if (w->exStyle & WS_EX_CLIENTEDGE)
        l += kClientEdge, t += kClientEdge, r -= kClientEdge, b -= kClientEdge;
    return RECT{l, t, r, b};
}

// A scroll bar takes room only where there is room for it: a vertical bar
// when the inside is at least as wide as the bar, a horizontal bar when it is
// taller than the bar. Otherwise the bar is left out and the client area
// keeps the room.
bool ShowsVerticalBar(const Window* w, const RECT& inside) {
    return (w->style & WS_VSCROLL) && inside.right - inside.left >= kScrollBarSize;
}
bool ShowsHorizontalBar(const Window* w, const RECT& inside) {
    return (w->style & WS_HSCROLL) && inside.bottom - inside.top > kScrollBarSize;
}

// The client rectangle a window's styles leave (window rectangle in the
// coordinates the caller chose).
void DefaultClient(const Window* w, RECT* rc) {
    RECT inside = InsideFrame(w, *rc);
    int l = inside.left, t = inside.top, r = inside.right, b = inside.bottom;
    if (ShowsVerticalBar(w, inside)) r -= kScrollBarSize;
    if (ShowsHorizontalBar(w, inside)) b -= kScrollBarSize;
    if (r < l) r = l;
    if (b < t) b = t;
    *rc = RECT{l, t, r, b};
}

// Moves w within its sibling list according to `after`; true when the order changed.
bool Reorder(Window* w, HWND after) {
    if (w->parent) w->parent->childByIdValid = false;
    auto& list = w->parent ? w->parent->children : S().topLevels;
    auto it = std::find(list.begin(), list.end(), w);
    if (it == list.end()) return false;
    std::size_t oldIndex = static_cast<std::size_t>(it - list.begin());
    std::vector<Window*> order = list;
    order.erase(order.begin() + static_cast<std::ptrdiff_t>(oldIndex));
    bool top = !w->parent;
    std::size_t pos = 0;
    if (after == HWND_TOPMOST && top) w->exStyle |= WS_EX_TOPMOST;
    if (after == HWND_NOTOPMOST && top) w->exStyle &= ~WS_EX_TOPMOST;
    auto firstNonTopmost = [&]() {
        std::size_t i = 0;
        while (i < order.size() && (order[i]->exStyle & WS_EX_TOPMOST)) ++i;
        return i;
    };
    if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        pos = (top && !(w->exStyle & WS_EX_TOPMOST)) ? firstNonTopmost() : 0;
    } else if (after == HWND_BOTTOM) {
        pos = order.size();
    } else {
        Window* a = Lookup(after);
        if (!a || a == w) return false;
        auto ai = std::find(order.begin(), order.end(), a);
        if (ai == order.end()) return false;
        pos = static_cast<std::size_t>(ai - order.begin()) + 1;
        if (top) {  // topmost windows stay above the others
            std::size_t split = firstNonTopmost();
            if (w->exStyle & WS_EX_TOPMOST)
                pos = std::min(pos, split);
            else
                pos = std::max(pos, split);
        }
    }
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(pos), w);
    bool changed = order != list;
    list = std::move(order);
    return changed;
}

Window* ChildAt(Window* w, POINT screen) {
    POINT o = OriginOnScreen(w);
    POINT c{screen.x - o.x - w->client.left, screen.y - o.y - w->client.top};
    if (c.x < 0 || c.y < 0 || c.x >= w->client.right - w->client.left ||
        c.y >= w->client.bottom - w->client.top)
        return w;
    for (Window* k : w->children) {
        if (!(k->style & WS_VISIBLE) || (k->style & WS_DISABLED) ||
            (k->exStyle & WS_EX_TRANSPARENT))
            continue;
        POINT kp{c.x - k->rect.left, c.y - k->rect.top};
        if (PointInWindowShape(k, kp)) return ChildAt(k, screen);
    }
    return w;
}

}  // namespace

Window* TopOf(Window* w) {
    while (w->parent) w = w->parent;
    return w;
}

POINT OriginInTop(const Window* w) {
    POINT o{0, 0};
    for (; w->parent; w = w->parent) {
        o.x += w->rect.left + w->parent->client.left;
        o.y += w->rect.top + w->parent->client.top;
    }
    return o;
}

POINT OriginOnScreen(const Window* w) {
    POINT o = OriginInTop(w);
    const Window* t = w;
    while (t->parent) t = t->parent;
    return POINT{o.x + t->rect.left, o.y + t->rect.top};
}

bool IsReallyVisible(const Window* w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE)) return false;
    return true;
}

void CalcClient(Window* w, bool sendMessage) {
    RECT rc = w->rect;
    if (sendMessage) {
        WindowRef ref(w);
        SendTo(w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rc));
        if (w->dead) return;
        rc.left = std::clamp(rc.left, w->rect.left, w->rect.right);
        rc.right = std::clamp(rc.right, rc.left, w->rect.right);
        rc.top = std::clamp(rc.top, w->rect.top, w->rect.bottom);
        rc.bottom = std::clamp(rc.bottom, rc.top, w->rect.bottom);
    } else {
        DefaultClient(w, &rc);
    }
    w->client = RECT{rc.left - w->rect.left, rc.top - w->rect.top, rc.right - w->rect.left,
                     rc.bottom - w->rect.top};
}

LRESULT DefNcCalcSize(Window* w, RECT* rc) {
    if (rc) DefaultClient(w, rc);
    return 0;
}

bool ShowsScrollBar(const Window* w, bool vertical) {
    RECT inside = InsideFrame(w, RECT{0, 0, w->Width(), w->Height()});
    return vertical ? ShowsVerticalBar(w, inside) : ShowsHorizontalBar(w, inside);
}

bool PointInWindowShape(const Window* w, POINT p) {
    if (p.x < 0 || p.y < 0 || p.x >= w->Width() || p.y >= w->Height()) return false;
    return !w->region || PtInRegion(w->region, p.x, p.y);
}

Window* WindowAtScreenPoint(POINT screen) {
    for (Window* t : S().topLevels) {
        if (!(t->style & WS_VISIBLE) || (t->exStyle & WS_EX_TRANSPARENT)) continue;
        if (PointInWindowShape(t, POINT{screen.x - t->rect.left, screen.y - t->rect.top}))
            return ChildAt(t, screen);
    }
    return nullptr;
}

void NotifyTopLevel(Window* w, TopLevelChange change) {
    GetDisplayPort()->TopLevelChanged(w->handle, change);
}

LRESULT DefHitTest(Window* w, POINT screen) {
    POINT o = OriginOnScreen(w);
    POINT p{screen.x - o.x, screen.y - o.y};
    if (!PointInWindowShape(w, p)) return HTNOWHERE;
    if (p.x >= w->client.left && p.x < w->client.right && p.y >= w->client.top &&
        p.y < w->client.bottom)
        return HTCLIENT;
    if ((w->style & (WS_VSCROLL | WS_HSCROLL)) && g_scrollHooks.hitTest) {
        LRESULT hit = g_scrollHooks.hitTest(w->handle, p);
        if (hit != HTNOWHERE) return hit;
    }
    RECT v = GetVerticalScrollBarRect(w->handle);
    if (PtInRect(&v, p)) return HTVSCROLL;
    RECT h = GetHorizontalScrollBarRect(w->handle);
    if (PtInRect(&h, p)) return HTHSCROLL;
    return HTBORDER;
}

}  // namespace win::detail

namespace win {

using namespace detail;

void SetScrollBarHooks(const ScrollBarHooks& hooks) {
    g_scrollHooks = hooks;
}
const ScrollBarHooks& GetScrollBarHooks() {
    return g_scrollHooks;
}

RECT GetVerticalScrollBarRect(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w || !ShowsScrollBar(w, true)) return RECT{0, 0, 0, 0};
    return RECT{w->client.right, w->client.top, w->client.right + kScrollBarSize, w->client.bottom};
}

RECT GetHorizontalScrollBarRect(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w || !ShowsScrollBar(w, false)) return RECT{0, 0, 0, 0};
    return RECT{w->client.left, w->client.bottom, w->client.right,
                w->client.bottom + kScrollBarSize};
}

void RecalcNonClient(HWND hwnd) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Lookup(hwnd);
    if (!w) {
        Fail(ERROR_INVALID_WINDOW_HANDLE, "SetWindowPos: not a window");
        return FALSE;
    }
    bool special = after == HWND_TOP || after == HWND_BOTTOM || after == HWND_TOPMOST ||
                   after == HWND_NOTOPMOST;
    if (!(flags & SWP_NOZORDER) && !special && after != hwnd) {
        // The window to go behind must be a sibling; otherwise nothing changes.
        Window* a = Lookup(after);
        if (!a) {
            Fail(ERROR_INVALID_WINDOW_HANDLE,
                 "SetWindowPos: the insert-after window is not a window");
            return FALSE;
        }
        if (a->parent != w->parent) {
            Fail(ERROR_INVALID_PARAMETER, "SetWindowPos: the insert-after window is not a sibling");
            return FALSE;
        }
    }
    WindowRef ref(w);
    RECT old = w->rect;
    RECT nr = old;
    // Positions and sizes travel in WINDOWPOS as 16-bit values.
    if (!(flags & SWP_NOMOVE)) {
        int nx = std::clamp(x, kMinWindowPosition, kMaxWindowPosition);
        int ny = std::clamp(y, kMinWindowPosition, kMaxWindowPosition);
        nr = RECT{nx, ny, nx + w->Width(), ny + w->Height()};
    }
    if (!(flags & SWP_NOSIZE)) {
        int ncx = std::clamp(cx, 0, kMaxWindowPosition),
            ncy = std::clamp(cy, 0, kMaxWindowPosition);
        nr.right = nr.left + ncx;
        nr.bottom = nr.top + ncy;
    }
    bool top = !w->parent;
    if (top &&
        (nr.right - nr.left > kMaxFramebufferSide || nr.bottom - nr.top > kMaxFramebufferSide)) {
        Fail(ERROR_NOT_ENOUGH_MEMORY, "SetWindowPos: a top-level window larger than " +
                                          std::to_string(kMaxFramebufferSide) + " x " +
                                          std::to_string(kMaxFramebufferSide) + " is refused");
        return FALSE;
    }
    bool visible = (w->style & WS_VISIBLE) != 0;
    bool show = (flags & SWP_SHOWWINDOW) && !visible;
    bool hide = (flags & SWP_HIDEWINDOW) && visible;
    bool moved = !SameRect(old, nr);
    bool sized = (old.right - old.left) != (nr.right - nr.left) ||
                 (old.bottom - old.top) != (nr.bottom - nr.top);
    bool frame = (flags & SWP_FRAMECHANGED) != 0;
    bool redraw = !(flags & SWP_NOREDRAW);

    bool zchanged = false;
    if (!(flags & SWP_NOZORDER)) zchanged = Reorder(w, after);
    // Moving to the rectangle a window already has changes and paints nothing.
    if (!moved && !show && !hide && !frame && !zchanged) return TRUE;
    BumpGeometryEpoch();

    WINDOWPOS pos{hwnd, after, nr.left, nr.top, nr.right - nr.left, nr.bottom - nr.top, flags};
    if (moved || sized) {
        SendTo(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (w->dead) return FALSE;
    }
    // A child that only moves takes its picture along (unless asked not to).
    bool keepPicture = visible && IsReallyVisible(w) && w->parent && moved && !sized && !show &&
                       !hide && !frame && redraw && !(flags & SWP_NOCOPYBITS);
    HRGN movable = keepPicture ? MovablePicture(w) : nullptr;
    POINT before = OriginInTop(w);
    // The area the window leaves is repainted by what is under it.
    if (visible && IsReallyVisible(w) && (moved || hide) && redraw && w->parent && !keepPicture)
        InvalidateParentArea(w, old);

    w->rect = nr;
    if (show) w->style |= WS_VISIBLE;
    if (hide) {
        w->style &= ~WS_VISIBLE;
        ForgetHiddenWindow(w);
    }
    if (sized || frame) CalcClient(w, true);
    if (w->dead) {
        if (movable) DeleteObject(movable);
        return FALSE;
    }
    if (top && (sized || show)) EnsureFramebuffer(w);
    if (moved || sized || frame || show || hide) UpdateDcPlacements(w);

    if (top) {
        if (moved) NotifyTopLevel(w, TopLevelChange::kMoved);
        if (zchanged) NotifyTopLevel(w, TopLevelChange::kZOrder);
        if (show) NotifyTopLevel(w, TopLevelChange::kShown);
        if (hide) NotifyTopLevel(w, TopLevelChange::kHidden);
    }
    if (movable) {
        POINT after = OriginInTop(w);
        FinishChildMove(w, movable, POINT{after.x - before.x, after.y - before.y}, old);
        DeleteObject(movable);
        if (w->dead) return FALSE;
    } else if ((w->style & WS_VISIBLE) && (moved || show || frame) && redraw) {
        RedrawInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN, true);
    }

    if (moved || sized || show || hide) {
        bool repositioned = old.left != nr.left || old.top != nr.top;
        pos.flags = (flags & ~(SWP_NOMOVE | SWP_NOSIZE)) | (repositioned ? 0 : SWP_NOMOVE) |
                    (sized ? 0 : SWP_NOSIZE);
        SendTo(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, w, h,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = Lookup(hwnd);
    if (!w) return FALSE;
    WindowRef ref(w);
    BOOL was = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    if (cmd == SW_HIDE) {
        if (!was) return FALSE;
        SendTo(w, WM_SHOWWINDOW, FALSE, 0);
        if (w->dead) return was;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return was;
    }
    if (!was) {
        SendTo(w, WM_SHOWWINDOW, TRUE, 0);
        if (w->dead) return was;
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (!w->dead && !w->parent && cmd != SW_SHOWNA &&
        !(w->exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW)))
        Activate(w);
    return was;
}

BOOL GetWindowRect(HWND hwnd, LPRECT out) {
    Window* w = Lookup(hwnd);
    if (!w || !out) return FALSE;
    POINT o = OriginOnScreen(w);
    *out = RECT{o.x, o.y, o.x + w->Width(), o.y + w->Height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT out) {
    Window* w = Lookup(hwnd);
    if (!w || !out) return FALSE;
    *out = RECT{0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
    Window* w = Lookup(hwnd);
    if (!w) {
        Fail(ERROR_INVALID_WINDOW_HANDLE, "ClientToScreen: not a window");
        return FALSE;
    }
    if (!pt) return FALSE;
    POINT o = OriginOnScreen(w);
    pt->x += o.x + w->client.left;
    pt->y += o.y + w->client.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
    Window* w = Lookup(hwnd);
    if (!w) {
        Fail(ERROR_INVALID_WINDOW_HANDLE, "ScreenToClient: not a window");
        return FALSE;
    }
    if (!pt) return FALSE;
    POINT o = OriginOnScreen(w);
    pt->x -= o.x + w->client.left;
    pt->y -= o.y + w->client.top;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from) {
        if (!ClientToScreen(from, &a)) return 0;
    }
    if (to) {
        if (!ClientToScreen(to, &b)) return 0;
    }
    int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; pts && i < count; ++i) pts[i].x += dx, pts[i].y += dy;
    return MAKELPARAM(dx, dy);
}

HWND WindowFromPoint(POINT pt) {
    Window* w = WindowAtScreenPoint(pt);
    return w ? w->handle : nullptr;
}

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
    Window* w = Lookup(hwnd);
    if (!w) {
        if (rgn) DeleteObject(rgn);
        return 0;
    }
    if (rgn && GetObjectType(rgn) != OBJ_REGION) return 0;
    HRGN mine = nullptr;
    if (rgn) {
        mine = CreateRectRgn(0, 0, 0, 0);
        CombineRgn(mine, rgn, nullptr, RGN_COPY);
        DeleteObject(rgn);  // the window owns the region from now on
    }
    // The same shape again changes nothing and paints nothing: windows that
    // set their shape at every paint must not start another paint.
    bool same = (!mine && !w->region) || (mine && w->region && EqualRgn(mine, w->region));
    if (same) {
        if (mine) DeleteObject(mine);
        return 1;
    }
    WindowRef ref(w);
    BumpGeometryEpoch();
    bool visible = IsReallyVisible(w);
    if (visible && redraw && w->parent) InvalidateParentArea(w, w->rect);
    if (w->region) DeleteObject(w->region);
    w->region = mine;
    UpdateDcPlacements(w);
    if (!w->parent) NotifyTopLevel(w, TopLevelChange::kRegion);
    if (visible && redraw)
        RedrawInternal(w, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN, true);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN out) {
    Window* w = Lookup(hwnd);
    if (!w || !w->region || !out) return ERROR;
    return CombineRgn(out, w->region, nullptr, RGN_COPY);
}

bool CopyWindowRegion(HWND hwnd, HRGN out) {
    return GetWindowRgn(hwnd, out) != ERROR;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN:
            return GetDisplayPort()->ScreenSize().cx;
        case SM_CYSCREEN:
            return GetDisplayPort()->ScreenSize().cy;
        case SM_CXVSCROLL:
        case SM_CYHSCROLL:
            return kScrollBarSize;
        case SM_CXEDGE:
        case SM_CYEDGE:
            return kClientEdge;
        case SM_CXBORDER:
        case SM_CYBORDER:
            return 1;
        case SM_CXDOUBLECLK:
        case SM_CYDOUBLECLK:
            return 4;
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        default:
            return 0;
    }
}

UINT GetDoubleClickTime() {
    return 500;
}

std::vector<HWND> GetTopLevelWindows() {
    std::vector<HWND> out;
    for (Window* t : S().topLevels) out.push_back(t->handle);
    return out;
}

}  // namespace win
