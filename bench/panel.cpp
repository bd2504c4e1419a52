// What one setter costs as the panel and the data grow, with kept pictures
// and merged traces on and, as the anchor in the same run, off:
// setICValue on panels of 1 to 200 small instruments of six kinds, the
// WaveForm's paint of 1e3 to 1e6 samples, and setICArray of 1e5 samples.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench_panel.h"
#include "platform/user/picture_retention.h"

using namespace win;
using bench::Panel;
using bench::Retention;

namespace {

struct Kind {
    const char* key;
    int width;
    const char* p2;
    const char* p3;
    const char* p4;
};

// The six kinds of the panel, each about 70 x 40, none overlapping another.
const Kind kKinds[] = {
    {"LED", 70, "0,10,4,1", "3.5", ""},
    {"Progress", 70, "1,12,0,15", "42", ""},
    {"Button", 70, "12,1,0", "Off/On", "0,6316128,0,2"},
    {"LAMP", 40, "12,10,9,8,1,0", "", ""},  // round: as high as it is wide
    {"Digital", 70, "12,1,0", "100,0,1,50", ""},
    {"ScrollBar", 70, "0,7,12,1,0,15,10,3", "0,100,20,70,1,1", ""},
};

// n instruments in rows of ten; id 1 is an LED.
void FillPanel(Panel& panel, int n) {
    for (int i = 0; i < n; ++i) {
        const Kind& k = kKinds[i % 6];
        const std::string p1 = std::to_string(10 + (i % 10) * 78) + "," +
                               std::to_string(10 + (i / 10) * 48) + "," + std::to_string(k.width) +
                               ",40";
        panel.Add(k.key, i + 1, p1.c_str(), k.p2, k.p3, k.p4);
    }
}

void SetICValueOnPanel(benchmark::State& state, bool kept) {
    Retention retention(kept);
    const int n = static_cast<int>(state.range(0));
    Panel panel(800, 1000);
    FillPanel(panel, n);
    panel.Drain();
    double v = 0;
    for (auto _ : state) {
        panel.ctrl().setICValue(1, 0, v = v > 9000 ? 0 : v + 1);
        panel.Drain();
    }
    state.SetLabel(std::to_string(n) + " instruments");
}

void BM_SetICValuePanel(benchmark::State& state) {
    SetICValueOnPanel(state, true);
}
void BM_SetICValuePanelRepaintAll(benchmark::State& state) {
    SetICValueOnPanel(state, false);
}
BENCHMARK(BM_SetICValuePanel)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetICValuePanelRepaintAll)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond);

std::vector<double> Noise(int n) {
    std::vector<double> v(static_cast<std::size_t>(n));
    unsigned x = 12345;
    for (int i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[static_cast<std::size_t>(i)] = 50 + 40 * std::sin(i * 0.001) + (x >> 16) % 20 - 10.0;
    }
    return v;
}

// One paint of a mode-1 WaveForm showing all n samples in 305 x 200.
void WaveFormPaint(benchmark::State& state, bool merged) {
    Retention retention(merged);
    const int n = static_cast<int>(state.range(0));
    Panel panel(640, 480);
    const std::string p2 = "40,1," + std::to_string(n) + ",15,1,9";
    panel.Add("WaveForm", 1, "10,10,305,200", p2.c_str(), "0,100");
    panel.host().SetRowVector("w", Noise(n));
    panel.ctrl().setICArray(1, 0, n, "w", 0.01, 0);
    HWND ic = panel.IC(1);
    for (auto _ : state) {
        RedrawWindow(ic, nullptr, nullptr, kRepaintFlags);
        panel.Drain();
    }
    state.SetLabel(std::to_string(n) + " samples");
}
void BM_WaveFormPaint(benchmark::State& state) {
    WaveFormPaint(state, true);
}
void BM_WaveFormPaintPerSegment(benchmark::State& state) {
    WaveFormPaint(state, false);
}
BENCHMARK(BM_WaveFormPaint)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WaveFormPaintPerSegment)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond);

// setICArray of n samples shown whole: the copy in, the WaveForm's paint and
// the container's refresh.
void SetICArray(benchmark::State& state, bool kept) {
    Retention retention(kept);
    const int n = static_cast<int>(state.range(0));
    Panel panel(640, 480);
    const std::string p2 = "40,1," + std::to_string(n) + ",15,1,9";
    panel.Add("WaveForm", 1, "10,10,305,200", p2.c_str(), "0,100");
    panel.host().SetRowVector("w", Noise(n));
    for (auto _ : state) {
        panel.ctrl().setICArray(1, 0, n, "w", 0.01, 0);
        panel.Drain();
    }
    state.SetLabel(std::to_string(n) + " samples");
}
void BM_SetICArray(benchmark::State& state) {
    SetICArray(state, true);
}
void BM_SetICArrayRepaintAll(benchmark::State& state) {
    SetICArray(state, false);
}
BENCHMARK(BM_SetICArray)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetICArrayRepaintAll)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
