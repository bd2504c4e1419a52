// setICValue on a 640 x 480 control with 20 instruments presented on an X
// server, beside the same on the headless display, and the presenting alone;
// with the floor any call that leaves its pixels on the server pays: a bare
// round trip, and the cheapest request sent, on the same connection.
// Needs an X server ($DISPLAY); run it as tests/x11/with-xvfb build/bin/bench_x11.
#include <X11/Xlib.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "../tests/control/hosted_control.h"
#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/display/x11/x11_display.h"
#include "platform/ole/com.h"
#include "platform/user/display_port.h"
#include "platform/user/user.h"

namespace {

using namespace win;

// The X server's display, or none with the benchmark marked skipped.
std::unique_ptr<X11Display> OpenOrSkip(benchmark::State& state) {
    auto display = X11Display::Open();
    if (!display) state.SkipWithError("no X server: run under tests/x11/with-xvfb");
    return display;
}

// A 640 x 480 control with 20 instruments in four rows of LED, Progress,
// Meter, Button and WaveForm, the mix of the container-repaint benchmark of
// the instruments, on whatever display is installed.
class BenchPanel {
  public:
    BenchPanel() : m_hosted(&m_host, "VelmoraBenchHost", 0, 0, 640, 480) {
        std::vector<double> wave(300);
        for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = 50 + 40 * std::sin(i * 0.05);
        m_host.SetRowVector("w", wave);
        int id = 1;
        for (int row = 0; row < 4; ++row) {
            const int y = 10 + row * 115;
            auto at = [&](int x, int yy, int w, int h) {
                return std::to_string(x) + "," + std::to_string(yy) + "," + std::to_string(w) +
                       "," + std::to_string(h);
            };
            Add("LED", id++, at(10, y, 120, 40), "0,10,5,1", "3.5", "");
            Add("Progress", id++, at(10, y + 50, 120, 30), "1,12,0,15", "42", "");
            Add("Meter", id++, at(140, y, 140, 140), "8,8,15,1,12,1,1,4", "0,100,50,10,12,6,1", "");
            Add("Button", id++, at(290, y, 90, 36), "11,1,1", "Off/On", "0,6316128,0,2");
            Add("WaveForm", id, at(390, y, 240, 104), "40,0,100,15,1,9", "0,100", "");
            m_hosted.ctrl().setICArray(id++, 0, 300, "w", 0.01, 0);
        }
    }
    // A Meter.
    void SetValue(double v) { m_hosted.ctrl().setICValue(3, 0, v); }

  private:
    void Add(const char* key, int id, const std::string& p1, const char* p2, const char* p3,
             const char* p4) {
        m_hosted.ctrl().addIC2Container(key, id, p1.c_str(), p2, p3, p4, "", "", "", "");
    }
    EmbeddedMatlabHost m_host;
    HostedControl m_hosted;
};

// Requests sent on the display's connection per iteration (every request
// takes the next sequence number), round trips waited for and pixels put.
class RequestCounter {
  public:
    explicit RequestCounter(X11Display& display)
        : m_display(display),
          m_dpy(static_cast<::Display*>(display.Connection())),
          m_first(XNextRequest(m_dpy)),
          m_start(display.SentTraffic()) {}
    void Report(benchmark::State& state) const {
        auto perCall = [&](double total) {
            return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
        };
        const X11Display::Traffic& t = m_display.SentTraffic();
        state.counters["requests"] = perCall(static_cast<double>(XNextRequest(m_dpy) - m_first));
        state.counters["roundtrips"] =
            perCall(static_cast<double>(t.roundTrips - m_start.roundTrips));
        state.counters["pixels"] = perCall(static_cast<double>(t.pixels - m_start.pixels));
    }

  private:
    X11Display& m_display;
    ::Display* m_dpy;
    unsigned long m_first;
    X11Display::Traffic m_start;
};

// setICValue on the X server, followed by the display pumped; with
// `settle`, ended instead as the script gateway ends every call: pending
// paints done, then the display settled (the pixels on the server for any
// client).
void SetICValueOnServer(benchmark::State& state, bool settle) {
    auto display = OpenOrSkip(state);
    if (!display) return;
    {
        BenchPanel panel;
        display->Pump();
        display->Sync();
        RequestCounter requests(*display);
        double v = 0;
        for (auto _ : state) {
            panel.SetValue(v);
            v = v >= 100 ? 0 : v + 1;
            if (settle) {
                UpdateAllWindows();
                display->Settle();
            } else {
                display->Pump();
            }
        }
        requests.Report(state);
    }
    display->Sync();
    state.counters["shm"] = display->UsesSharedMemory() ? 1 : 0;
}

// From a setICValue call to the pixels being on the X server.
void BM_SetICValueToServer(benchmark::State& state) {
    SetICValueOnServer(state, true);
}
BENCHMARK(BM_SetICValueToServer)->Unit(benchmark::kMicrosecond);

// setICValue with the display pumped after it, as a script's call is: on
// the X server, and on the headless display as the anchor.
void BM_SetICValueX11(benchmark::State& state) {
    SetICValueOnServer(state, false);
}
BENCHMARK(BM_SetICValueX11)->Unit(benchmark::kMicrosecond);

void BM_SetICValueHeadless(benchmark::State& state) {
    HeadlessDisplay display;
    BenchPanel panel;
    display.Pump();
    double v = 0;
    for (auto _ : state) {
        panel.SetValue(v);
        v = v >= 100 ? 0 : v + 1;
        display.Pump();
        display.TakeDamage();
    }
}
BENCHMARK(BM_SetICValueHeadless)->Unit(benchmark::kMicrosecond);

// The presenting part alone: a whole 640 x 480 framebuffer to the server.
void BM_PresentWholeWindow(benchmark::State& state) {
    auto display = OpenOrSkip(state);
    if (!display) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "VelmoraBenchPlain";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "VelmoraBenchPlain", "", WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
    display->Pump();
    display->Sync();
    const RECT all{0, 0, 640, 480};
    PixelView fb{};
    GetWindowFramebuffer(frame, &fb);
    std::uint32_t colour = 0;
    for (auto _ : state) {
        // A new picture every time: an unchanged one is not sent again.
        state.PauseTiming();
        colour ^= 0x00FFFFFF;
        for (int y = 0; y < fb.height; ++y) std::fill(fb.row(y), fb.row(y) + fb.width, colour);
        state.ResumeTiming();
        display->Present(frame, all);
        display->Sync();
    }
    DestroyWindow(frame);
    state.counters["shm"] = display->UsesSharedMemory() ? 1 : 0;
}
BENCHMARK(BM_PresentWholeWindow)->Unit(benchmark::kMicrosecond);

// The floor: a bare round trip on the display's connection (XSync: what the
// server costs to wake, answer and be heard), and the cheapest request
// written out (a no-op and a flush: one write, no answer).
void BM_X11RoundTrip(benchmark::State& state) {
    auto display = OpenOrSkip(state);
    if (!display) return;
    ::Display* dpy = static_cast<::Display*>(display->Connection());
    XSync(dpy, False);
    for (auto _ : state) XSync(dpy, False);
}
BENCHMARK(BM_X11RoundTrip)->Unit(benchmark::kMicrosecond);

// The round trip as the display waits for it (a message to itself, watched
// for a while before it sleeps).
void BM_X11DisplayRoundTrip(benchmark::State& state) {
    auto display = OpenOrSkip(state);
    if (!display) return;
    display->Sync();
    for (auto _ : state) display->Sync();
}
BENCHMARK(BM_X11DisplayRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_X11RequestAndFlush(benchmark::State& state) {
    auto display = OpenOrSkip(state);
    if (!display) return;
    ::Display* dpy = static_cast<::Display*>(display->Connection());
    XSync(dpy, False);
    for (auto _ : state) {
        XNoOp(dpy);
        XFlush(dpy);
    }
    XSync(dpy, False);
}
BENCHMARK(BM_X11RequestAndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
