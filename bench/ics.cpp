// Speed of the first instruments on a headless control: one paint of each IC
// at its example size and at hostile sizes, setICArray of 1000 samples into a WaveForm (with the
// repaints it causes), and a full container repaint with 20 ICs on 640 x 480.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench_panel.h"
#include "container/ic_support.h"
#include "container/kind_description.h"
#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/ole/com.h"
#include "platform/user/user.h"

using namespace win;
using bench::Panel;

namespace {

struct ICCase {
    const char* name;
    const char* key;
    const char* p1;
    const char* p2;
    const char* p3;
    const char* p4;
};

const ICCase kHandCases[] = {
    {"LED 6 digits 204x64", "LED", "10,10,204,64", "0,10,6,1", "3.5", ""},
    {"Progress bar 212x40", "Progress", "10,10,212,40", "1,12,0,15", "42.9", ""},
    {"Progress wedge 160x70", "Progress", "10,10,160,70", "2,9,12,7", "65", ""},
    {"Progress upward 70x150", "Progress", "10,10,70,150", "3,9,10,7", "65", ""},
    {"Meter style 4 200x105", "Meter", "10,10,200,150", "10,10,15,1,12,1,1,4", "0,100,50", ""},
    {"Meter style 0 160x", "Meter", "10,10,160,160", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1", ""},
    {"Meter style 3 200x120", "Meter", "10,10,200,150", "10,10,14,1,12,1,1,3", "0,100,50,10,12,6,1",
     ""},
    {"Button style 0 100x40", "Button", "10,10,100,40", "12,1,0", "Off/On", "0,6316128,0,2"},
    {"Button style 5 40x80", "Button", "10,10,40,80", "12,1,0", "", "5,6316128,12,1"},
    {"WaveForm mode 0 305x200", "WaveForm", "10,10,305,200", "40,0,100,15,1,9", "0,100", ""},
    {"WaveForm mode 1 305x200", "WaveForm", "10,10,305,200", "40,1,1000,15,1,9", "0,100", ""},
    {"Knob style 0 120x130", "Knob", "10,10,120,120", "4,6,9,1,12,10", "0,100,35,1,1,0", ""},
    {"RSwitch 100x110", "RSwitch", "10,10,100,100", "4,6,9,1,12,4", "1,3", ""},
    {"RMeter 160x160", "RMeter", "10,10,160,160", "5,5,15,0,12,8", "0,100,40,60,80,1,0", ""},
    {"LAMP round 41x41", "LAMP", "10,10,41,30", "12,10,9,8,1,0", "", ""},
    {"ScrollBar style 0 60x200", "ScrollBar", "10,10,60,200", "0,7,12,1,0,15,10,0",
     "0,100,25,0,1,1", ""},
    {"ScrollBar range 200x50", "ScrollBar", "10,10,200,50", "0,7,12,1,0,15,10,3", "0,100,20,70,1,1",
     ""},
    {"XButton 3 of 300x30", "XButton", "10,10,300,30", "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0"},
    {"Select 4 boxes 200x60", "Select", "10,10,200,60", "10,1,0", "a#b#c#d", "3,15,0,4,2"},
    {"Digital 100x30", "Digital", "10,10,100,30", "12,1,0", "100,0,1,50", ""},
    {"Tempature 60x220", "Tempature", "10,10,60,200", "30,10,10,10", "15,7,12,0,10,0,1",
     "0,100,25,1"},
    {"DigitalMeter tape 80x220", "DigitalMeter", "10,10,80,220", "0,0,0,0", "15,7,12,0,10,0,0",
     "0,100,40,1"},
    {"Gird 300x200", "Gird", "10,10,300,200", "1,3,40,22,18,4,9", "Time,Volt,Amp", ""},
    {"COMBOX 90x24", "COMBOX", "10,10,90,24", "10,0,0,2", "10,20,50", ""},
    {"Arrow 100x20", "Arrow", "10,10,100,20", "12,1,1,0", "", ""},
    {"EdgeLine 200x100", "EdgeLine", "10,10,200,100", "2,4", "", ""},
    {"Font label 160x48", "Font", "10,10,160,48", "12,1,0", "Voltage", "0,7,0,1"},
};
// A kind the table leaves out is painted from its description's example.
const std::vector<ICCase>& Cases() {
    static const std::vector<ICCase> cases =
        WithEveryKind(std::vector<ICCase>(std::begin(kHandCases), std::end(kHandCases)),
                      [](const KindDescription& kind) {
                          auto at = [&](int i) { return kind.example[i] ? kind.example[i] : ""; };
                          return ICCase{kind.key, kind.key, at(0), at(1), at(2), at(3)};
                      });
    return cases;
}

std::vector<double> Wave(int n) {
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i) v[i] = 50 + 40 * std::sin(i * 0.05);
    return v;
}

void BM_PaintIC(benchmark::State& state) {
    const ICCase& c = Cases()[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(c.name);
    Panel panel(640, 480);
    panel.Add(c.key, 1, c.p1, c.p2, c.p3, c.p4, "");
    if (std::string(c.key) == "WaveForm") {
        panel.host().SetRowVector("w", Wave(1000));
        panel.ctrl().setICArray(1, 0, std::string(c.p2)[3] == '1' ? 1000 : 300, "w", 0.01, 0);
    }
    HWND ic = panel.IC(1);
    for (auto _ : state) {
        RedrawWindow(ic, nullptr, nullptr, kRepaintFlags);
        panel.Drain();
    }
}
BENCHMARK(BM_PaintIC)
    ->DenseRange(0, static_cast<int>(Cases().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

// Hostile sizes: ICs far larger than the 640 x 480 panel or far outside it,
// and fields far out of range. A repaint costs what the visible part costs
// (the goal is at most 20 ms; hostile_sizes_test bounds every field).
const ICCase kHostileCases[] = {
    {"Button lever 1000000 wide at x -2^31", "Button", "-2147483648,10,1000000,80", "11,1,1", "",
     "5,41120,0,2"},
    {"Button rocker 2^31-1 high on", "Button", "10,10,36,2147483647", "11,1,1", "", "2,41120,0,2"},
    {"Meter own size 2^31-1 wide", "Meter", "10,10,2147483647,140", "8,8,15,1,12,1,1,-1",
     "0,100,65,10,12,6,1", ""},
    {"RMeter 30000 zone -1000000", "RMeter", "10,10,30000,30000", "5,5,15,0,12,-1000000",
     "0,100,40,60,80,1,0", ""},
    {"RMeter 30000 over the panel", "RMeter", "-15000,-15000,30000,30000", "5,5,15,0,12,8",
     "0,100,40,60,80,1,0", ""},
    {"Knob 30000 over the panel", "Knob", "-15000,-15000,30000,30000", "4,6,9,1,12,10",
     "0,100,35,1,1,2", ""},
    {"DigitalMeter 2^31-1 divisions", "DigitalMeter", "10,10,80,220", "0,0,0,0",
     "15,7,12,0,2147483647,0,0,1", "0,100,40,1"},
    {"Image 30000 over the panel", "Image", "-15000,-15000,30000,30000", "1", "", ""},
};

void BM_PaintHostileIC(benchmark::State& state) {
    const ICCase& c = kHostileCases[state.range(0)];
    state.SetLabel(c.name);
    Panel panel(640, 480);
    panel.Add(c.key, 1, c.p1, c.p2, c.p3, c.p4, "");
    panel.ctrl().setICValue(1, 0, 1);  // switched on
    HWND ic = panel.IC(1);
    for (auto _ : state) {
        RedrawWindow(ic, nullptr, nullptr, kRepaintFlags);
        panel.Drain();
    }
}
BENCHMARK(BM_PaintHostileIC)
    ->DenseRange(0, sizeof kHostileCases / sizeof kHostileCases[0] - 1)
    ->Unit(benchmark::kMicrosecond);

// setICArray of 1000 samples: the copy into the slot, the WaveForm's repaint
// at the end of the write and the container's repaint that every setter ends
// with.
void BM_SetICArray1000(benchmark::State& state) {
    Panel panel(640, 480);
    panel.Add("WaveForm", 1, "10,10,305,200", "40,1,1000,15,1,9", "0,100");
    panel.host().SetRowVector("w", Wave(1000));
    for (auto _ : state) {
        panel.ctrl().setICArray(1, 0, 1000, "w", 0.01, 0);
        panel.Drain();
    }
}
BENCHMARK(BM_SetICArray1000)->Unit(benchmark::kMicrosecond);

// A full container repaint with 20 ICs of these kinds on 640 x 480.
void BM_ContainerRepaint20(benchmark::State& state) {
    Panel panel(640, 480);
    int id = 1;
    for (int row = 0; row < 4; ++row) {
        const int y = 10 + row * 115;
        std::string p;
        auto at = [&](int x, int w, int h) {
            return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                   std::to_string(h);
        };
        panel.Add("LED", id++, at(10, 120, 40).c_str(), "0,10,5,1", "3.5");
        panel.Add("Progress", id++, at(10, 120, 30).c_str(), "1,12,0,15", "42");
        p = at(140, 140, 140);
        panel.Add("Meter", id++, p.c_str(), "8,8,15,1,12,1,1,4", "0,100,50,10,12,6,1");
        panel.Add("Button", id++, at(290, 90, 36).c_str(), "11,1,1", "Off/On", "0,6316128,0,2", "");
        p = at(390, 240, 104);
        panel.Add("WaveForm", id, p.c_str(), "40,0,100,15,1,9", "0,100");
        panel.host().SetRowVector("w", Wave(300));
        panel.ctrl().setICArray(id++, 0, 300, "w", 0.01, 0);
    }
    for (auto _ : state) {
        RedrawWindow(panel.ctrl().m_hWnd, nullptr, nullptr, kRepaintFlags);
        panel.Drain();
    }
    state.SetLabel(std::to_string(id - 1) + " ICs");
}
BENCHMARK(BM_ContainerRepaint20)->Unit(benchmark::kMicrosecond);

}  // namespace
