// Messages: synchronous sends (which may nest), the posted and input queues,
// PeekMessage/GetMessage/DispatchMessage, timers and the clock, default
// window processing, and the modal-loop service.
#include <algorithm>
#include <cstring>

#include "platform/user/modal.h"
#include "platform/user/nonclient.h"
#include "platform/user/window_impl.h"

namespace win::detail {

LRESULT DefNcCalcSize(Window* w, RECT* rc);
LRESULT DefHitTest(Window* w, POINT screen);
// Input steps taken when an input message is removed from the queue (click
// focus, Tab); false drops the message.
bool PreprocessInput(MSG& msg);

LRESULT SendTo(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    if (!w || w->dead) return 0;
    State& s = S();
    if (s.sendDepth >= kMaxSendDepth) return 0;
    WindowRef ref(w);
    ++w->messageSerial;
    ++s.sendDepth;
    // A window of the class library's procedure is served without looking
    // its handle up again.
    LRESULT r =
        w->proc == AfxWndProc ? AfxWindowProcOf(w, msg, wp, lp) : w->proc(w->handle, msg, wp, lp);
    --s.sendDepth;
    return r;
}

void PostInput(const MSG& msg) {
    S().input.push_back(msg);
}

void DropMessagesFor(HWND hwnd) {
    auto drop = [hwnd](std::deque<MSG>& q) {
        q.erase(std::remove_if(q.begin(), q.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                q.end());
    };
    drop(S().posted);
    drop(S().input);
}

void DropTimersFor(HWND hwnd) {
    auto& t = S().timers;
    t.erase(std::remove_if(t.begin(), t.end(), [hwnd](const Timer& x) { return x.hwnd == hwnd; }),
            t.end());
}

DWORD Now() {
    return GetDisplayPort()->TickCount();
}

namespace {

bool Matches(const MSG& m, HWND hwnd, UINT first, UINT last) {
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        if (m.hwnd) return false;
    } else if (hwnd && m.hwnd != hwnd) {
        return false;
    }
    if (first == 0 && last == 0) return true;
    return m.message >= first && m.message <= last;
}

bool InRange(UINT message, UINT first, UINT last) {
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool TakeFrom(std::deque<MSG>& q, MSG* out, HWND hwnd, UINT first, UINT last, bool remove) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!Matches(*it, hwnd, first, last)) continue;
        *out = *it;
        if (remove) q.erase(it);
        return true;
    }
    return false;
}

bool IsTimeDue(DWORD now, DWORD due) {
    return static_cast<std::int32_t>(now - due) >= 0;
}

void DispatchPaint(Window* w) {
    SendPaint(w);
}

}  // namespace

}  // namespace win::detail

namespace win {

using namespace detail;

LRESULT SendMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendTo(Lookup(hwnd), msg, wParam, lParam);
}

LRESULT SendDlgItemMessageA(HWND parent, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* p = Lookup(parent);
    Window* child = p ? ChildWithId(p, id) : nullptr;
    return child ? SendTo(child, msg, wParam, lParam) : 0;
}

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !Lookup(hwnd)) return FALSE;
    if (S().posted.size() >= 100000) return FALSE;  // a runaway poster cannot exhaust memory
    S().posted.push_back(MSG{hwnd, msg, wParam, lParam, Now(), GetCursorPosition()});
    return TRUE;
}

void PostQuitMessage(int code) {
    S().quitPosted = true;
    S().quitCode = code;
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    if (!msg) return FALSE;
    State& s = S();
    bool take = (remove & PM_REMOVE) != 0;
    if (TakeFrom(s.posted, msg, hwnd, first, last, take)) return TRUE;
    for (int guard = 0; guard < 100000; ++guard) {
        if (!TakeFrom(s.input, msg, hwnd, first, last, take)) break;
        if (!take || PreprocessInput(*msg)) return TRUE;
    }
    if (s.quitPosted && InRange(WM_QUIT, first, last)) {
        *msg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(s.quitCode), 0, Now(), s.cursor};
        if (take) s.quitPosted = false;
        return TRUE;
    }
    if (InRange(WM_PAINT, first, last)) {
        Window* w = FindWindowToPaint();
        if (w && (!hwnd || hwnd == w->handle)) {
            *msg = MSG{w->handle, WM_PAINT, 0, 0, Now(), s.cursor};
            return TRUE;
        }
    }
    if (InRange(WM_TIMER, first, last)) {
        DWORD now = Now();
        for (Timer& t : s.timers) {
            if (!IsTimeDue(now, t.due)) continue;
            if (hwnd && t.hwnd != hwnd) continue;
            *msg = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), now, s.cursor};
            if (take) t.due = now + std::max<UINT>(t.interval, 1);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last) {
    if (!msg) return FALSE;
    for (;;) {
        if (PeekMessageA(msg, hwnd, first, last, PM_REMOVE)) return msg->message != WM_QUIT;
        DWORD wait = 0xFFFFFFFFu;
        DWORD now = Now();
        for (const Timer& t : S().timers) {
            DWORD left = IsTimeDue(now, t.due) ? 0 : t.due - now;
            wait = std::min(wait, left);
        }
        if (!GetDisplayPort()->WaitForInput(wait)) {
            // Nothing can come: end the caller's loop rather than wait forever.
            if (PeekMessageA(msg, hwnd, first, last, PM_REMOVE)) return msg->message != WM_QUIT;
            *msg = MSG{nullptr, WM_QUIT, 0, 0, Now(), S().cursor};
            return FALSE;
        }
    }
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    State& s = S();
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        bool known = std::any_of(s.timers.begin(), s.timers.end(), [&](const Timer& t) {
            return t.hwnd == msg->hwnd && t.id == msg->wParam && t.proc == proc;
        });
        if (known) {
            // A timer procedure may change what the window paints.
            if (Window* tw = Lookup(msg->hwnd)) ++tw->messageSerial;
            proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        }
        return 0;
    }
    Window* w = Lookup(msg->hwnd);
    if (!w) return 0;
    ++s.dispatchDepth;
    LRESULT r = 0;
    if (msg->message == WM_PAINT) {
        DispatchPaint(w);
    } else {
        r = SendTo(w, msg->message, msg->wParam, msg->lParam);
    }
    --s.dispatchDepth;
    return r;
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, void* proc) {
    if (hwnd && !Lookup(hwnd)) return 0;
    State& s = S();
    ms = std::clamp<UINT>(ms, 10, 0x7FFFFFFF);  // as the system does: at least 10 ms
    auto tp = reinterpret_cast<TIMERPROC>(proc);
    if (!hwnd) id = s.nextTimerId++;
    for (Timer& t : s.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = ms;
            t.due = Now() + ms;
            t.proc = tp;
            return hwnd ? 1 : id;
        }
    }
    if (s.timers.size() >= 10000) return 0;
    s.timers.push_back(Timer{hwnd, id, ms, Now() + ms, tp, false});
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& t = S().timers;
    auto it = std::find_if(t.begin(), t.end(),
                           [&](const Timer& x) { return x.hwnd == hwnd && x.id == id; });
    if (it == t.end()) return FALSE;
    t.erase(it);
    return TRUE;
}

DWORD GetTickCount() {
    return Now();
}

namespace {

// True when a pump has something to do: a posted or input message, a quit,
// a window to paint or a timer that is due. Cheaper than a round of the pump,
// which every call a script makes begins with.
bool AnythingPending() {
    State& s = S();
    if (!s.posted.empty() || !s.input.empty() || s.quitPosted) return true;
    if (!s.timers.empty()) {
        const DWORD now = Now();
        for (const Timer& t : s.timers)
            if (IsTimeDue(now, t.due)) return true;
    }
    return FindWindowToPaint() != nullptr;
}

// The rounds of a pump that has something to do; apart, so that a pump that
// finds nothing pending returns before any of their set-up.
[[gnu::noinline]] int PumpRounds(int maxRounds);

}  // namespace

int PumpPendingMessages(int maxRounds) {
    if (!AnythingPending()) return 0;
    return PumpRounds(maxRounds);
}

namespace {

int PumpRounds(int maxRounds) {
    int count = 0;
    MSG msg;
    // Posted and input messages first, then paints; each round paints every
    // window that needs it once, so a paint that re-invalidates itself cannot
    // hang the caller.
    for (int round = 0; round < std::max(1, maxRounds); ++round) {
        bool any = false;
        for (int guard = 0; guard < 100000; ++guard) {
            if (!PeekMessageA(&msg, nullptr, 0, WM_PAINT - 1, PM_REMOVE) &&
                !PeekMessageA(&msg, nullptr, WM_PAINT + 1, 0xFFFFFFFFu, PM_REMOVE))
                break;
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return count;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            ++count;
            any = true;
        }
        std::vector<HWND> painted;
        for (int guard = 0; guard < 100000; ++guard) {
            Window* w = FindWindowToPaint();
            if (!w || std::find(painted.begin(), painted.end(), w->handle) != painted.end()) break;
            painted.push_back(w->handle);
            DispatchPaint(w);
            ++count;
            any = true;
        }
        if (!any) break;
    }
    return count;
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A command that its window did not serve ends here (every command an
    // IC is sent passes by on its way out): there is nothing to do for it.
    if (msg == WM_COMMAND) return 0;
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    switch (msg) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            if (cs && cs->lpszName && reinterpret_cast<std::uintptr_t>(cs->lpszName) > 0xFFFF)
                w->text.assign(cs->lpszName, strnlen(cs->lpszName, kMaxWindowText));
            return TRUE;
        }
        case WM_NCCALCSIZE:
            return DefNcCalcSize(w, reinterpret_cast<RECT*>(lParam));
        case WM_NCHITTEST:
            return DefHitTest(w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        case WM_NCPAINT:
            return DefNcPaint(w);
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:  // a quick second press on a bar is a press too
            if ((wParam == static_cast<WPARAM>(HTVSCROLL) ||
                 wParam == static_cast<WPARAM>(HTHSCROLL)) &&
                GetScrollBarHooks().buttonDown)
                GetScrollBarHooks().buttonDown(hwnd, static_cast<LRESULT>(wParam),
                                               POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return DefEraseBackground(w, reinterpret_cast<HDC>(wParam));
        case WM_SETTEXT: {
            auto* text = reinterpret_cast<const char*>(lParam);
            w->text.assign(text ? text : "", text ? strnlen(text, kMaxWindowText) : 0);
            if (!w->parent) NotifyTopLevel(w, TopLevelChange::kText);
            return TRUE;
        }
        case WM_GETTEXT: {
            auto* out = reinterpret_cast<char*>(lParam);
            if (!out || wParam == 0) return 0;
            std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
            std::memcpy(out, w->text.data(), n);
            out[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(w->text.size());
        case WM_SETFONT:
            w->font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(static_cast<std::uintptr_t>(lParam)))
                RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(w->font);
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_ACTIVATE;
        case WM_WINDOWPOSCHANGED: {
            auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
            if (!pos) return 0;
            WindowRef ref(w);
            if (!(pos->flags & SWP_NOMOVE))
                SendTo(w, WM_MOVE, 0,
                       MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
            if (!w->dead && !(pos->flags & SWP_NOSIZE))
                SendTo(
                    w, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
            return 0;
        }
        case WM_MOUSEWHEEL:
            if (w->parent) return SendTo(w->parent, msg, wParam, lParam);
            return 0;
        case WM_RBUTTONUP: {
            // A right click asks for the window's menu, at the screen point.
            POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            ClientToScreen(hwnd, &p);
            SendTo(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.x, p.y));
            return 0;
        }
        case WM_CONTEXTMENU:
            // A child without a menu of its own lets its parent offer one.
            if (w->parent && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD))
                return SendTo(w->parent, msg, wParam, lParam);
            return 0;
        case WM_CTLCOLOREDIT:
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        case WM_CANCELMODE:
            if (S().capture == hwnd) ReleaseCapture();
            return 0;
        default:
            return 0;
    }
}

// ---- Modal loops ------------------------------------------------------------------

std::optional<ModalAnswer> TakeModalAnswer(ModalKind kind) {
    return GetDisplayPort()->TakeModalAnswer(kind);
}

int GetModalDepth() {
    return S().modalDepth;
}

namespace {
InterruptCheck g_interruptCheck = nullptr;
}  // namespace

InterruptCheck SetInterruptCheck(InterruptCheck check) {
    InterruptCheck previous = g_interruptCheck;
    g_interruptCheck = check;
    return previous;
}

bool InterruptRequested() {
    return g_interruptCheck && g_interruptCheck();
}

bool RunModalLoop(const std::function<bool()>& done, const ModalMessageFilter& filter) {
    State& s = S();
    if (s.modalDepth >= kMaxModalDepth) return false;
    ++s.modalDepth;
    struct Leave {
        State& s;
        ~Leave() { --s.modalDepth; }
    } leave{s};
    MSG msg;
    int idleRounds = 0;   // rounds since the display said no input can come
    int paintStreak = 0;  // paints in a row: a paint that re-invalidates itself
    for (;;) {
        if (done && done()) return true;
        if (InterruptRequested()) return false;
        bool got = paintStreak < 64
                       ? PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)
                       : (PeekMessageA(&msg, nullptr, 0, WM_PAINT - 1, PM_REMOVE) ||
                          PeekMessageA(&msg, nullptr, WM_PAINT + 1, 0xFFFFFFFFu, PM_REMOVE));
        if (got) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
                return false;
            }
            paintStreak = msg.message == WM_PAINT ? paintStreak + 1 : 0;
            if (filter && filter(msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            continue;
        }
        paintStreak = 0;
        DWORD wait = 0xFFFFFFFFu;
        DWORD now = Now();
        for (const Timer& t : s.timers) {
            DWORD left = static_cast<std::int32_t>(now - t.due) >= 0 ? 0 : t.due - now;
            wait = std::min(wait, left);
        }
        // The interrupt may arrive on another thread, which leaves the wait
        // for input running: with a check installed the loop looks again
        // at least this often.
        constexpr DWORD kInterruptCheckMs = 50;
        if (g_interruptCheck) wait = std::min(wait, kInterruptCheckMs);
        if (GetDisplayPort()->WaitForInput(wait)) {
            idleRounds = 0;
            continue;
        }
        // No input can come: let what is pending run out, then give up.
        if (++idleRounds > 16) return done && done();
    }
}

}  // namespace win
