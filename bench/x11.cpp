// From a setICValue call to the pixels being on the X server (XSync), for a
// 640 x 480 control with 20 instruments. Needs an X server ($DISPLAY); run it
// as tests/x11/with-xvfb build/bin/bench_x11.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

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
    // 20 instruments over the panel: meters, LEDs, progress bars, buttons.
    int id = 1;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col, ++id) {
            const int x = 10 + col * 125, y = 10 + row * 115;
            char p1[64];
            std::snprintf(p1, sizeof p1, "%d,%d,110,100", x, y);
            switch ((row * 5 + col) % 4) {
                case 0:
                    ctrl->addIC2Container("Meter", id, p1, "8,4,15,0,12,1,1,0",
                                          "0,100,25,10,12,6,1", "", "", "", "", "");
                    break;
                case 1:
                    std::snprintf(p1, sizeof p1, "%d,%d,110,30", x, y);
                    ctrl->addIC2Container("LED", id, p1, "5,2,12,0", "0,100", "", "", "", "", "");
                    break;
                case 2:
                    std::snprintf(p1, sizeof p1, "%d,%d,110,24", x, y);
                    ctrl->addIC2Container("Progress", id, p1, "0,10,12,15", "0,100", "", "", "", "",
                                          "");
                    break;
                default:
                    std::snprintf(p1, sizeof p1, "%d,%d,100,40", x, y);
                    ctrl->addIC2Container("Button", id, p1, "12,1,0", "Off/On", "0,7,0,2", "", "",
                                          "", "");
                    break;
            }
        }
    }
    display->Pump();
    display->Sync();
    double v = 0;
    for (auto _ : state) {
        ctrl->setICValue(1, 0, v);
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
