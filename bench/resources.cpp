// What long runs cost: a control with one instrument of each kind made and
// destroyed over and over (the resident set must not grow beyond noise: no
// window, object, buffer or cache of ours accumulates), and setters on a
// panel of 50 instruments, each of which repaints the panel. The counters
// report the resident set (MiB) after a warm-up round and at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "container/kind_description.h"
#include "container/tooltip.h"
#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/ole/com.h"
#include "platform/user/user.h"

using namespace win;

namespace {

double ResidentMiB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

struct Kind {
    const char* key;
    const char* p[5];
};

// One of each kind, as a script writes them.
const Kind kHandKinds[] = {
    {"Button", {"10,10,90,36", "11,1,1", "On", "0,41120,0,2", "cmd"}},
    {"Arrow", {"110,10,100,20", "12,1,1,0"}},
    {"Digital", {"220,10,100,30", "12,1,0", "100,0,1,50"}},
    {"COMBOX", {"330,10,90,24", "10,0,0,2", "10,20,50"}},
    {"EdgeLine", {"430,10,95,60", "3,4"}},
    {"EDIT", {"530,10,100,24", "16,0,0", "12.5"}},
    {"GeoButton", {"10,80,80,60", "12,1,0", "Oval", "1,6316128,15,2"}},
    {"AppButton", {"100,80,60,40", "3", "0,7,0,1"}},
    {"Gird", {"170,80,200,120", "1,3,40,22,18,4,9", "Time,Volt,Amp"}},
    {"Image", {"380,80,64,48", "1", ""}},
    {"Knob", {"450,80,120,120", "4,6,9,1,12,10", "0,100,35,1,1,0"}},
    {"RSwitch", {"10,210,100,100", "4,6,9,1,12,4", "1,3"}},
    {"Font", {"120,210,160,48", "12,1,0", "Voltage", "0,7,0,1"}},
    {"LAMP", {"290,210,41,30", "12,10,9,8,1,0"}},
    {"RMeter", {"340,210,160,160", "5,5,15,0,12,8", "0,100,40,60,80,1,0"}},
    {"ScrollBar", {"510,210,60,200", "0,7,12,1,0,15,10,0", "0,100,25,0,1,1"}},
    {"Meter", {"10,320,140,140", "8,8,15,1,12,1,1,0", "0,100,65,10,12,6,1"}},
    {"Tempature", {"160,320,60,200", "30,10,10,10", "15,7,12,0,10,0,1", "0,100,25,1"}},
    {"DigitalMeter", {"230,320,80,200", "0,0,0,0", "15,7,12,0,10,0,0", "0,100,40,1"}},
    {"Select", {"320,380,200,60", "10,1,0", "one#two#three#four", "3,15,0,4,2"}},
    {"XButton", {"320,450,300,30", "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0"}},
    {"LED", {"580,10,100,40", "0,10,6,1", "3.5"}},
    {"Progress", {"580,60,100,30", "1,12,0,15", "42.9"}},
    {"WaveForm", {"580,100,200,120", "40,0,100,15,1,9", "-100,100"}},
};
// A kind the table leaves out comes with its description's example.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds =
        WithEveryKind(std::vector<Kind>(std::begin(kHandKinds), std::end(kHandKinds)),
                      [](const KindDescription& kind) {
                          return Kind{kind.key,
                                      {kind.example[0], kind.example[1], kind.example[2],
                                       kind.example[3], kind.example[4]}};
                      });
    return kinds;
}

class Host {
  public:
    Host() : m_display(HeadlessDisplay::Options{1024, 768, RGB(0, 128, 128)}), m_scoped(&m_host) {
        static_cast<void>(DllCanUnloadNow());
        WNDCLASSA wc{};
        if (!GetClassInfoA(nullptr, "VelmoraResourceHost", &wc)) {
            wc.lpfnWndProc = &DefWindowProcA;
            wc.lpszClassName = "VelmoraResourceHost";
            RegisterClassA(&wc);
        }
        m_frame = CreateWindowExA(0, "VelmoraResourceHost", "bench", WS_CLIPCHILDREN, 0, 0, 800,
                                  600, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(m_frame, SW_SHOW);
    }
    ~Host() { DestroyWindow(m_frame); }
    CVelmoraCtrl* NewControl() {
        auto* c = new CVelmoraCtrl;
        RECT rc{0, 0, 800, 600};
        c->DoVerb(OLEIVERB_INPLACEACTIVATE, m_frame, &rc);
        return c;
    }
    HeadlessDisplay& display() { return m_display; }
    EmbeddedMatlabHost& host() { return m_host; }

  private:
    HeadlessDisplay m_display;
    EmbeddedMatlabHost m_host;
    ScopedMatlabHost m_scoped;
    HWND m_frame = nullptr;
};

void FillEveryKind(CVelmoraCtrl* c, int firstId) {
    int id = firstId;
    for (const Kind& k : Kinds())
        c->addIC2Container(k.key, id++, k.p[0], k.p[1] ? k.p[1] : "", k.p[2] ? k.p[2] : "",
                           k.p[3] ? k.p[3] : "", k.p[4] ? k.p[4] : "", "", "", "");
}

// One cycle: a control, one instrument of each kind, a value and a string
// for each, a repaint, a press on the knob (the tracking tip), and the
// control destroyed.
void Cycle(Host& h) {
    CVelmoraCtrl* c = h.NewControl();
    FillEveryKind(c, 1);
    for (int id = 1; id <= static_cast<int>(Kinds().size()); ++id) {
        c->setICValue(id, 0, id);
        c->setICString(id, 0, "1,1,SET,2.5");
    }
    POINT knob{500, 130};
    ClientToScreen(c->m_hWnd, &knob);
    h.display().AdvanceTime(1000);
    h.display().Click(knob.x, knob.y);
    h.display().TakeDamage();
    c->Close();
    c->Release();
    h.display().Pump();
}

void BM_CreateDeleteEveryKind(benchmark::State& state) {
    Host h;
    for (int i = 0; i < 200; ++i) Cycle(h);  // caches and kept buffers settle
    const double warm = ResidentMiB();
    for (auto _ : state) Cycle(h);
    state.counters["rss_warm_MiB"] = warm;
    state.counters["rss_end_MiB"] = ResidentMiB();
    state.counters["rss_growth_MiB"] = ResidentMiB() - warm;
}
BENCHMARK(BM_CreateDeleteEveryKind)->Iterations(100000)->Unit(benchmark::kMicrosecond);

// 10^4 setters (value and string by turns) on a panel of 50 instruments:
// each repaints the whole panel.
void BM_SettersOn50Instruments(benchmark::State& state) {
    Host h;
    CVelmoraCtrl* c = h.NewControl();
    FillEveryKind(c, 1);
    FillEveryKind(c, 101);
    c->addIC2Container("LED", 201, "700,500,80,30", "0,10,4,1", "0", "", "", "", "", "");
    c->addIC2Container("Meter", 202, "650,400,100,100", "8,8,15,1,12,1,1,0", "0,100,65,10,12,6,1",
                       "", "", "", "", "");
    const double before = ResidentMiB();
    int n = 0;
    for (auto _ : state) {
        const int id = n % 2 ? 1 + n % 24 : 101 + n % 24;
        if (n % 3)
            c->setICValue(id, 0, n % 100);
        else
            c->setICString(id, 0, "12.5");
        h.display().TakeDamage();
        ++n;
    }
    state.counters["rss_growth_MiB"] = ResidentMiB() - before;
    c->Close();
    c->Release();
}
BENCHMARK(BM_SettersOn50Instruments)->Iterations(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
