// From a setICValue call to the pixels being on the X server (XSync), for a
// 640 x 480 control with 20 instruments. Needs an X server ($DISPLAY); run it
// as tests/x11/with-xvfb build/bin/bench_x11.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/x11/x11_display.h"
#include "platform/ole/com.h"
#include "platform/user/user.h"

namespace {

using namespace win;

void BM_SetICValueToServer(benchmark::State& state) {
    auto display = X11Display::Open();
    if (!display) {
        state.SkipWithError("no X server: run under tests/x11/with-xvfb");
        return;
    }
    EmbeddedMatlabHost host;
    ScopedMatlabHost scoped(&host);
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "VelmoraBenchHost";
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "VelmoraBenchHost", "", WS_CLIPCHILDREN, 0, 0, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
    auto* ctrl = new CVelmoraCtrl;
    RECT rc{0, 0, 640, 480};
    ctrl->DoVerb(OLEIVERB_INPLACEACTIVATE, frame, &rc);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    // 20 instruments in four rows of LED, Progress, Meter, Button and
    // WaveForm, the mix of the container-repaint benchmark of the instruments.
    std::vector<double> wave(300);
    for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = 50 + 40 * std::sin(i * 0.05);
    host.SetRowVector("w", wave);
    int id = 1;
    for (int row = 0; row < 4; ++row) {
        const int y = 10 + row * 115;
        auto at = [&](int x, int yy, int w, int h) {
            return std::to_string(x) + "," + std::to_string(yy) + "," + std::to_string(w) + "," +
                   std::to_string(h);
        };
        ctrl->addIC2Container("LED", id++, at(10, y, 120, 40).c_str(), "0,10,5,1", "3.5", "", "",
                              "", "", "");
        ctrl->addIC2Container("Progress", id++, at(10, y + 50, 120, 30).c_str(), "1,12,0,15", "42",
                              "", "", "", "", "");
        ctrl->addIC2Container("Meter", id++, at(140, y, 140, 140).c_str(), "8,8,15,1,12,1,1,4",
                              "0,100,50,10,12,6,1", "", "", "", "", "");
        ctrl->addIC2Container("Button", id++, at(290, y, 90, 36).c_str(), "11,1,1", "Off/On",
                              "0,6316128,0,2", "", "", "", "");
        ctrl->addIC2Container("WaveForm", id, at(390, y, 240, 104).c_str(), "40,0,100,15,1,9",
                              "0,100", "", "", "", "", "");
        ctrl->setICArray(id++, 0, 300, "w", 0.01, 0);
    }
    display->Pump();
    display->Sync();
    double v = 0;
    for (auto _ : state) {
        ctrl->setICValue(3, 0, v);  // a Meter
        v = v >= 100 ? 0 : v + 1;
        display->Sync();
    }
    ctrl->Close();
    ctrl->Release();
    DestroyWindow(frame);
    state.counters["shm"] = display->UsesSharedMemory() ? 1 : 0;
}
BENCHMARK(BM_SetICValueToServer)->Unit(benchmark::kMillisecond);

// The presenting part alone: a whole 640 x 480 framebuffer to the server.
void BM_PresentWholeWindow(benchmark::State& state) {
    auto display = X11Display::Open();
    if (!display) {
        state.SkipWithError("no X server: run under tests/x11/with-xvfb");
        return;
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = &DefWindowProcA;
    wc.lpszClassName = "VelmoraBenchPlain";
    RegisterClassA(&wc);
    HWND frame = CreateWindowExA(0, "VelmoraBenchPlain", "", WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                 nullptr, nullptr, nullptr);
    display->Pump();
    display->Sync();
    const RECT all{0, 0, 640, 480};
    for (auto _ : state) {
        display->Present(frame, all);
        display->Sync();
    }
    DestroyWindow(frame);
    state.counters["shm"] = display->UsesSharedMemory() ? 1 : 0;
}
BENCHMARK(BM_PresentWholeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
