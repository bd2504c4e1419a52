// A Velmora control with real instruments, shown on a real X server and
// operated by a real client (xdotool): values and commands change as with
// synthetic input, copies reach the desktop clipboard (xclip), and the
// window the server shows equals the headless snapshot of the same panel.
#include <gtest/gtest.h>
// Xlib after GoogleTest: Xlib's macros (Bool, None, Status) clash with its names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../control/hosted_control.h"
#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display.h"
#include "platform/ole/com.h"
#include "platform/user/clipboard.h"
#include "platform/user/display_port.h"
#include "platform/user/tooltip_state.h"
#include "platform/user/user.h"
#include "x11_fixture.h"

namespace {

using x11test::PumpUntil;
using x11test::RunPumping;

using namespace win;

constexpr int kFrameX = 40, kFrameY = 50, kWidth = 480, kHeight = 300;
constexpr int kButton = 3, kWave = 12, kEdit = 14;

// The panel the tests drive: a button, a waveform and an edit box.
class Panel : public HostedControl {
  public:
    explicit Panel(EmbeddedMatlabHost* host)
        : HostedControl(host, "VelmoraX11TestHost", kFrameX, kFrameY, kWidth, kHeight) {
        ctrl().addIC2Container("Button", kButton, "20,20,100,40", "12,1,0", "Off/On", "0,7,0,2",
                               "clicks = clicks + 1", "", "", "");
        ctrl().addIC2Container("WaveForm", kWave, "140,20,305,200", "40,0,250,0,10,65535", "0,100",
                               "", "", "", "", "");
        ctrl().addIC2Container("EDIT", kEdit, "20,240,120,24", "16,0,0", "", "", "edited", "", "",
                               "");
    }
};

std::vector<double> Ramp(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = 50 + 40 * std::sin(i * 0.1);
    return v;
}

class X11PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display = X11Display::Open();
        ASSERT_NE(display, nullptr);
        host.SetVariable("clicks", 1, 1, {0});
        panel = std::make_unique<Panel>(&host);
        host.SetRowVector("y", Ramp(100));
        panel->ctrl().setICArray(kWave, 0, 100, "y", 0.01, 0);
        display->Pump();
        display->Sync();
    }
    void TearDown() override {
        panel.reset();
        display.reset();
    }
    std::string Pos(const POINT& p) { return std::to_string(p.x) + " " + std::to_string(p.y); }
    int Xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        return RunPumping(*display, args);
    }

    EmbeddedMatlabHost host;
    std::unique_ptr<X11Display> display;
    std::unique_ptr<Panel> panel;
};

TEST_F(X11PanelTest, ClickOnButtonTogglesItAndRunsItsCommand) {
    const POINT p = panel->Screen(kButton, 50, 20);
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [&] { return host.RecordedCommands().size() == 1; }));
    EXPECT_EQ(host.RecordedCommands()[0], "clicks = clicks + 1");
    EXPECT_EQ(panel->ctrl().getICValue(kButton, 0), 1.0);
    ASSERT_EQ(Xdotool({"sleep", "0.6", "click", "1"}), 0);  // past the double-click time
    ASSERT_TRUE(PumpUntil(*display, [&] { return host.RecordedCommands().size() == 2; }));
    EXPECT_EQ(panel->ctrl().getICValue(kButton, 0), 0.0);
}

TEST_F(X11PanelTest, TextTypedIntoAnEditBoxReachesTheScriptWhenTheBoxIsLeft) {
    const POINT box = panel->Screen(kEdit, 10, 10), button = panel->Screen(kButton, 50, 20);
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(box.x), std::to_string(box.y), "click", "1"}),
              0);
    ASSERT_TRUE(PumpUntil(*display, [&] { return GetFocus() == panel->IC(kEdit); }));
    ASSERT_EQ(Xdotool({"type", "--delay", "20", "42.5"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [&] { return panel->ctrl().getICString(kEdit, 0) == "42.5"; }))
        << panel->ctrl().getICString(kEdit, 0);
    EXPECT_EQ(panel->ctrl().getICValue(kEdit, 0), 42.5);
    EXPECT_TRUE(host.RecordedCommands().empty());
    // Leaving the box (a click on the button) runs its command, then the button's.
    ASSERT_EQ(
        Xdotool({"mousemove", std::to_string(button.x), std::to_string(button.y), "click", "1"}),
        0);
    ASSERT_TRUE(PumpUntil(*display, [&] { return host.RecordedCommands().size() == 2; }));
    EXPECT_EQ(host.RecordedCommands()[0], "edited");
    EXPECT_EQ(host.RecordedCommands()[1], "clicks = clicks + 1");
}

TEST_F(X11PanelTest, DragOnWaveFormShowsTheCursorReadOut) {
    // Pixel 10 of the plot (its left edge is at x 40) with dt 0.01.
    const POINT a = panel->Screen(kWave, 45, 100), b = panel->Screen(kWave, 50, 100);
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(a.x), std::to_string(a.y), "mousedown", "1"}),
              0);
    ASSERT_TRUE(PumpUntil(*display, [] { return TrackingTooltip().visible; }));
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(b.x), std::to_string(b.y)}), 0);
    ASSERT_TRUE(PumpUntil(*display, [] {
        return TrackingTooltip().text.rfind("X:0.100000    Y:", 0) == 0;
    })) << TrackingTooltip().text;
    char expected[64];
    std::snprintf(expected, sizeof expected, "X:0.100000    Y:%f", Ramp(100)[10]);
    EXPECT_EQ(TrackingTooltip().text, expected);
    // The tip is an X window of its own, above the panel.
    EXPECT_NE(display->XWindowOf(TrackingTooltip().window), 0u);
    ASSERT_EQ(Xdotool({"mouseup", "1"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [] { return !TrackingTooltip().visible; }));
}

TEST_F(X11PanelTest, CopyDataReachesTheDesktopClipboardExactly) {
    display->QueueModalAnswer(ModalAnswer{ModalKind::kMenu, 3, ""});
    const POINT t = panel->Screen(kWave, 305 - 22, 20);  // the table button
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(t.x), std::to_string(t.y), "click", "1"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [] { return GetClipboardText().has_value(); }));
    std::string out;
    ASSERT_EQ(RunPumping(*display, {"xclip", "-selection", "clipboard", "-o"}, &out), 0);
    ASSERT_EQ(out, *GetClipboardText());
    EXPECT_EQ(out.rfind("Data_Length,Data_interval,Data1,Dat2,...,DataN\r\n250\r\n0.010000\r\n", 0),
              0u)
        << out.substr(0, 80);
}

TEST_F(X11PanelTest, TableMenuIsARealPopupChosenByKeysAndDismissedByAClickOutside) {
    // No answer queued: the menu runs on real input. One client opens it and
    // goes on typing while the menu's modal loop waits for the server.
    const POINT t = panel->Screen(kWave, 305 - 22, 20);
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(t.x), std::to_string(t.y), "click", "1", "sleep",
                       "0.4", "key", "Down", "Down", "Down", "Return"}),
              0);
    ASSERT_TRUE(PumpUntil(*display, [] { return GetClipboardText().has_value(); }));
    EXPECT_EQ(GetClipboardText()->rfind("Data_Length,Data_interval,", 0), 0u);

    // Again, then a click far outside every window of ours dismisses it.
    const DWORD before = GetClipboardSequence();
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(t.x), std::to_string(t.y), "click", "1", "sleep",
                       "0.4", "mousemove", "1200", "1000", "click", "1"}),
              0);
    display->Pump();
    EXPECT_EQ(GetClipboardSequence(), before) << "a dismissed menu copies nothing";
    // The panel still answers.
    const POINT p = panel->Screen(kButton, 50, 20);
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", "1"}), 0);
    ASSERT_TRUE(PumpUntil(*display, [&] { return host.RecordedCommands().size() == 1; }));
}

TEST_F(X11PanelTest, RightClickShowsTheAboutBoxAsATransientDialogThatEnterCloses) {
    // The box is modal: it runs inside the click. A second client (a thread
    // with its own connection) watches the server meanwhile.
    struct Seen {
        std::atomic<bool> found{false};
        ::Window transientFor = 0;
        bool dialogType = false;
    } seen;
    std::atomic<bool> stop{false};
    std::thread watcher([&] {
        ::Display* probe = XOpenDisplay(nullptr);
        while (!stop && !seen.found) {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            XQueryTree(probe, DefaultRootWindow(probe), &root, &parent, &children, &n);
            for (unsigned i = 0; i < n && !seen.found; ++i) {
                char* name = nullptr;
                XWindowAttributes attrs;
                if (!XGetWindowAttributes(probe, children[i], &attrs) ||
                    attrs.map_state != IsViewable || !XFetchName(probe, children[i], &name))
                    continue;
                const bool about = std::string(name) == "About Korvane";
                XFree(name);
                if (!about) continue;
                XGetTransientForHint(probe, children[i], &seen.transientFor);
                Atom type = 0;
                int format = 0;
                unsigned long count = 0, after = 0;
                unsigned char* data = nullptr;
                if (XGetWindowProperty(
                        probe, children[i], XInternAtom(probe, "_NET_WM_WINDOW_TYPE", False), 0, 1,
                        False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
                    data) {
                    seen.dialogType = *reinterpret_cast<Atom*>(data) ==
                                      XInternAtom(probe, "_NET_WM_WINDOW_TYPE_DIALOG", False);
                    XFree(data);
                }
                seen.found = true;
            }
            if (children) XFree(children);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XCloseDisplay(probe);
    });
    const POINT p = panel->Screen(kButton, 50, 20);
    const int rc = Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", "3",
                            "sleep", "0.8", "key", "Return"});
    stop = true;
    watcher.join();
    ASSERT_EQ(rc, 0);
    ASSERT_TRUE(seen.found) << "the About box was shown on the server";
    EXPECT_EQ(seen.transientFor, display->XWindowOf(panel->frame()));
    EXPECT_TRUE(seen.dialogType);
    // Enter closed it and the panel goes on: no command ran for the right button.
    for (HWND h : GetTopLevelWindows()) {
        char text[64] = {0};
        GetWindowTextA(h, text, sizeof text);
        EXPECT_FALSE(IsWindowVisible(h) && std::string(text) == "About Korvane");
    }
    EXPECT_TRUE(host.RecordedCommands().empty());
}

TEST_F(X11PanelTest, DoubleClickCopiesThePlotAsPng) {
    const POINT p = panel->Screen(kWave, 100, 100);
    ASSERT_EQ(Xdotool({"mousemove", std::to_string(p.x), std::to_string(p.y), "click", "--repeat",
                       "2", "--delay", "50", "1"}),
              0);
    ASSERT_TRUE(PumpUntil(*display, [] { return GetClipboardBitmap() != nullptr; }));
    std::string png;
    ASSERT_EQ(
        RunPumping(*display, {"xclip", "-selection", "clipboard", "-o", "-t", "image/png"}, &png),
        0);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
}

// A client that reads the window right after a burst of setters (each
// followed by the pump a host runs after a call) sees the last picture, and
// so does one that reads it right after a single setter that woke an idle
// server: the one time its requests and ours arrive together, and the
// server may serve either first. Nothing is lost or late.
TEST_F(X11PanelTest, AnotherClientSeesTheLastPictureRightAfterABurstOfSetters) {
    const unsigned long xwin = display->XWindowOf(panel->frame());
    ASSERT_NE(xwin, 0u);
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    auto pixelsNotShown = [&] {
        XImage* img = XGetImage(dpy, xwin, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        if (!img) return -1;
        PixelView ours{};
        if (!GetWindowFramebuffer(panel->frame(), &ours)) return -1;
        int differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if ((static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF) !=
                    (ours.row(y)[x] & 0xFFFFFF))
                    ++differ;
        XDestroyImage(img);
        return differ;
    };
    for (int burst = 0; burst < 4; ++burst) {
        SCOPED_TRACE(burst);
        for (int i = 0; i < 25; ++i) {
            panel->ctrl().setICValue(kButton, 0, (i + burst) % 2);
            display->Pump();
            host.SetRowVector("y", std::vector<double>(100, 4.0 * i + burst));
            panel->ctrl().setICArray(kWave, 0, 100, "y", 0.01, 0);
            display->Pump();
            panel->ctrl().setICString(kEdit, 0, std::to_string(i * 7 + burst).c_str());
            display->Pump();
        }
        EXPECT_EQ(pixelsNotShown(), 0);
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            display->Sync();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            host.SetRowVector("y", std::vector<double>(100, 9.0 * i + burst));
            panel->ctrl().setICArray(kWave, 0, 100, "y", 0.01, 0);
            display->Pump();
            EXPECT_EQ(pixelsNotShown(), 0);
        }
    }
    XCloseDisplay(dpy);
}

TEST_F(X11PanelTest, ServerPictureEqualsTheHeadlessSnapshotOfTheSamePanel) {
    const unsigned long xwin = display->XWindowOf(panel->frame());
    ASSERT_NE(xwin, 0u);
    ::Display* dpy = XOpenDisplay(nullptr);
    XImage* img = XGetImage(dpy, xwin, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    ASSERT_NE(img, nullptr);
    std::vector<std::uint32_t> live;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            live.push_back(static_cast<std::uint32_t>(XGetPixel(img, x, y)) & 0xFFFFFF);
    XDestroyImage(img);
    XCloseDisplay(dpy);

    panel.reset();
    display.reset();
    HeadlessDisplay headless;
    panel = std::make_unique<Panel>(&host);
    panel->ctrl().setICArray(kWave, 0, 100, "y", 0.01, 0);
    headless.Pump();
    int differ = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = headless.WindowPixel(panel->frame(), x, y);
            const std::uint32_t rgb = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            if (rgb != live[static_cast<std::size_t>(y) * kWidth + x]) ++differ;
        }
    EXPECT_EQ(differ, 0);
    panel.reset();
}

}  // namespace
