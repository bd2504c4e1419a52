// Window scroll bars: state, look and mouse tracking.
#include "platform/user/scrollbar.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "platform/user/nonclient.h"

namespace win {
namespace {

constexpr const char* kTrackerClass = "VelmoraScrollTracker";
constexpr UINT_PTR kRepeatTimer = 1;
// The thumb's length when the bar has room for it (no page size is kept).
constexpr int kThumbLength = 17;

struct Bar {
    int min = kScrollDefaultMin;
    int max = kScrollDefaultMax;
    int pos = 0;
};
struct Bars {
    Bar bar[2];  // SB_HORZ, SB_VERT
};

std::unordered_map<HWND, Bars>& AllBars() {
    static auto* bars = new std::unordered_map<HWND, Bars>();
    return *bars;
}

Bars* FindBars(HWND hwnd) {
    auto it = AllBars().find(hwnd);
    return it == AllBars().end() ? nullptr : &it->second;
}

Bars& BarsOf(HWND hwnd) {
    if (Bars* b = FindBars(hwnd)) return *b;
    for (auto it = AllBars().begin(); it != AllBars().end();) {
        it = IsWindow(it->first) ? std::next(it) : AllBars().erase(it);
    }
    return AllBars()[hwnd];
}

// The press being tracked (one at a time: there is one mouse).
struct Track {
    bool active = false;
    HWND target = nullptr;
    int bar = SB_VERT;
    ScrollBarPart part = ScrollBarPart::kNone;
    int thumbGrab = 0;  // pointer offset inside the thumb along the bar
    int trackPos = 0;
    bool held = true;  // the pointer is on the pressed part
    bool repeated = false;
};
Track g_track;
HWND g_tracker = nullptr;

bool Vertical(int bar) {
    return bar == SB_VERT;
}

DWORD StyleBit(int bar) {
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

bool HasBar(HWND hwnd, int bar) {
    return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & StyleBit(bar)) != 0;
}

RECT BarRect(HWND hwnd, int bar) {
    return bar == SB_VERT ? GetVerticalScrollBarRect(hwnd) : GetHorizontalScrollBarRect(hwnd);
}

// Rectangle along the bar from a to b (offsets from the bar's start).
RECT Span(const RECT& bar, bool vertical, int a, int b) {
    if (vertical) return RECT{bar.left, bar.top + a, bar.right, bar.top + b};
    return RECT{bar.left + a, bar.top, bar.left + b, bar.bottom};
}

int DisplayedPos(HWND hwnd, int bar, const Bar& b) {
    if (g_track.active && g_track.target == hwnd && g_track.bar == bar &&
        g_track.part == ScrollBarPart::kThumb) {
        return g_track.trackPos;
    }
    return b.pos;
}

struct Metrics {
    int length = 0;  // the bar's length
    int arrow = 0;   // each arrow button's length
    int thumb = 0;   // the thumb's length (0: none)
    int travel = 0;  // trough length minus the thumb
};

Metrics MetricsOf(const RECT& bar, bool vertical) {
    Metrics m;
    m.length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
    int thickness = vertical ? bar.right - bar.left : bar.bottom - bar.top;
    m.arrow = std::min(thickness, m.length / 2);
    int trough = m.length - 2 * m.arrow;
    m.thumb = trough >= kThumbLength ? kThumbLength : 0;
    m.travel = std::max(0, trough - m.thumb);
    return m;
}

bool Geometry(HWND hwnd, int bar, ScrollBarGeometry* g) {
    if ((bar != SB_HORZ && bar != SB_VERT) || !IsWindow(hwnd) || !HasBar(hwnd, bar)) return false;
    RECT r = BarRect(hwnd, bar);
    if (IsRectEmpty(&r)) return false;
    bool v = Vertical(bar);
    Metrics m = MetricsOf(r, v);
    const Bar& b = BarsOf(hwnd).bar[bar];
    g->bar = r;
    g->arrowUp = Span(r, v, 0, m.arrow);
    g->arrowDown = Span(r, v, m.length - m.arrow, m.length);
    if (m.thumb > 0 && b.max > b.min) {
        std::int64_t p = std::clamp(DisplayedPos(hwnd, bar, b), b.min, b.max);
        int at = m.arrow + static_cast<int>((static_cast<std::int64_t>(m.travel) * (p - b.min)) /
                                            (static_cast<std::int64_t>(b.max) - b.min));
        g->thumb = Span(r, v, at, at + m.thumb);
        g->pageUp = Span(r, v, m.arrow, at);
        g->pageDown = Span(r, v, at + m.thumb, m.length - m.arrow);
    } else {
        g->thumb = RECT{};
        g->pageUp = Span(r, v, m.arrow, m.length - m.arrow);
        g->pageDown = RECT{};
    }
    return true;
}

ScrollBarPart PartAt(const ScrollBarGeometry& g, POINT windowPoint) {
    if (PtInRect(&g.arrowUp, windowPoint)) return ScrollBarPart::kArrowUp;
    if (PtInRect(&g.arrowDown, windowPoint)) return ScrollBarPart::kArrowDown;
    if (PtInRect(&g.thumb, windowPoint)) return ScrollBarPart::kThumb;
    if (PtInRect(&g.pageUp, windowPoint)) return ScrollBarPart::kPageUp;
    if (PtInRect(&g.pageDown, windowPoint)) return ScrollBarPart::kPageDown;
    return ScrollBarPart::kNone;
}

// ---- Painting -------------------------------------------------------------------

void Fill(HDC dc, const RECT& rc, int colour) {
    FillRect(dc, &rc, GetSysColorBrush(colour));
}

void FillLine(HDC dc, int l, int t, int r, int b, int colour) {
    Fill(dc, RECT{l, t, r, b}, colour);
}

// A raised button face (arrow or thumb) or, pressed, a flat one.
void DrawButton(HDC dc, const RECT& rc, bool pressed) {
    if (IsRectEmpty(&rc)) return;
    Fill(dc, rc, COLOR_BTNFACE);
    int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    if (pressed) {
        FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    }
    FillLine(dc, l, t, r - 1, t + 1, COLOR_3DLIGHT);
    FillLine(dc, l, t, l + 1, b - 1, COLOR_3DLIGHT);
    FillLine(dc, l, b - 1, r, b, COLOR_3DDKSHADOW);
    FillLine(dc, r - 1, t, r, b, COLOR_3DDKSHADOW);
    FillLine(dc, l + 1, t + 1, r - 2, t + 2, COLOR_BTNHIGHLIGHT);
    FillLine(dc, l + 1, t + 1, l + 2, b - 2, COLOR_BTNHIGHLIGHT);
    FillLine(dc, l + 1, b - 2, r - 1, b - 1, COLOR_BTNSHADOW);
    FillLine(dc, r - 2, t + 1, r - 1, b - 1, COLOR_BTNSHADOW);
}

// The arrow glyph: a solid triangle of four rows pointing `dir` (0 up,
// 1 down, 2 left, 3 right), centred.
void DrawArrowGlyph(HDC dc, const RECT& rc, int dir, bool pressed, bool enabled) {
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int rows = std::max(1, std::min(w, h) / 4);
    int cx = rc.left + w / 2 + (pressed ? 1 : 0);
    int cy = rc.top + h / 2 + (pressed ? 1 : 0);
    int colour = enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    for (int i = 0; i < rows; ++i) {
        int half = i;  // row i is 2i+1 pixels long
        int offset = i - rows / 2;
        switch (dir) {
            case 0:
                FillLine(dc, cx - half, cy + offset - 1, cx + half + 1, cy + offset, colour);
                break;
            case 1:
                FillLine(dc, cx - half, cy - offset, cx + half + 1, cy - offset + 1, colour);
                break;
            case 2:
                FillLine(dc, cx + offset - 1, cy - half, cx + offset, cy + half + 1, colour);
                break;
            default:
                FillLine(dc, cx - offset, cy - half, cx - offset + 1, cy + half + 1, colour);
                break;
        }
    }
}

// The trough: the classic dither of highlight and face, or the scroll-bar
// colour when the highlight equals the window colour.
void DrawTrough(HDC dc, const RECT& rc, bool pressed) {
    if (IsRectEmpty(&rc)) return;
    if (pressed) {
        Fill(dc, rc, COLOR_3DDKSHADOW);
        return;
    }
    constexpr int kColorScrollbar = 0;
    if (GetSysColor(COLOR_BTNHIGHLIGHT) == GetSysColor(COLOR_WINDOW)) {
        Fill(dc, rc, kColorScrollbar);
        return;
    }
    Fill(dc, rc, COLOR_BTNFACE);
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = rc.top; y < rc.bottom; ++y) {
        for (int x = rc.left + ((rc.left + y) & 1); x < rc.right; x += 2)
            SetPixelV(dc, x, y, light);
    }
}

void PaintBar(HWND hwnd, HDC dc, int bar) {
    ScrollBarGeometry g;
    if (!Geometry(hwnd, bar, &g)) return;
    const Bar& b = BarsOf(hwnd).bar[bar];
    bool enabled = b.max > b.min && IsWindowEnabled(hwnd);
    bool tracking = g_track.active && g_track.target == hwnd && g_track.bar == bar;
    auto pressed = [&](ScrollBarPart p) { return tracking && g_track.part == p && g_track.held; };
    bool v = Vertical(bar);
    DrawTrough(dc, g.pageUp, pressed(ScrollBarPart::kPageUp));
    DrawTrough(dc, g.pageDown, pressed(ScrollBarPart::kPageDown));
    DrawButton(dc, g.arrowUp, pressed(ScrollBarPart::kArrowUp));
    DrawArrowGlyph(dc, g.arrowUp, v ? 0 : 2, pressed(ScrollBarPart::kArrowUp), enabled);
    DrawButton(dc, g.arrowDown, pressed(ScrollBarPart::kArrowDown));
    DrawArrowGlyph(dc, g.arrowDown, v ? 1 : 3, pressed(ScrollBarPart::kArrowDown), enabled);
    if (enabled) DrawButton(dc, g.thumb, false);
}

void PaintBars(HWND hwnd, HDC windowDC) {
    if (!windowDC || !IsWindow(hwnd)) return;
    PaintBar(hwnd, windowDC, SB_VERT);
    PaintBar(hwnd, windowDC, SB_HORZ);
    if (HasBar(hwnd, SB_VERT) && HasBar(hwnd, SB_HORZ)) {
        // The square where the two bars meet.
        RECT v = GetVerticalScrollBarRect(hwnd), h = GetHorizontalScrollBarRect(hwnd);
        Fill(windowDC, RECT{v.left, h.top, v.right, h.bottom}, COLOR_BTNFACE);
    }
}

void RepaintBars(HWND hwnd) {
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    PaintBars(hwnd, dc);
    ReleaseDC(hwnd, dc);
}

// ---- Mouse ---------------------------------------------------------------------

void Send(HWND hwnd, int bar, int code, int pos) {
    SendMessageA(hwnd, Vertical(bar) ? WM_VSCROLL : WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<int>(pos & 0xFFFF)), 0);
}

int LineOrPageCode(ScrollBarPart part) {
    switch (part) {
        case ScrollBarPart::kArrowUp:
            return SB_LINEUP;
        case ScrollBarPart::kArrowDown:
            return SB_LINEDOWN;
        case ScrollBarPart::kPageUp:
            return SB_PAGEUP;
        case ScrollBarPart::kPageDown:
            return SB_PAGEDOWN;
        default:
            return -1;
    }
}

POINT ToWindow(HWND hwnd, POINT screen) {
    RECT wr{};
    GetWindowRect(hwnd, &wr);
    return POINT{screen.x - wr.left, screen.y - wr.top};
}

// The value for a thumb whose start would be at `offset` along the bar.
int ValueAt(const Metrics& m, const Bar& b, int offset) {
    if (m.travel <= 0) return b.min;
    int along = std::clamp(offset - m.arrow, 0, m.travel);
    std::int64_t range = static_cast<std::int64_t>(b.max) - b.min;
    return b.min + static_cast<int>((along * range + m.travel / 2) / m.travel);
}

void EndTracking(bool notify) {
    if (!g_track.active) return;
    Track t = g_track;
    g_track.active = false;
    if (HWND tracker = g_tracker) {
        // The tracker lives for one press only.
        g_tracker = nullptr;
        KillTimer(tracker, kRepeatTimer);
        if (GetCapture() == tracker) ReleaseCapture();
        DestroyWindow(tracker);
    }
    if (!IsWindow(t.target)) return;
    if (notify) {
        if (t.part == ScrollBarPart::kThumb) Send(t.target, t.bar, SB_THUMBPOSITION, t.trackPos);
        if (IsWindow(t.target)) Send(t.target, t.bar, SB_ENDSCROLL, 0);
    }
    if (IsWindow(t.target)) RepaintBars(t.target);
}

void PointerAt(POINT screen) {
    if (!g_track.active) return;
    HWND hwnd = g_track.target;
    if (!IsWindow(hwnd)) {
        EndTracking(false);
        return;
    }
    ScrollBarGeometry g;
    if (!Geometry(hwnd, g_track.bar, &g)) {
        EndTracking(true);
        return;
    }
    POINT p = ToWindow(hwnd, screen);
    if (g_track.part == ScrollBarPart::kThumb) {
        bool v = Vertical(g_track.bar);
        Metrics m = MetricsOf(g.bar, v);
        int offset = (v ? p.y - g.bar.top : p.x - g.bar.left) - g_track.thumbGrab;
        int value = ValueAt(m, BarsOf(hwnd).bar[g_track.bar], offset);
        if (value != g_track.trackPos) {
            g_track.trackPos = value;
            RepaintBars(hwnd);
            Send(hwnd, g_track.bar, SB_THUMBTRACK, value);
        }
        return;
    }
    bool held = PartAt(g, p) == g_track.part;
    if (held != g_track.held) {
        g_track.held = held;
        RepaintBars(hwnd);
    }
}

void Repeat() {
    if (!g_track.active || g_track.part == ScrollBarPart::kThumb) return;
    if (!g_track.repeated && g_tracker) {
        g_track.repeated = true;
        SetTimer(g_tracker, kRepeatTimer, kScrollRepeatInterval, nullptr);
    }
    POINT screen{};
    GetCursorPos(&screen);
    PointerAt(screen);
    if (!g_track.active || !g_track.held) return;
    ScrollBarGeometry g;
    if (!Geometry(g_track.target, g_track.bar, &g)) return;
    // A page repeat stops when the thumb reaches the pointer.
    if (PartAt(g, ToWindow(g_track.target, screen)) != g_track.part) return;
    Send(g_track.target, g_track.bar, LineOrPageCode(g_track.part), 0);
    if (IsWindow(g_track.target)) RepaintBars(g_track.target);
}

LRESULT TrackerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_MOUSEMOVE: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &p);
            PointerAt(p);
            return 0;
        }
        case WM_LBUTTONUP: {
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &p);
            PointerAt(p);
            EndTracking(true);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kRepeatTimer) Repeat();
            return 0;
        case WM_CAPTURECHANGED:
            if (g_track.active && reinterpret_cast<HWND>(lParam) != hwnd) EndTracking(true);
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

HWND Tracker() {
    if (g_tracker && IsWindow(g_tracker)) return g_tracker;
    // A hidden popup at the screen's origin: its client coordinates are
    // screen coordinates, and with the capture it sees the whole drag.
    g_tracker = CreateWindowExA(WS_EX_TOOLWINDOW, kTrackerClass, nullptr, WS_POPUP, 0, 0, 1, 1,
                                nullptr, nullptr, nullptr, nullptr);
    return g_tracker;
}

void ButtonDown(HWND hwnd, LRESULT hit, POINT screen) {
    int bar = hit == HTVSCROLL ? SB_VERT : hit == HTHSCROLL ? SB_HORZ : -1;
    if (bar < 0) return;
    EndTracking(true);
    ScrollBarGeometry g;
    if (!Geometry(hwnd, bar, &g)) return;
    const Bar& b = BarsOf(hwnd).bar[bar];
    if (b.max <= b.min || !IsWindowEnabled(hwnd)) return;
    POINT p = ToWindow(hwnd, screen);
    ScrollBarPart part = PartAt(g, p);
    if (part == ScrollBarPart::kNone) return;
    HWND tracker = Tracker();
    if (!tracker) return;
    g_track = Track{};
    g_track.active = true;
    g_track.target = hwnd;
    g_track.bar = bar;
    g_track.part = part;
    g_track.trackPos = b.pos;
    bool v = Vertical(bar);
    g_track.thumbGrab = v ? p.y - g.thumb.top : p.x - g.thumb.left;
    SetCapture(tracker);
    RepaintBars(hwnd);
    if (part != ScrollBarPart::kThumb) {
        Send(hwnd, bar, LineOrPageCode(part), 0);
        if (g_track.active) SetTimer(tracker, kRepeatTimer, kScrollRepeatDelay, nullptr);
        if (IsWindow(hwnd)) RepaintBars(hwnd);
    }
}

LRESULT HitTest(HWND hwnd, POINT windowPoint) {
    for (int bar : {SB_VERT, SB_HORZ}) {
        if (!HasBar(hwnd, bar)) continue;
        RECT r = BarRect(hwnd, bar);
        if (PtInRect(&r, windowPoint)) return bar == SB_VERT ? HTVSCROLL : HTHSCROLL;
    }
    return HTNOWHERE;
}

bool ValidBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT;
}

}  // namespace

bool GetScrollBarGeometry(HWND hwnd, int bar, ScrollBarGeometry* out) {
    return out && Geometry(hwnd, bar, out);
}

void RegisterScrollBars() {
    WNDCLASSA existing{};
    if (!GetClassInfoA(nullptr, kTrackerClass, &existing)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = TrackerProc;
        wc.lpszClassName = kTrackerClass;
        RegisterClassA(&wc);
    }
    ScrollBarHooks hooks;
    hooks.paint = PaintBars;
    hooks.hitTest = HitTest;
    hooks.buttonDown = ButtonDown;
    SetScrollBarHooks(hooks);
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH)) {
        SetLastError(IsWindow(hwnd) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : StyleBit(bar);
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    DWORD wanted = show ? (style | bits) : (style & ~bits);
    if (wanted != style) {
        BarsOf(hwnd);
        if (g_track.active && g_track.target == hwnd && !show) EndTracking(true);
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(wanted));
        RecalcNonClient(hwnd);
    }
    return TRUE;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    if (!IsWindow(hwnd) || !ValidBar(bar) || min > max ||
        static_cast<std::int64_t>(max) - min > INT32_MAX) {
        SetLastError(IsWindow(hwnd) ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Bar& b = BarsOf(hwnd).bar[bar];
    b.min = min;
    b.max = max;
    b.pos = std::clamp(b.pos, min, max);
    // An empty range hides a window scroll bar; a real one shows it.
    bool show = max > min;
    if (show != HasBar(hwnd, bar)) {
        ShowScrollBar(hwnd, bar, show);
    } else if (redraw) {
        RepaintBars(hwnd);
    }
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    if (!IsWindow(hwnd) || !ValidBar(bar) || !min || !max) return FALSE;
    // A window that never had a scroll bar has no range to tell.
    DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    if (!FindBars(hwnd) && !(style & (WS_HSCROLL | WS_VSCROLL))) {
        *min = *max = 0;
        return TRUE;
    }
    const Bar& b = BarsOf(hwnd).bar[bar];
    *min = b.min;
    *max = b.max;
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    if (!IsWindow(hwnd) || !ValidBar(bar)) return 0;
    Bar& b = BarsOf(hwnd).bar[bar];
    int previous = b.pos;
    b.pos = std::clamp(pos, b.min, b.max);
    if (redraw && HasBar(hwnd, bar)) RepaintBars(hwnd);
    return previous;
}

int GetScrollPos(HWND hwnd, int bar) {
    if (!IsWindow(hwnd) || !ValidBar(bar)) return 0;
    return BarsOf(hwnd).bar[bar].pos;
}

}  // namespace win
