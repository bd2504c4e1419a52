// Presenting an X11 window: its image (shared memory where the server
// offers it), putting damaged parts to the server and waiting for the
// server to finish reading a shared segment.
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

// Shared-memory errors (a server that advertises MIT-SHM but cannot attach
// our segment, as over a forwarded connection) are caught here instead of
// ending the process through Xlib's default handler.
bool g_shmFailed = false;
int CatchShmError(::Display*, XErrorEvent*) {
    g_shmFailed = true;
    return 0;
}

int ShiftOf(unsigned long mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

}  // namespace

// Puts of at most this many pixels travel in the request itself (the usual
// damage of one instrument): no shared segment to wait for. Larger ones are
// read by the server from shared memory.
constexpr long long kLargestCopiedPut = 64 * 64;

void X11Display::FreeImage(Window& w) {
    if (!w.image) return;
    ::Display* dpy = Dpy(m_display);
    if (w.shmAttached) {
        XShmDetach(dpy, &w.shm);
        XSync(dpy, False);
        m_sentUpTo = XNextRequest(dpy);
        w.putPending = false;
        w.image->data = nullptr;
        XDestroyImage(w.image);
        shmdt(w.shm.shmaddr);
        w.shmAttached = false;
    } else {
        XDestroyImage(w.image);  // frees the data allocated with malloc
    }
    w.image = nullptr;
    w.imageMirrors = false;
    w.imageW = w.imageH = 0;
}

bool X11Display::EnsureImage(Window& w) {
    PixelView view{};
    if (!GetWindowFramebuffer(w.hwnd, &view) || view.width <= 0 || view.height <= 0) return false;
    if (w.image && w.imageW == view.width && w.imageH == view.height) return true;
    FreeImage(w);
    ::Display* dpy = Dpy(m_display);
    Visual* visual = static_cast<Visual*>(m_visual);
    if (m_shmAvailable) {
        XImage* img =
            XShmCreateImage(dpy, visual, static_cast<unsigned>(m_depth), ZPixmap, nullptr, &w.shm,
                            static_cast<unsigned>(view.width), static_cast<unsigned>(view.height));
        if (img) {
            const std::size_t bytes = static_cast<std::size_t>(img->bytes_per_line) *
                                      static_cast<std::size_t>(img->height);
            w.shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            if (w.shm.shmid >= 0) {
                w.shm.shmaddr = static_cast<char*>(shmat(w.shm.shmid, nullptr, 0));
                if (w.shm.shmaddr != reinterpret_cast<char*>(-1)) {
                    img->data = w.shm.shmaddr;
                    w.shm.readOnly = False;
                    g_shmFailed = false;
                    auto old = XSetErrorHandler(CatchShmError);
                    XShmAttach(dpy, &w.shm);
                    XSync(dpy, False);
                    m_sentUpTo = XNextRequest(dpy);
                    XSetErrorHandler(old);
                    // The segment goes away with the last detach.
                    shmctl(w.shm.shmid, IPC_RMID, nullptr);
                    if (!g_shmFailed) {
                        w.image = img;
                        w.shmAttached = true;
                        w.imageW = view.width;
                        w.imageH = view.height;
                        return true;
                    }
                    shmdt(w.shm.shmaddr);
                } else {
                    shmctl(w.shm.shmid, IPC_RMID, nullptr);
                }
            }
            img->data = nullptr;
            XDestroyImage(img);
        }
        m_shmAvailable = false;  // fall back to plain images from now on
    }
    XImage* img =
        XCreateImage(dpy, visual, static_cast<unsigned>(m_depth), ZPixmap, 0, nullptr,
                     static_cast<unsigned>(view.width), static_cast<unsigned>(view.height), 32, 0);
    if (!img) return false;
    img->data = static_cast<char*>(
        std::malloc(static_cast<std::size_t>(img->bytes_per_line) * img->height));
    if (!img->data) {
        XDestroyImage(img);
        return false;
    }
    w.image = img;
    w.imageW = view.width;
    w.imageH = view.height;
    return true;
}

namespace {

// The pixel layout of the window layer's framebuffers (0x00RRGGBB words,
// little-endian), which the server then takes as it is.
bool SameLayout(const XImage* img) {
    return img->bits_per_pixel == 32 && img->red_mask == 0xFF0000 && img->green_mask == 0xFF00 &&
           img->blue_mask == 0xFF && img->byte_order == LSBFirst;
}

// Narrows [left, right) x [top, bottom) to the box of the pixels in which the
// framebuffer differs from the image (what the server was last sent); false
// when none does. A repaint often redraws far more than it changes: an
// instrument's whole rectangle for a moved needle or a new digit.
bool NarrowToChanged(const PixelView& view, const XImage* img, int& left, int& top, int& right,
                     int& bottom) {
    auto imageRow = [img](int y) {
        return reinterpret_cast<const std::uint32_t*>(img->data + static_cast<std::ptrdiff_t>(y) *
                                                                      img->bytes_per_line);
    };
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 4;
    auto rowDiffers = [&](int y) {
        return std::memcmp(view.row(y) + left, imageRow(y) + left, rowBytes) != 0;
    };
    while (top < bottom && !rowDiffers(top)) ++top;
    if (top == bottom) return false;
    while (!rowDiffers(bottom - 1)) --bottom;
    int l = right, r = left;  // the changed columns found so far: [l, r)
    auto same = [](const std::uint32_t* a, const std::uint32_t* b, int from, int to) {
        return from >= to ||
               std::memcmp(a + from, b + from, static_cast<std::size_t>(to - from) * 4) == 0;
    };
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* a = view.row(y);
        const std::uint32_t* b = imageRow(y);
        // Pixel by pixel only where a row widens the box; the rest compares
        // whole runs at once.
        if (!same(a, b, left, l)) {
            int x = left;
            while (a[x] == b[x]) ++x;
            l = x;
        }
        if (!same(a, b, r, right)) {
            int e = right;
            while (a[e - 1] == b[e - 1]) --e;
            r = e;
        }
    }
    left = l;
    right = r;
    return left < right;
}

}  // namespace

bool X11Display::PutRect(Window& w, const RECT& rect, PutKind kind) {
    if (!w.mapped || !EnsureImage(w)) return false;
    PixelView view{};
    if (!GetWindowFramebuffer(w.hwnd, &view)) return false;
    int left = std::clamp(static_cast<int>(rect.left), 0, view.width);
    int top = std::clamp(static_cast<int>(rect.top), 0, view.height);
    int right = std::clamp(static_cast<int>(rect.right), 0, view.width);
    int bottom = std::clamp(static_cast<int>(rect.bottom), 0, view.height);
    if (left >= right || top >= bottom) return false;
    XImage* img = w.image;
    const bool direct = SameLayout(img);
    // Damage may be narrowed to what changed, as the server holds the rest
    // already; a restore puts everything asked (the server lost it).
    if (kind == PutKind::kDamage && direct && w.imageMirrors &&
        !NarrowToChanged(view, img, left, top, right, bottom))
        return false;
    if (w.shmAttached) AwaitPut(w);
    const int rs = ShiftOf(img->red_mask), gs = ShiftOf(img->green_mask),
              bs = ShiftOf(img->blue_mask);
    for (int y = top; y < bottom; ++y) {
        const std::uint32_t* src = view.row(y) + left;
        char* dstRow = img->data + static_cast<std::ptrdiff_t>(y) * img->bytes_per_line;
        if (direct) {
            std::memcpy(dstRow + left * 4, src, static_cast<std::size_t>(right - left) * 4);
        } else {
            for (int x = left; x < right; ++x) {
                const std::uint32_t p = src[x - left];
                const unsigned long r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // Scale each 8-bit channel to the width of its mask.
                auto scale = [](unsigned long v, unsigned long mask, int shift) {
                    const unsigned long m = mask >> shift;
                    return ((v * m + 127) / 255) << shift;
                };
                XPutPixel(img, x, y,
                          scale(r, img->red_mask, rs) | scale(g, img->green_mask, gs) |
                              scale(b, img->blue_mask, bs));
            }
        }
    }
    if (left == 0 && top == 0 && right == view.width && bottom == view.height)
        w.imageMirrors = true;
    ::Display* dpy = Dpy(m_display);
    const unsigned cw = static_cast<unsigned>(right - left);
    const unsigned ch = static_cast<unsigned>(bottom - top);
    ++m_traffic.puts;
    m_traffic.pixels += static_cast<unsigned long long>(cw) * ch;
    if (kind == PutKind::kDamage) {
        // A round trip follows (Flush) and nothing is sent before it: the
        // server has read the segment when it answers, so no report is asked.
        if (w.shmAttached)
            XShmPutImage(dpy, w.xwin, w.gc, img, left, top, left, top, cw, ch, False);
        else
            XPutImage(dpy, w.xwin, w.gc, img, left, top, left, top, cw, ch);
        return true;
    }
    if (w.shmAttached && static_cast<long long>(cw) * ch > kLargestCopiedPut) {
        // The server reports when it has read the segment; the next put waits
        // for that before it rewrites it (AwaitPut), so no round trip here.
        XShmPutImage(dpy, w.xwin, w.gc, img, left, top, left, top, cw, ch, True);
        w.putPending = true;
    } else {
        // Xlib copies the pixels into the request before it returns, so the
        // image may be rewritten at once.
        XPutImage(dpy, w.xwin, w.gc, img, left, top, left, top, cw, ch);
    }
    SendQueued();
    return true;
}

namespace {
struct PutDone {
    int type;
    ::Window window;
};
Bool IsPutDone(::Display*, XEvent* ev, XPointer arg) {
    const PutDone* d = reinterpret_cast<const PutDone*>(arg);
    return ev->type == d->type && reinterpret_cast<XShmCompletionEvent*>(ev)->drawable == d->window
               ? True
               : False;
}
}  // namespace

void X11Display::AwaitPut(Window& w) {
    if (!w.putPending) return;
    ::Display* dpy = Dpy(m_display);
    PutDone done{m_shmCompletion, w.xwin};
    XEvent ev;
    // Usually the report has come in while the panel was painting; otherwise
    // one round trip, after which the server has read the segment for sure
    // (also when the put failed and no report will come).
    if (!XCheckIfEvent(dpy, &ev, IsPutDone, reinterpret_cast<XPointer>(&done))) {
        RoundTrip();
        XCheckIfEvent(dpy, &ev, IsPutDone, reinterpret_cast<XPointer>(&done));
    }
    w.putPending = false;
}

void X11Display::Present(HWND hwnd, const RECT& rect) {
    // Damage is gathered and sent once per round (Flush): a container repaint
    // reports every instrument's rectangle, and one transfer of their union
    // costs far less than a round trip per instrument.
    Window* w = Find(hwnd);
    if (!w || rect.left >= rect.right || rect.top >= rect.bottom) return;
    if (w->damaged)
        UnionRect(&w->damage, &w->damage, &rect);
    else
        w->damage = rect;
    w->damaged = true;
}

void X11Display::Flush() {
    bool put = false;
    for (auto& [hwnd, w] : m_windows) {
        if (!w->damaged) continue;
        w->damaged = false;
        if (PutRect(*w, w->damage, PutKind::kDamage)) put = true;
    }
    if (!put) return;
    // One round trip for everything put in this round: when the call that
    // painted returns, the server has the pixels, also for a client that
    // reads them at once over its own connection (the server may serve that
    // client before requests of ours that it has not read yet).
    RoundTrip();
    for (auto& [hwnd, w] : m_windows) w->putPending = false;
}

}  // namespace win
