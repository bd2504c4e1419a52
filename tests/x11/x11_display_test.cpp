// The X11 display against a real X server (each test runs under its own
// Xvfb) and real clients: xdotool for input, xclip for the clipboard, xwd
// for screenshots.
#include <gtest/gtest.h>
// Xlib after GoogleTest: Xlib's macros (Bool, None, Status) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display.h"
#include "platform/user/clipboard.h"
#include "platform/user/user.h"
#include "x11_fixture.h"

namespace win {
namespace {

using x11test::PumpUntil;
using x11test::RunPumping;

// ---- A small test window class that records what reaches it ---------------------

struct Received {
    UINT msg;
    int x, y;
    WPARAM wParam;
};
std::vector<Received> g_received;
COLORREF g_fill = RGB(200, 40, 40);

LRESULT CALLBACK_TestProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_MOUSEMOVE:
            g_received.push_back({msg, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), wParam});
            if (msg == WM_LBUTTONDOWN) {
                SetFocus(hwnd);
                SetCapture(hwnd);
            }
            if (msg == WM_LBUTTONUP) ReleaseCapture();
            return 0;
        case WM_CHAR:
        case WM_KEYDOWN:
            g_received.push_back({msg, 0, 0, wParam});
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT rc;
            GetClientRect(hwnd, &rc);
            HBRUSH br = CreateSolidBrush(g_fill);
            FillRect(dc, &rc, br);
            DeleteObject(br);
            // A few distinct pixels so that a shifted or flipped picture shows.
            SetPixel(dc, 1, 1, RGB(0, 0, 255));
            SetPixel(dc, rc.right - 2, rc.bottom - 2, RGB(0, 255, 0));
            EndPaint(hwnd, &ps);
            return 0;
        }
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void RegisterTestClass() {
    static bool done = false;
    if (done) return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = CALLBACK_TestProc;
    wc.lpszClassName = "X11TestWindow";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClassA(&wc);
    done = true;
}

class X11DisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display = X11Display::Open();
        ASSERT_NE(display, nullptr) << "no X server at DISPLAY=" << (getenv("DISPLAY") ?: "");
        RegisterTestClass();
        g_received.clear();
        g_fill = RGB(200, 40, 40);
    }
    void TearDown() override {
        for (HWND h : windows)
            if (IsWindow(h)) DestroyWindow(h);
        windows.clear();
        display.reset();
    }
    // A top-level window at (x, y) of w x h with one child at (cx, cy) of cw x ch.
    HWND MakePanel(int x, int y, int w, int h, int cx, int cy, int cw, int ch, HWND* child) {
        HWND top = CreateWindowExA(0, "X11TestWindow", "", WS_OVERLAPPED | WS_VISIBLE, x, y, w, h,
                                   nullptr, nullptr, nullptr, nullptr);
        windows.push_back(top);
        HWND c = CreateWindowExA(0, "X11TestWindow", "", WS_CHILD | WS_VISIBLE, cx, cy, cw, ch, top,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
        if (child) *child = c;
        display->Pump();
        display->Sync();
        return top;
    }
    // Screen pixels of an X window, read back from the server.
    std::vector<std::uint32_t> ServerPixels(unsigned long xwin, int w, int h) {
        ::Display* dpy = XOpenDisplay(nullptr);
        std::vector<std::uint32_t> px;
        XImage* img = XGetImage(dpy, xwin, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h),
                                AllPlanes, ZPixmap);
        if (img) {
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    px.push_back(static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF);
            XDestroyImage(img);
        }
        XCloseDisplay(dpy);
        return px;
    }
    std::unique_ptr<X11Display> display;
    std::vector<HWND> windows;
};

TEST_F(X11DisplayTest, TopLevelWindowIsAnXWindowWithTitlePositionAndSize) {
    HWND child = nullptr;
    HWND top = MakePanel(30, 40, 200, 120, 10, 10, 50, 30, &child);
    const unsigned long xwin = display->XWindowOf(top);
    ASSERT_NE(xwin, 0u);
    EXPECT_EQ(display->XWindowOf(child), 0u) << "children draw into their top-level window";
    ::Display* dpy = XOpenDisplay(nullptr);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(dpy, xwin, &name));
    EXPECT_STREQ(name, "Velmora Control");
    XFree(name);
    XWindowAttributes attrs;
    ASSERT_TRUE(XGetWindowAttributes(dpy, xwin, &attrs));
    EXPECT_EQ(attrs.width, 200);
    EXPECT_EQ(attrs.height, 120);
    int rx = 0, ry = 0;
    ::Window unused;
    XTranslateCoordinates(dpy, xwin, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &unused);
    EXPECT_EQ(rx, 30);
    EXPECT_EQ(ry, 40);
    EXPECT_EQ(attrs.map_state, IsViewable);
    XCloseDisplay(dpy);

    SetWindowTextA(top, "Bench 1");
    display->Pump();
    dpy = XOpenDisplay(nullptr);
    ASSERT_TRUE(XFetchName(dpy, xwin, &name));
    EXPECT_STREQ(name, "Bench 1");
    XFree(name);
    XCloseDisplay(dpy);
}

TEST_F(X11DisplayTest, ServerShowsTheFramebufferPixelForPixel) {
    HWND child = nullptr;
    HWND top = MakePanel(0, 0, 160, 100, 20, 30, 60, 40, &child);
    g_fill = RGB(10, 200, 30);
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    display->Pump();
    display->Sync();
    PixelView fb{};
    ASSERT_TRUE(GetWindowFramebuffer(top, &fb));
    std::vector<std::uint32_t> server = ServerPixels(display->XWindowOf(top), 160, 100);
    ASSERT_EQ(server.size(), 160u * 100u);
    int differ = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 160; ++x)
            if ((fb.row(y)[x] & 0xFFFFFF) != server[static_cast<std::size_t>(y) * 160 + x])
                ++differ;
    EXPECT_EQ(differ, 0);
    // The child's pixels are the green fill, its marks included.
    EXPECT_EQ(server[static_cast<std::size_t>(35) * 160 + 30], 0x0AC81Eu);
    EXPECT_EQ(server[static_cast<std::size_t>(31) * 160 + 21], 0x0000FFu);
}

// A repaint sends the box of the pixels it changed and nothing when it
// changed none, while the server keeps showing the framebuffer exactly; what
// the server lost (an exposure) is put again whole.
TEST_F(X11DisplayTest, PresentingSendsWhatChangedAndTheServerKeepsTheFramebuffer) {
    HWND child = nullptr;
    HWND top = MakePanel(0, 0, 160, 100, 20, 30, 60, 40, &child);
    const unsigned long xwin = display->XWindowOf(top);
    PixelView fb{};
    ASSERT_TRUE(GetWindowFramebuffer(top, &fb));
    auto serverDiffers = [&] {
        std::vector<std::uint32_t> server = ServerPixels(xwin, 160, 100);
        if (server.size() != 160u * 100u) return -1;
        int differ = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x)
                if ((fb.row(y)[x] & 0xFFFFFF) != server[static_cast<std::size_t>(y) * 160 + x])
                    ++differ;
        return differ;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        unsigned long long puts, pixels, roundTrips;
    };
    const RECT all{0, 0, 160, 100};
    const std::vector<Case> cases = {
        {"the child repainted as it was",
         [&] { RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); },
         0, 0, 0},
        {"the child repainted green (its two marks unchanged)",
         [&] {
             g_fill = RGB(10, 200, 30);
             RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
         },
         1, 60 * 40, 1},
        {"two pixels changed, the whole window presented",
         [&] {
             fb.row(3)[150] ^= 0x00FFFFFF;
             fb.row(90)[7] ^= 0x00FFFFFF;
             display->Present(top, all);
         },
         1, 144 * 88, 1},
        {"the same whole window presented again", [&] { display->Present(top, all); }, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const X11Display::Traffic before = display->SentTraffic();
        c.change();
        display->Settle();
        const X11Display::Traffic& after = display->SentTraffic();
        EXPECT_EQ(after.puts - before.puts, c.puts);
        EXPECT_EQ(after.pixels - before.pixels, c.pixels);
        EXPECT_EQ(after.roundTrips - before.roundTrips, c.roundTrips);
        EXPECT_EQ(serverDiffers(), 0);
    }

    // Another client paints over the window and has the server report it
    // exposed: the exposed pixels are put again although the framebuffer did
    // not change.
    ::Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    GC gc = XCreateGC(other, xwin, 0, nullptr);
    XSetForeground(other, gc, 0);
    XFillRectangle(other, xwin, gc, 0, 0, 160, 100);
    XSync(other, False);
    ASSERT_GT(serverDiffers(), 0);
    XClearArea(other, xwin, 0, 0, 0, 0, True);
    XFreeGC(other, gc);
    XSync(other, False);
    XCloseDisplay(other);
    EXPECT_TRUE(PumpUntil(*display, [&] { return serverDiffers() == 0; }));
}

// A server that answers late (another client holds it grabbed for longer
// than the display watches for the answer) is still waited for: the call
// returns with the pixels on the server, and no message of the wait is left
// behind in the queue.
TEST_F(X11DisplayTest, ARoundTripOutlastingTheWatchStillWaitsForTheServer) {
    HWND child = nullptr;
    HWND top = MakePanel(0, 0, 160, 100, 20, 30, 60, 40, &child);
    ::Display* other = XOpenDisplay(nullptr);
    ASSERT_NE(other, nullptr);
    XGrabServer(other);
    XSync(other, False);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        XUngrabServer(other);
        XFlush(other);
    });
    g_fill = RGB(250, 200, 0);
    RedrawWindow(child, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const auto start = std::chrono::steady_clock::now();
    display->Settle();
    const auto waited = std::chrono::steady_clock::now() - start;
    release.join();
    XCloseDisplay(other);
    EXPECT_GE(waited, std::chrono::milliseconds(20));
    std::vector<std::uint32_t> server = ServerPixels(display->XWindowOf(top), 160, 100);
    ASSERT_EQ(server.size(), 160u * 100u);
    EXPECT_EQ(server[static_cast<std::size_t>(50) * 160 + 50], 0xFAC800u);
    ::Display* ours = static_cast<::Display*>(display->Connection());
    XEvent ev;
    EXPECT_FALSE(XCheckTypedEvent(ours, ClientMessage, &ev));
}

TEST_F(X11DisplayTest, XwdScreenshotEqualsHeadlessSnapshot) {
    // The same panel, painted by the same code, composed on the X server and
    // in the headless memory screen.
    HWND child = nullptr;
    HWND top = MakePanel(0, 0, 120, 80, 5, 5, 70, 50, &child);
    PixelView fb{};
    ASSERT_TRUE(GetWindowFramebuffer(top, &fb));
    std::vector<std::uint32_t> live(fb.pixels ? static_cast<std::size_t>(120 * 80) : 0);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            live[static_cast<std::size_t>(y) * 120 + x] = fb.row(y)[x] & 0xFFFFFF;

    std::string xwd;
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", display->XWindowOf(top));
    ASSERT_EQ(RunPumping(*display, {"xwd", "-silent", "-id", id}, &xwd), 0);
    // XWD: a big-endian header of header_size bytes, a colour map, then ZPixmap rows.
    ASSERT_GT(xwd.size(), 100u);
    auto be32 = [&](std::size_t off) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(xwd.data()) + off;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | p[3];
    };
    const std::uint32_t headerSize = be32(0), width = be32(16), height = be32(20),
                        byteOrder = be32(28), bitsPerPixel = be32(44), bytesPerLine = be32(48),
                        ncolors = be32(76);
    ASSERT_EQ(width, 120u);
    ASSERT_EQ(height, 80u);
    ASSERT_EQ(bitsPerPixel, 32u);
    const std::size_t pixelsAt = headerSize + ncolors * 12;
    ASSERT_GE(xwd.size(), pixelsAt + static_cast<std::size_t>(bytesPerLine) * height);
    int differ = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(xwd.data()) + pixelsAt +
                                     y * bytesPerLine + x * 4;
            std::uint32_t v =
                byteOrder == 0 ? (std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) |
                                  (std::uint32_t{p[2]} << 16))
                               : ((std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3]);
            if (v != live[y * 120 + x]) ++differ;
        }
    }
    EXPECT_EQ(differ, 0);

    // The headless display composes the same pixels for the same panel.
    display.reset();
    for (HWND h : windows) DestroyWindow(h);
    windows.clear();
    HeadlessDisplay headless;
    HWND top2 = CreateWindowExA(0, "X11TestWindow", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 120, 80,
                                nullptr, nullptr, nullptr, nullptr);
    CreateWindowExA(0, "X11TestWindow", "", WS_CHILD | WS_VISIBLE, 5, 5, 70, 50, top2,
                    reinterpret_cast<HMENU>(7), nullptr, nullptr);
    headless.Pump();
    differ = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            if ((headless.WindowPixel(top2, x, y) & 0xFFFFFF) !=
                ((live[static_cast<std::size_t>(y) * 120 + x] & 0xFF) << 16 |
                 (live[static_cast<std::size_t>(y) * 120 + x] & 0xFF00) |
                 (live[static_cast<std::size_t>(y) * 120 + x] >> 16)))
                ++differ;
    EXPECT_EQ(differ, 0) << "WindowPixel is a COLORREF, the screen 0x00RRGGBB";
    DestroyWindow(top2);
}

TEST_F(X11DisplayTest, XdotoolClickReachesTheChildAtItsClientPoint) {
    HWND child = nullptr;
    MakePanel(100, 100, 200, 150, 40, 30, 80, 60, &child);
    ASSERT_EQ(RunPumping(*display, {"xdotool", "mousemove", "160", "150", "click", "1"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [] {
        for (const Received& r : g_received)
            if (r.msg == WM_LBUTTONUP) return true;
        return false;
    }));
    bool down = false;
    for (const Received& r : g_received) {
        if (r.msg == WM_LBUTTONDOWN) {
            down = true;
            EXPECT_EQ(r.x, 160 - 100 - 40);
            EXPECT_EQ(r.y, 150 - 100 - 30);
        }
    }
    EXPECT_TRUE(down);
}

TEST_F(X11DisplayTest, CapturedDragKeepsReachingTheWindowOutsideIt) {
    HWND child = nullptr;
    MakePanel(100, 100, 200, 150, 40, 30, 80, 60, &child);
    ASSERT_EQ(RunPumping(*display, {"xdotool", "mousemove", "150", "150", "mousedown", "1"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [&] { return GetCapture() == child; }));
    ASSERT_EQ(RunPumping(*display, {"xdotool", "mousemove", "500", "400"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [] {
        for (const Received& r : g_received)
            if (r.msg == WM_MOUSEMOVE && r.x == 500 - 140) return true;
        return false;
    })) << "the move outside the window reaches it in its client coordinates";
    ASSERT_EQ(RunPumping(*display, {"xdotool", "mouseup", "1"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [] {
        for (const Received& r : g_received)
            if (r.msg == WM_LBUTTONUP) return r.x == 360 && r.y == 270;
        return false;
    }));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(X11DisplayTest, KeyboardTextAndKeysReachTheFocusWindow) {
    HWND child = nullptr;
    HWND top = MakePanel(50, 50, 200, 150, 10, 10, 80, 60, &child);
    ASSERT_EQ(RunPumping(*display, {"xdotool", "mousemove", "70", "70", "click", "1"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [&] { return GetFocus() == child; }));
    char id[32];
    std::snprintf(id, sizeof id, "%lu", display->XWindowOf(top));
    ::Display* dpy = XOpenDisplay(nullptr);
    XSetInputFocus(dpy, display->XWindowOf(top), RevertToParent, CurrentTime);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    g_received.clear();
    ASSERT_EQ(RunPumping(*display, {"xdotool", "type", "--delay", "20", "aB"}), 0);
    ASSERT_EQ(RunPumping(*display, {"xdotool", "key", "Return"}), 0);
    EXPECT_TRUE(PumpUntil(*display, [] {
        for (const Received& r : g_received)
            if (r.msg == WM_KEYDOWN && r.wParam == static_cast<WPARAM>(VK_RETURN)) return true;
        return false;
    }));
    std::string typed;
    for (const Received& r : g_received)
        if (r.msg == WM_CHAR) typed += static_cast<char>(r.wParam);
    EXPECT_EQ(typed.substr(0, 2), "aB");

    // Another program takes the keyboard: our focus window loses the focus,
    // and gets it back when the keyboard returns.
    dpy = XOpenDisplay(nullptr);
    ::Window other = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 400, 400, 20, 20, 0, 0, 0);
    XMapWindow(dpy, other);
    XSync(dpy, False);
    XSetInputFocus(dpy, other, RevertToParent, CurrentTime);
    XSync(dpy, False);
    EXPECT_TRUE(PumpUntil(*display, [] { return GetFocus() == nullptr; }));
    XSetInputFocus(dpy, display->XWindowOf(top), RevertToParent, CurrentTime);
    XSync(dpy, False);
    EXPECT_TRUE(PumpUntil(*display, [&] { return GetFocus() == child; }));
    XDestroyWindow(dpy, other);
    XCloseDisplay(dpy);
}

TEST_F(X11DisplayTest, ClosingFromTheWindowManagerDestroysTheWindow) {
    HWND top = MakePanel(0, 0, 100, 100, 0, 0, 10, 10, nullptr);
    ::Display* dpy = XOpenDisplay(nullptr);
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = display->XWindowOf(top);
    ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, display->XWindowOf(top), False, NoEventMask, &ev);
    XSync(dpy, False);
    XCloseDisplay(dpy);
    ASSERT_TRUE(PumpUntil(*display, [&] { return !IsWindow(top); }));
    EXPECT_EQ(display->XWindowOf(top), 0u);
}

void PutText(const std::string& text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* p = static_cast<char*>(GlobalLock(block));
    std::memcpy(p, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

TEST_F(X11DisplayTest, ClipboardTextIsServedExactly) {
    MakePanel(0, 0, 50, 50, 0, 0, 10, 10, nullptr);
    const std::string text = "Time\tValue\r\n0\t1.5\r\n";
    PutText(text);
    display->Pump();
    std::string out;
    ASSERT_EQ(RunPumping(*display, {"xclip", "-selection", "clipboard", "-o"}, &out), 0);
    EXPECT_EQ(out, text);
    ASSERT_EQ(
        RunPumping(*display, {"xclip", "-selection", "clipboard", "-o", "-t", "STRING"}, &out), 0);
    EXPECT_EQ(out, text);
    ASSERT_EQ(
        RunPumping(*display, {"xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"}, &out), 0);
    EXPECT_NE(out.find("UTF8_STRING"), std::string::npos);
    EXPECT_NE(out.find("TEXT"), std::string::npos);
    EXPECT_EQ(out.find("image/png"), std::string::npos);
}

TEST_F(X11DisplayTest, ClipboardTextBeyondOneRequestGoesInPieces) {
    MakePanel(0, 0, 50, 50, 0, 0, 10, 10, nullptr);
    std::string text;
    for (int i = 0; text.size() < 3u * 1024 * 1024; ++i)
        text += std::to_string(i) + "\t" + std::to_string(i * 0.5) + "\r\n";
    PutText(text);
    display->Pump();
    std::string out;
    ASSERT_EQ(RunPumping(*display, {"xclip", "-selection", "clipboard", "-o"}, &out, 30000), 0);
    EXPECT_EQ(out.size(), text.size());
    EXPECT_TRUE(out == text);
}

TEST_F(X11DisplayTest, ClipboardTextOutsideAsciiIsUtf8AndLatin1) {
    MakePanel(0, 0, 50, 50, 0, 0, 10, 10, nullptr);
    PutText(
        "25\xB0"
        "C \x80");  // degree sign, euro sign in Windows-1252
    display->Pump();
    std::string out;
    ASSERT_EQ(RunPumping(*display, {"xclip", "-selection", "clipboard", "-o"}, &out), 0);
    EXPECT_EQ(out,
              "25\xC2\xB0"
              "C \xE2\x82\xAC");
    ASSERT_EQ(
        RunPumping(*display, {"xclip", "-selection", "clipboard", "-o", "-t", "STRING"}, &out), 0);
    EXPECT_EQ(out,
              "25\xB0"
              "C ?");
}

TEST_F(X11DisplayTest, ClipboardBitmapIsServedAsPngAndBmp) {
    HWND child = nullptr;
    HWND top = MakePanel(0, 0, 64, 48, 0, 0, 64, 48, &child);
    (void)top;
    HDC screen = GetDC(child);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bm = CreateCompatibleBitmap(screen, 8, 4);
    HGDIOBJ old = SelectObject(mem, bm);
    RECT all{0, 0, 8, 4};
    HBRUSH br = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(mem, &all, br);
    DeleteObject(br);
    SetPixel(mem, 7, 3, RGB(0, 0, 255));
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(child, screen);
    ASSERT_TRUE(OpenClipboard(child));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bm);
    CloseClipboard();
    display->Pump();

    std::string png;
    ASSERT_EQ(
        RunPumping(*display, {"xclip", "-selection", "clipboard", "-o", "-t", "image/png"}, &png),
        0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    ASSERT_EQ(image.width, 8u);
    ASSERT_EQ(image.height, 4u);
    for (std::size_t i = 0; i + 3 < rgb.size(); i += 3) {
        const bool last = i == rgb.size() - 3;
        EXPECT_EQ(rgb[i], last ? 0 : 255) << i;
        EXPECT_EQ(rgb[i + 2], last ? 255 : 0) << i;
    }
    std::string bmp;
    ASSERT_EQ(
        RunPumping(*display, {"xclip", "-selection", "clipboard", "-o", "-t", "image/bmp"}, &bmp),
        0);
    ASSERT_EQ(bmp.size(), 54u + 4u * 24u);  // 8 x 3 bytes a row, 4 rows
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    // Bottom-up rows: the last pixel of the top row... the blue pixel is at
    // (7, 3), the first row of the file.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bmp.data()) + 54 + 7 * 3;
    EXPECT_EQ(p[0], 255);  // blue
    EXPECT_EQ(p[2], 0);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(bmp.data()) + 54;
    EXPECT_EQ(q[2], 255);  // red
}

TEST_F(X11DisplayTest, AnotherProgramTakingTheClipboardEndsOurOwnership) {
    MakePanel(0, 0, 50, 50, 0, 0, 10, 10, nullptr);
    PutText("ours");
    display->Pump();
    ::Display* dpy = XOpenDisplay(nullptr);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    EXPECT_NE(XGetSelectionOwner(dpy, clipboard), static_cast<::Window>(None));
    ::Window other = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy, clipboard, other, CurrentTime);
    XSync(dpy, False);
    ASSERT_EQ(XGetSelectionOwner(dpy, clipboard), other);
    display->Sync();
    display->Pump();
    // Our next change takes it back.
    PutText("again");
    display->Pump();
    std::string out;
    ASSERT_EQ(RunPumping(*display, {"xclip", "-selection", "clipboard", "-o"}, &out), 0);
    EXPECT_EQ(out, "again");
    XDestroyWindow(dpy, other);
    XCloseDisplay(dpy);
}

TEST_F(X11DisplayTest, PopupsAreOverrideRedirectAndSeveralWindowsLiveAtOnce) {
    HWND a = MakePanel(0, 0, 100, 80, 0, 0, 10, 10, nullptr);
    HWND b = MakePanel(200, 0, 100, 80, 0, 0, 10, 10, nullptr);
    HWND pop = CreateWindowExA(WS_EX_TOPMOST, "X11TestWindow", "", WS_POPUP | WS_VISIBLE, 300, 300,
                               40, 20, nullptr, nullptr, nullptr, nullptr);
    windows.push_back(pop);
    display->Pump();
    ASSERT_NE(display->XWindowOf(a), 0u);
    ASSERT_NE(display->XWindowOf(b), 0u);
    ASSERT_NE(display->XWindowOf(a), display->XWindowOf(b));
    ::Display* dpy = XOpenDisplay(nullptr);
    XWindowAttributes attrs;
    ASSERT_TRUE(XGetWindowAttributes(dpy, display->XWindowOf(pop), &attrs));
    EXPECT_TRUE(attrs.override_redirect);
    ASSERT_TRUE(XGetWindowAttributes(dpy, display->XWindowOf(a), &attrs));
    EXPECT_FALSE(attrs.override_redirect);
    XCloseDisplay(dpy);
    DestroyWindow(a);
    display->Pump();
    EXPECT_EQ(display->XWindowOf(a), 0u);
    EXPECT_NE(display->XWindowOf(b), 0u);
}

}  // namespace
}  // namespace win
