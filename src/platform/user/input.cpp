// Input: device events from the display turned into window messages
// (hit-testing, capture, double-clicks), mouse capture, keyboard focus, Tab
// between WS_TABSTOP windows, key state and character translation.
#include <algorithm>
#include <cstdlib>

#include "platform/user/window_impl.h"

namespace win::detail {

LRESULT DefHitTest(Window* w, POINT screen);

namespace {

bool IsDescendantOrSelf(const Window* w, const Window* of) {
    for (; w; w = w->parent)
        if (w == of) return true;
    return false;
}

WPARAM KeyFlags() {
    const State& s = S();
    WPARAM f = 0;
    if (s.keyDown[0x01]) f |= MK_LBUTTON;
    if (s.keyDown[0x02]) f |= MK_RBUTTON;
    if (s.keyDown[VK_SHIFT]) f |= MK_SHIFT;
    if (s.keyDown[VK_CONTROL]) f |= MK_CONTROL;
    return f;
}

// The window a mouse event at `screen` goes to and its hit-test code.
Window* MouseTarget(POINT screen, LRESULT* hit) {
    State& s = S();
    if (Window* c = Lookup(s.capture)) {
        *hit = HTCLIENT;
        return c;
    }
    Window* w = WindowAtScreenPoint(screen);
    // Windows that answer HTTRANSPARENT let the event through to their parent.
    for (int guard = 0; w && guard < 64; ++guard) {
        LRESULT h = SendTo(w, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (!Lookup(w->handle)) return nullptr;
        if (h != HTTRANSPARENT) {
            *hit = h;
            return w;
        }
        w = w->parent;
    }
    return nullptr;
}

LPARAM ClientPoint(Window* w, POINT screen) {
    POINT o = OriginOnScreen(w);
    return MAKELPARAM(screen.x - o.x - w->client.left, screen.y - o.y - w->client.top);
}

void CollectTabStops(Window* w, std::vector<Window*>* out) {
    if (!(w->style & WS_VISIBLE) || (w->style & WS_DISABLED)) return;
    if (w->parent && (w->style & WS_TABSTOP)) out->push_back(w);
    for (Window* c : w->children) CollectTabStops(c, out);
}

// Moves the focus to the next (or previous) tab stop of the focus window's
// top-level window; false when there is none to move to.
bool TabNavigate(Window* from, bool backwards) {
    Window* top = from ? TopOf(from) : Lookup(S().active);
    if (!top) return false;
    std::vector<Window*> stops;
    CollectTabStops(top, &stops);
    if (stops.empty()) return false;
    auto it = std::find(stops.begin(), stops.end(), from);
    Window* next;
    if (it == stops.end()) {
        next = backwards ? stops.back() : stops.front();
    } else {
        std::size_t i = static_cast<std::size_t>(it - stops.begin());
        std::size_t n = stops.size();
        next = stops[backwards ? (i + n - 1) % n : (i + 1) % n];
    }
    SetFocus(next->handle);
    return true;
}

char CharForKey(int vk) {
    const State& s = S();
    bool shift = s.keyDown[VK_SHIFT] != 0;
    bool ctrl = s.keyDown[VK_CONTROL] != 0;
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return static_cast<char>(vk - 'A' + 1);
        return static_cast<char>(shift ? vk : vk - 'A' + 'a');
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') {
        static const char kShifted[] = ")!@#$%^&*(";
        return shift ? kShifted[vk - '0'] : static_cast<char>(vk);
    }
    switch (vk) {
        case VK_SPACE:
            return ' ';
        case VK_RETURN:
            return '\r';
        case VK_BACK:
            return '\b';
        case VK_TAB:
            return '\t';
        case VK_ESCAPE:
            return 27;
        default:
            return 0;
    }
}

}  // namespace

bool PreprocessInput(MSG& msg) {
    State& s = S();
    Window* w = Lookup(msg.hwnd);
    if (!w) return false;
    bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                msg.message == WM_LBUTTONDBLCLK || msg.message == WM_RBUTTONDBLCLK ||
                msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCRBUTTONDOWN;
    if (down && !s.capture) {
        // A click moves the focus to the window clicked, unless it declines.
        Window* top = TopOf(w);
        LRESULT hit = msg.message >= WM_MOUSEMOVE ? HTCLIENT : static_cast<LRESULT>(msg.wParam);
        LRESULT ma = SendTo(w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                            MAKELPARAM(static_cast<int>(hit), static_cast<int>(msg.message)));
        if (!Lookup(msg.hwnd)) return false;
        if (ma != MA_NOACTIVATE && ma != MA_NOACTIVATEANDEAT) {
            if (!(top->exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW))) {
                ChangeActive(top, WA_CLICKACTIVE);
                if (!Lookup(msg.hwnd)) return false;
            }
            if (s.focus != msg.hwnd && !(w->style & WS_DISABLED)) SetFocus(msg.hwnd);
        }
        if (ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT) return false;
        return Lookup(msg.hwnd) != nullptr;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == static_cast<WPARAM>(VK_TAB)) {
        LRESULT code = SendTo(w, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
        if (!Lookup(msg.hwnd)) return false;
        if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) && TabNavigate(w, s.keyDown[VK_SHIFT] != 0))
            return false;
    }
    return true;
}

namespace {

bool TakesActivation(const Window* top) {
    return !(top->exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
}

// The window that becomes active when `leaving` (active) goes: its owner if
// that can take it, otherwise the first other visible, enabled top-level
// window in z-order.
Window* NextActive(const Window* leaving) {
    auto usable = [leaving](Window* t) {
        return t && t != leaving && !t->dead && !t->destroying && (t->style & WS_VISIBLE) &&
               !(t->style & WS_DISABLED) && TakesActivation(t);
    };
    if (Window* owner = Lookup(leaving->owner); usable(owner)) return owner;
    for (Window* t : S().topLevels)
        if (usable(t)) return t;
    return nullptr;
}

}  // namespace

void ChangeActive(Window* top, WPARAM how) {
    State& s = S();
    if (s.active == top->handle) return;
    WindowRef ref(top);
    HWND prev = Lookup(s.active) ? s.active : nullptr;
    s.active = top->handle;
    if (Window* p = Lookup(prev))
        SendTo(p, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(top->handle));
    if (!top->dead && s.active == top->handle)
        SendTo(top, WM_ACTIVATE, how, reinterpret_cast<LPARAM>(prev));
}

void Activate(Window* top) {
    State& s = S();
    WindowRef ref(top);
    ChangeActive(top, WA_ACTIVE);
    if (top->dead || s.active != top->handle) return;
    // The window's own default on activation: the focus comes in, unless one
    // of its windows has it already.
    Window* f = Lookup(s.focus);
    if (!f || TopOf(f) != top) SetFocus(top->handle);
}

void ForgetHiddenWindow(Window* w) {
    State& s = S();
    WindowRef ref(w);
    // Activation passes on first; the window it goes to takes the focus.
    if (!w->parent && s.active == w->handle) {
        if (Window* next = NextActive(w)) {
            Activate(next);
        } else {
            s.active = nullptr;
        }
    }
    if (Window* f = Lookup(s.focus); f && !w->dead && IsDescendantOrSelf(f, w)) {
        Window* heir = w->parent;
        while (heir && heir->destroying) heir = heir->parent;
        SetFocus(heir ? heir->handle : nullptr);
    }
}

void ForgetInputWindow(Window* w, bool silent) {
    State& s = S();
    if (Window* c = Lookup(s.capture); c && IsDescendantOrSelf(c, w)) {
        if (silent)
            s.capture = nullptr;
        else
            ReleaseCapture();
    }
    if (Window* f = Lookup(s.focus); f && IsDescendantOrSelf(f, w)) {
        Window* heir = w->parent;
        while (heir && heir->destroying) heir = heir->parent;
        if (silent)
            s.focus = nullptr;
        else
            SetFocus(heir ? heir->handle : nullptr);
    }
    if (s.focus == w->handle) s.focus = nullptr;
    if (s.capture == w->handle) s.capture = nullptr;
    if (s.active == w->handle) {
        s.active = nullptr;
        if (!silent && !w->parent)
            if (Window* next = NextActive(w)) Activate(next);
    }
    if (s.lastClick.hwnd == w->handle) s.lastClick = ClickRecord{};
}

}  // namespace win::detail

namespace win {

using namespace detail;

POINT GetCursorPosition() {
    return S().cursor;
}

BOOL GetCursorPos(LPPOINT out) {
    if (!out) return FALSE;
    *out = S().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    S().cursor = POINT{x, y};
    return TRUE;
}

void DeliverMouseMove(POINT screen, DWORD time) {
    State& s = S();
    s.cursor = screen;
    LRESULT hit = HTNOWHERE;
    Window* w = MouseTarget(screen, &hit);
    if (!w || hit == HTNOWHERE || hit == HTERROR) return;
    if (hit == HTCLIENT)
        PostInput(MSG{w->handle, WM_MOUSEMOVE, KeyFlags(), ClientPoint(w, screen), time, screen});
    else
        PostInput(MSG{w->handle, WM_NCMOUSEMOVE, static_cast<WPARAM>(hit),
                      MAKELPARAM(screen.x, screen.y), time, screen});
}

void DeliverMouseButton(MouseButton button, bool down, POINT screen, DWORD time) {
    State& s = S();
    s.cursor = screen;
    int vk = button == MouseButton::kLeft ? 0x01 : 0x02;
    s.keyDown[vk] = down ? 1 : 0;
    LRESULT hit = HTNOWHERE;
    Window* w = MouseTarget(screen, &hit);
    if (!w || hit == HTNOWHERE || hit == HTERROR) return;
    if ((w->style & WS_DISABLED) && !s.capture) return;  // disabled windows take no clicks
    bool client = hit == HTCLIENT;
    UINT base = button == MouseButton::kLeft ? (client ? WM_LBUTTONDOWN : WM_NCLBUTTONDOWN)
                                             : (client ? WM_RBUTTONDOWN : WM_NCRBUTTONDOWN);
    UINT message = down ? base : base + 1;  // ...UP follows ...DOWN
    if (down) {
        ClickRecord& last = s.lastClick;
        int halfX = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        int halfY = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        bool dbl = last.message == base && last.hwnd == w->handle &&
                   time - last.time < GetDoubleClickTime() &&
                   std::abs(screen.x - last.pt.x) < halfX && std::abs(screen.y - last.pt.y) < halfY;
        if (dbl && (!client || (w->cls->style & CS_DBLCLKS))) {
            message = base + 2;  // ...DBLCLK
            last = ClickRecord{};
        } else {
            last = ClickRecord{base, w->handle, time, screen};
        }
    }
    if (client)
        PostInput(MSG{w->handle, message, KeyFlags(), ClientPoint(w, screen), time, screen});
    else
        PostInput(MSG{w->handle, message, static_cast<WPARAM>(hit), MAKELPARAM(screen.x, screen.y),
                      time, screen});
}

void DeliverMouseWheel(int delta, POINT screen, DWORD time) {
    State& s = S();
    s.cursor = screen;
    HWND target = s.focus ? s.focus : nullptr;
    if (!target) {
        LRESULT hit;
        Window* w = MouseTarget(screen, &hit);
        target = w ? w->handle : nullptr;
    }
    if (!target) return;
    PostInput(MSG{target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(KeyFlags()), delta),
                  MAKELPARAM(screen.x, screen.y), time, screen});
}

void DeliverKey(int vk, bool down, DWORD time) {
    State& s = S();
    vk &= 0xFF;
    bool repeat = down && s.keyDown[vk];
    s.keyDown[vk] = down ? 1 : 0;
    if (!s.focus) return;  // keys without a focus window go nowhere
    LPARAM lp = 1 | (repeat ? (1 << 30) : 0);
    if (!down) lp |= static_cast<LPARAM>(3u << 30);
    PostInput(
        MSG{s.focus, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(vk), lp, time, s.cursor});
}

void DeliverChar(unsigned char ch, DWORD time) {
    State& s = S();
    if (!s.focus || ch == 0) return;
    PostInput(MSG{s.focus, WM_CHAR, ch, 1, time, s.cursor});
}

void DeliverFocusLost() {
    HWND focus = GetFocus();
    if (!focus) return;
    S().lostFocus = focus;
    SetFocus(nullptr);
}

void DeliverFocusGained() {
    State& s = S();
    HWND lost = s.lostFocus;
    s.lostFocus = nullptr;
    if (Lookup(lost) && !GetFocus()) SetFocus(lost);
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    char ch = CharForKey(static_cast<int>(msg->wParam & 0xFF));
    if (!ch) return FALSE;
    // The character comes right after its key, before any later input.
    S().input.push_front(
        MSG{msg->hwnd, WM_CHAR, static_cast<unsigned char>(ch), msg->lParam, msg->time, msg->pt});
    return TRUE;
}

short GetKeyState(int vk) {
    if (vk < 0 || vk > 255) return 0;
    return S().keyDown[vk] ? static_cast<short>(0x8000) : 0;
}

HWND SetCapture(HWND hwnd) {
    State& s = S();
    HWND prev = s.capture;
    Window* w = Lookup(hwnd);
    if (!w) return Lookup(prev) ? prev : nullptr;
    if (prev == hwnd) return prev;
    s.capture = hwnd;
    if (Window* p = Lookup(prev)) SendTo(p, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return Lookup(prev) ? prev : nullptr;
}

BOOL ReleaseCapture() {
    State& s = S();
    HWND prev = s.capture;
    s.capture = nullptr;
    if (Window* p = Lookup(prev)) SendTo(p, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    return Lookup(S().capture) ? S().capture : nullptr;
}

HWND SetFocus(HWND hwnd) {
    State& s = S();
    HWND prev = Lookup(s.focus) ? s.focus : nullptr;
    if (hwnd && !Lookup(hwnd)) return nullptr;  // an unknown window: nothing changes
    if (hwnd == prev) return prev;
    if (Window* w = Lookup(hwnd)) {
        // The focus brings its top-level window to the front of activation.
        Window* top = TopOf(w);
        if (!(top->exStyle & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW))) {
            ChangeActive(top, WA_ACTIVE);
            if (!Lookup(hwnd)) return Lookup(prev) ? prev : nullptr;
            prev = Lookup(s.focus) ? s.focus : nullptr;
            if (hwnd == prev) return prev;
        }
    }
    s.focus = hwnd;
    if (Window* p = Lookup(prev)) SendTo(p, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The focus may have moved again while the old window handled the loss.
    if (s.focus == hwnd && hwnd) {
        if (Window* w = Lookup(hwnd)) SendTo(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(prev), 0);
    }
    return prev;
}

HWND GetFocus() {
    return Lookup(S().focus) ? S().focus : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    State& s = S();
    HWND prev = Lookup(s.active) ? s.active : nullptr;
    Window* w = Lookup(hwnd);
    if (!w) return prev;
    Window* top = TopOf(w);
    if (top->handle != prev) Activate(top);
    return prev;
}

HWND GetActiveWindow() {
    return Lookup(S().active) ? S().active : nullptr;
}

}  // namespace win
