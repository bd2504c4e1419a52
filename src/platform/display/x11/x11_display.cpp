// The X11 display: the connection, window life (create, configure, map,
// destroy) and the events that come back. Presenting the framebuffer is
// x11_present.cpp.
#include "platform/display/x11/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/display/x11/x11_clipboard.h"
#include "platform/display/x11/x11_keys.h"
#include "platform/display/x11/x11_window.h"

namespace win {

namespace {

// Xlib's default error handler exits the process; a control must survive a
// window that disappeared between two requests, so errors are only counted.
int IgnoreXError(::Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

// How long a round trip watches for the server's answer before it sleeps
// until an answer wakes it: longer than the server usually takes, short
// enough that a busy server costs little watching.
constexpr std::chrono::microseconds kLongestSpin{250};

std::unique_ptr<X11Display> X11Display::Open(const char* displayName) {
    ::Display* dpy = XOpenDisplay(displayName);
    if (!dpy) return nullptr;
    std::unique_ptr<X11Display> d(new X11Display(dpy));
    d->Install();
    return d;
}

X11Display::X11Display(void* xdisplay) : m_display(xdisplay) {
    m_start = std::chrono::steady_clock::now();
    ::Display* dpy = Dpy(m_display);
    XSetErrorHandler(IgnoreXError);
    m_screen = DefaultScreen(dpy);
    m_root = RootWindow(dpy, m_screen);
    m_depth = DefaultDepth(dpy, m_screen);
    m_visual = DefaultVisual(dpy, m_screen);
    m_wmProtocols = XInternAtom(dpy, "WM_PROTOCOLS", False);
    m_wmDeleteWindow = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    m_netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    m_utf8String = XInternAtom(dpy, "UTF8_STRING", False);
    int major = 0, minor = 0;
    Bool pixmaps = False;
    m_shmAvailable = XShmQueryVersion(dpy, &major, &minor, &pixmaps) == True;
    if (m_shmAvailable) m_shmCompletion = XShmGetEventBase(dpy) + ShmCompletion;
    m_clipboard = std::make_unique<X11Clipboard>(m_display);
    // Never mapped, never seen: it only receives the round trip's message.
    XSetWindowAttributes attrs{};
    m_barrierWindow =
        XCreateWindow(dpy, m_root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &attrs);
    m_barrierAtom = XInternAtom(dpy, "_VELMORA_ROUND_TRIP", False);
    m_spinWhileWaiting = sysconf(_SC_NPROCESSORS_ONLN) > 1;
}

X11Display::~X11Display() {
    Uninstall();
    for (auto& [hwnd, w] : m_windows) {
        FreeImage(*w);
        if (w->gc) XFreeGC(Dpy(m_display), w->gc);
        if (w->xwin) XDestroyWindow(Dpy(m_display), w->xwin);
    }
    m_windows.clear();
    m_clipboard.reset();
    XDestroyWindow(Dpy(m_display), m_barrierWindow);
    XCloseDisplay(Dpy(m_display));
}

SIZE X11Display::ScreenSize() const {
    ::Display* dpy = Dpy(m_display);
    return SIZE{DisplayWidth(dpy, m_screen), DisplayHeight(dpy, m_screen)};
}

DWORD X11Display::TickCount() const {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - m_start)
                  .count();
    return static_cast<DWORD>(ms + 1000);
}

int X11Display::ConnectionFd() const {
    return ConnectionNumber(Dpy(m_display));
}

void X11Display::Sync() {
    const unsigned long long before = m_traffic.roundTrips;
    Flush();
    if (m_traffic.roundTrips == before) RoundTrip();
}

namespace {
struct Barrier {
    ::Window window;
    Atom atom;
    long serial;
};
Bool IsBarrier(::Display*, XEvent* ev, XPointer arg) {
    const Barrier* b = reinterpret_cast<const Barrier*>(arg);
    return ev->type == ClientMessage && ev->xclient.window == b->window &&
                   ev->xclient.message_type == b->atom && ev->xclient.format == 32 &&
                   ev->xclient.data.l[0] == b->serial
               ? True
               : False;
}
}  // namespace

void X11Display::RoundTrip() {
    ::Display* dpy = Dpy(m_display);
    if (m_spinWhileWaiting) {
        // A message to ourselves through the server: it comes back once the
        // server has handled every request sent before it (one client's
        // requests are handled in order), as XSync's reply does. Unlike that
        // reply, its arrival can be watched without blocking. Sleeping until
        // it comes costs two task switches, which on a machine whose cores
        // idle (halted, to be woken) are most of the wait; so with a second
        // core for the server the wait watches for a while first, yielding to
        // anything runnable.
        XEvent msg{};
        msg.xclient.type = ClientMessage;
        msg.xclient.window = m_barrierWindow;
        msg.xclient.message_type = m_barrierAtom;
        msg.xclient.format = 32;
        // Numbered, so that only this round trip's own message ends it.
        const long serial = static_cast<long>(++m_roundTripSerial & 0x7FFFFFFF);
        msg.xclient.data.l[0] = serial;
        XSendEvent(dpy, m_barrierWindow, False, NoEventMask, &msg);
        XFlush(dpy);
        Barrier barrier{m_barrierWindow, m_barrierAtom, serial};
        XEvent back;
        bool arrived = false;
        const auto until = std::chrono::steady_clock::now() + kLongestSpin;
        for (;;) {
            arrived = XCheckIfEvent(dpy, &back, IsBarrier, reinterpret_cast<XPointer>(&barrier));
            if (arrived || std::chrono::steady_clock::now() >= until) break;
            // On a machine with no idle core the server may be waiting for
            // ours: it gets it at once.
            sched_yield();
        }
        if (!arrived) {
            // A slow server, or one that refused the message (a security
            // policy): XSync's reply comes in any case, after the message
            // if there was one, which is then taken out of the queue.
            XSync(dpy, False);
            XCheckIfEvent(dpy, &back, IsBarrier, reinterpret_cast<XPointer>(&barrier));
        }
    } else {
        XSync(dpy, False);
    }
    m_sentUpTo = XNextRequest(dpy);
    ++m_traffic.roundTrips;
}

void X11Display::SendQueued() {
    ::Display* dpy = Dpy(m_display);
    // Every request takes the next number, so an unchanged number means an
    // empty buffer; Xlib would still read the socket twice to find that out.
    if (XNextRequest(dpy) == m_sentUpTo) return;
    XFlush(dpy);
    m_sentUpTo = XNextRequest(dpy);
}

void X11Display::Settle() {
    ::Display* dpy = Dpy(m_display);
    Flush();
    // Every request carries a number; the server's last answer tells which
    // one it had handled by then.
    if (XNextRequest(dpy) - 1 != XLastKnownRequestProcessed(dpy)) RoundTrip();
}

unsigned long X11Display::XWindowOf(HWND hwnd) const {
    const Window* w = Find(hwnd);
    return w ? w->xwin : 0;
}

X11Display::Window* X11Display::Find(HWND hwnd) {
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

const X11Display::Window* X11Display::Find(HWND hwnd) const {
    auto it = m_windows.find(hwnd);
    return it == m_windows.end() ? nullptr : it->second.get();
}

X11Display::Window* X11Display::FindByX(unsigned long xwin) {
    for (auto& [hwnd, w] : m_windows)
        if (w->xwin == xwin) return w.get();
    return nullptr;
}

void X11Display::Create(HWND hwnd) {
    if (Find(hwnd)) return;
    ::Display* dpy = Dpy(m_display);
    RECT rc{};
    GetWindowRect(hwnd, &rc);
    const int w = std::max(1, static_cast<int>(rc.right - rc.left));
    const int h = std::max(1, static_cast<int>(rc.bottom - rc.top));
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));

    auto win = std::make_unique<Window>();
    win->hwnd = hwnd;
    // A popup without a caption (tooltip, menu) is placed by the program at
    // a screen point and must not be decorated or moved by the window manager.
    win->overrideRedirect = (style & WS_POPUP) && !(style & WS_CAPTION);

    XSetWindowAttributes attrs{};
    attrs.background_pixmap = None;
    attrs.override_redirect = win->overrideRedirect ? True : False;
    attrs.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                       KeyPressMask | KeyReleaseMask | FocusChangeMask | StructureNotifyMask |
                       EnterWindowMask | LeaveWindowMask;
    attrs.bit_gravity = NorthWestGravity;
    // A server that keeps covered pixels shows the window again by itself
    // when it is uncovered, also while the program is busy and cannot answer
    // the exposure (a script computing between two calls).
    attrs.backing_store = WhenMapped;
    win->xwin = XCreateWindow(
        dpy, m_root, rc.left, rc.top, static_cast<unsigned>(w), static_cast<unsigned>(h), 0,
        CopyFromParent, InputOutput, CopyFromParent,
        CWBackPixmap | CWOverrideRedirect | CWEventMask | CWBitGravity | CWBackingStore, &attrs);
    win->gc = XCreateGC(dpy, win->xwin, 0, nullptr);
    win->rect = RECT{rc.left, rc.top, rc.left + w, rc.top + h};

    if (!win->overrideRedirect) {
        Atom protocols[] = {static_cast<Atom>(m_wmDeleteWindow)};
        XSetWMProtocols(dpy, win->xwin, protocols, 1);
        // The window manager must keep the window where the program put it
        // and at the size it has, as a control's window is laid out by its host.
        XSizeHints hints{};
        hints.flags = PPosition | USPosition | PMinSize | PMaxSize;
        hints.x = rc.left;
        hints.y = rc.top;
        hints.min_width = hints.max_width = w;
        hints.min_height = hints.max_height = h;
        XSetWMNormalHints(dpy, win->xwin, &hints);
        XWMHints wm{};
        wm.flags = InputHint;
        wm.input = True;
        XSetWMHints(dpy, win->xwin, &wm);
        // WM_CLASS: docks, task bars and window rules find the program's
        // windows by it (instance "velmora", class "Velmora").
        char instanceName[] = "velmora";
        char className[] = "Velmora";
        XClassHint classHint{instanceName, className};
        XSetClassHint(dpy, win->xwin, &classHint);
        // Dialogs (popups with a caption, or windows with an owner) stay above
        // the window that opened them.
        // A dialog without an owner (the About box) belongs to the window
        // that is active when it opens.
        HWND owner = GetWindow(hwnd, GW_OWNER);
        const bool dialog = owner || ((style & WS_POPUP) && (style & WS_CAPTION));
        Window* o = owner ? Find(owner) : nullptr;
        if (!o && dialog) o = Find(GetActiveWindow());
        if (!o && dialog) {
            for (auto& [other, ow] : m_windows)
                if (!ow->overrideRedirect && ow->mapped) o = ow.get();
        }
        if (o) XSetTransientForHint(dpy, win->xwin, o->xwin);
        if (dialog) {
            Atom type = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False);
            Atom value = XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DIALOG", False);
            XChangeProperty(dpy, win->xwin, type, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(&value), 1);
        }

        (void)exStyle;
    }
    m_windows[hwnd] = std::move(win);
    TopLevelChanged(hwnd, TopLevelChange::kText);
}

void X11Display::Destroy(HWND hwnd) {
    auto it = m_windows.find(hwnd);
    if (it == m_windows.end()) return;
    Window& w = *it->second;
    if (m_grabWindow == w.xwin) {
        XUngrabPointer(Dpy(m_display), CurrentTime);
        m_grabWindow = 0;
    }
    FreeImage(w);
    if (w.gc) XFreeGC(Dpy(m_display), w.gc);
    if (w.xwin) XDestroyWindow(Dpy(m_display), w.xwin);
    m_windows.erase(it);
    SendQueued();
}

void X11Display::Reconfigure(Window& w) {
    RECT rc{};
    if (!GetWindowRect(w.hwnd, &rc)) return;
    const int width = std::max(1, static_cast<int>(rc.right - rc.left));
    const int height = std::max(1, static_cast<int>(rc.bottom - rc.top));
    if (rc.left == w.rect.left && rc.top == w.rect.top && width == w.rect.right - w.rect.left &&
        height == w.rect.bottom - w.rect.top)
        return;
    ::Display* dpy = Dpy(m_display);
    if (!w.overrideRedirect) {
        XSizeHints hints{};
        hints.flags = PPosition | USPosition | PMinSize | PMaxSize;
        hints.x = rc.left;
        hints.y = rc.top;
        hints.min_width = hints.max_width = width;
        hints.min_height = hints.max_height = height;
        XSetWMNormalHints(dpy, w.xwin, &hints);
    }
    XMoveResizeWindow(dpy, w.xwin, rc.left, rc.top, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    w.rect = RECT{rc.left, rc.top, rc.left + width, rc.top + height};
}

void X11Display::TopLevelChanged(HWND hwnd, TopLevelChange change) {
    ::Display* dpy = Dpy(m_display);
    if (change == TopLevelChange::kCreated) {
        Create(hwnd);
        return;
    }
    if (change == TopLevelChange::kDestroyed) {
        Destroy(hwnd);
        return;
    }
    Window* w = Find(hwnd);
    if (!w) {
        Create(hwnd);
        w = Find(hwnd);
        if (!w) return;
    }
    switch (change) {
        case TopLevelChange::kShown: {
            // The title may have been given after creation (dialogs set their
            // caption from the template): the server gets it before the map.
            TopLevelChanged(hwnd, TopLevelChange::kText);
            Reconfigure(*w);
            XMapRaised(dpy, w->xwin);
            w->mapped = true;
            RECT all{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
            PutRect(*w, all, PutKind::kRestore);
            break;
        }
        case TopLevelChange::kHidden:
            XUnmapWindow(dpy, w->xwin);
            w->mapped = false;
            break;
        case TopLevelChange::kMoved:
            if (!m_inConfigure) Reconfigure(*w);
            break;
        case TopLevelChange::kZOrder:
            if (w->mapped) XRaiseWindow(dpy, w->xwin);
            break;
        case TopLevelChange::kText: {
            char title[512] = {0};
            GetWindowTextA(hwnd, title, static_cast<int>(sizeof title));
            const char* t = title[0] ? title : kDefaultTitle;
            XStoreName(dpy, w->xwin, t);
            // Window titles are single-byte text; the window manager reads
            // _NET_WM_NAME as UTF-8.
            std::string utf8 = Cp1252ToUtf8(t);
            XChangeProperty(dpy, w->xwin, m_netWmName, m_utf8String, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(utf8.data()),
                            static_cast<int>(utf8.size()));
            break;
        }
        case TopLevelChange::kRegion:
        case TopLevelChange::kCreated:
        case TopLevelChange::kDestroyed:
            break;
    }
    SendQueued();
}

std::optional<ModalAnswer> X11Display::TakeModalAnswer(ModalKind kind) {
    for (auto it = m_answers.begin(); it != m_answers.end(); ++it) {
        if (it->kind == kind) {
            ModalAnswer a = *it;
            m_answers.erase(it);
            return a;
        }
    }
    return std::nullopt;
}

void X11Display::QueueModalAnswer(const ModalAnswer& answer) {
    m_answers.push_back(answer);
}

void X11Display::ClipboardChanged() {
    m_clipboard->ApplicationChanged();
}

void X11Display::UpdatePointerGrab() {
    ::Display* dpy = Dpy(m_display);
    HWND capture = GetCapture();
    // The capture's own top-level window (GetParent would answer a popup's owner).
    HWND top = capture ? GetAncestor(capture, GA_ROOT) : nullptr;
    Window* w = top ? Find(top) : nullptr;
    const unsigned long want = w && w->mapped ? w->xwin : 0;
    if (want == m_grabWindow) return;
    if (m_grabWindow) XUngrabPointer(dpy, CurrentTime);
    m_grabWindow = 0;
    if (want) {
        // While a window holds the capture, a drag that leaves it must keep
        // reaching it, also after the implicit grab of the button ends.
        if (XGrabPointer(dpy, want, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                         GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess)
            m_grabWindow = want;
    }
    SendQueued();
}

void X11Display::HandleEvent(void* xevent) {
    XEvent& ev = *static_cast<XEvent*>(xevent);
    if (m_clipboard->HandleEvent(&ev)) return;
    if (m_shmCompletion >= 0 && ev.type == m_shmCompletion) {
        Window* done = FindByX(reinterpret_cast<XShmCompletionEvent&>(ev).drawable);
        if (done) done->putPending = false;
        return;
    }
    Window* w = FindByX(ev.xany.window);
    const DWORD now = TickCount();
    switch (ev.type) {
        case Expose:
            if (w) {
                RECT r{ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width,
                       ev.xexpose.y + ev.xexpose.height};
                w->mapped = true;
                PutRect(*w, r, PutKind::kRestore);
            }
            break;
        case ButtonPress:
        case ButtonRelease: {
            const bool down = ev.type == ButtonPress;
            POINT pt{ev.xbutton.x_root, ev.xbutton.y_root};
            if (ev.xbutton.button == Button1)
                DeliverMouseButton(MouseButton::kLeft, down, pt, now);
            else if (ev.xbutton.button == Button3)
                DeliverMouseButton(MouseButton::kRight, down, pt, now);
            else if (down && (ev.xbutton.button == Button4 || ev.xbutton.button == Button5))
                DeliverMouseWheel(ev.xbutton.button == Button4 ? 120 : -120, pt, now);
            break;
        }
        case MotionNotify: {
            // Only the latest position matters; skip motion already superseded.
            XEvent next;
            while (XCheckTypedWindowEvent(Dpy(m_display), ev.xmotion.window, MotionNotify, &next))
                ev = next;
            DeliverMouseMove(POINT{ev.xmotion.x_root, ev.xmotion.y_root}, now);
            break;
        }
        case KeyPress:
        case KeyRelease: {
            char text[32] = {0};
            KeySym sym = 0;
            const int n =
                XLookupString(&ev.xkey, text, static_cast<int>(sizeof text) - 1, &sym, nullptr);
            const bool down = ev.type == KeyPress;
            const int vk = VirtualKeyFromKeysym(sym);
            if (vk) {
                DeliverKey(vk, down, now);
            } else if (down && n > 0) {
                // Printable keys reach the focus window as the characters they
                // type (shift and layout already applied by the server's map).
                std::string cp = Utf8ToCp1252(std::string(text, static_cast<std::size_t>(n)));
                for (unsigned char c : cp) DeliverChar(c, now);
            }
            break;
        }
        case FocusOut:
            // The desktop gave the keyboard to another window: the focus
            // window loses its focus, as when another application is
            // activated. Moves inside our window (pointer-root focus passing
            // through it) are not losses.
            if (w && ev.xfocus.mode == NotifyNormal && ev.xfocus.detail != NotifyPointer &&
                ev.xfocus.detail != NotifyInferior)
                DeliverFocusLost();
            break;
        case FocusIn:
            // Coming back, the window that had the focus gets it again.
            if (w && ev.xfocus.mode == NotifyNormal && ev.xfocus.detail != NotifyPointer)
                DeliverFocusGained();
            break;
        case ConfigureNotify:
            if (w && !w->overrideRedirect) {
                // The window manager moved the window: the window layer must
                // know where it is for screen coordinates (tooltips, menus).
                int x = 0, y = 0;
                ::Window child = 0;
                XTranslateCoordinates(Dpy(m_display), w->xwin, m_root, 0, 0, &x, &y, &child);
                if (x != w->rect.left || y != w->rect.top) {
                    const int width = w->rect.right - w->rect.left;
                    const int height = w->rect.bottom - w->rect.top;
                    w->rect = RECT{x, y, x + width, y + height};
                    m_inConfigure = true;
                    SetWindowPos(w->hwnd, nullptr, x, y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    m_inConfigure = false;
                }
            }
            break;
        case MapNotify:
            if (w) w->mapped = true;
            break;
        case UnmapNotify:
            if (w) w->mapped = false;
            break;
        case ClientMessage:
            if (w && static_cast<unsigned long>(ev.xclient.message_type) == m_wmProtocols &&
                static_cast<unsigned long>(ev.xclient.data.l[0]) == m_wmDeleteWindow) {
                // Closing from the window manager closes the window as the
                // system menu's Close does: WM_CLOSE, whose default destroys it.
                HWND hwnd = w->hwnd;
                PostMessageA(hwnd, WM_CLOSE, 0, 0);
            }
            break;
        default:
            break;
    }
}

int X11Display::ProcessEvents() {
    ::Display* dpy = Dpy(m_display);
    int handled = 0;
    // Bounded so that a flood of events cannot starve the caller.
    for (int i = 0; i < 10000 && XPending(dpy) > 0; ++i) {
        XEvent ev;
        XNextEvent(dpy, &ev);
        HandleEvent(&ev);
        ++handled;
    }
    return handled;
}

int X11Display::Pump() {
    int n = ProcessEvents();
    n += PumpPendingMessages();
    Flush();
    UpdatePointerGrab();
    SendQueued();  // the clipboard's answers too
    return n;
}

bool X11Display::WaitForInput(DWORD timeoutMs) {
    ::Display* dpy = Dpy(m_display);
    Flush();
    UpdatePointerGrab();
    SendQueued();
    if (XPending(dpy) == 0) {
        pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
        const int timeout = timeoutMs == 0xFFFFFFFFu
                                ? -1
                                : static_cast<int>(std::min<DWORD>(timeoutMs, 0x7FFFFFFF));
        poll(&pfd, 1, timeout);
    }
    ProcessEvents();
    UpdatePointerGrab();
    return true;
}

}  // namespace win
