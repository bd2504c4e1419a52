// The Meter (style 4 example, 200 x 105, needle at 50) beside a QwtDial of
// the same size with a needle, each painted into an offscreen image in the
// same run, and a script's setICValue on the Meter beside QwtDial's setValue
// with a render; prints the times and the ratios of their medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <qwt_dial.h>
#include <qwt_dial_needle.h>

#include "container/ic_support.h"
#include "control/velmora_app.h"
#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"
#include "platform/display/headless/headless_display.h"
#include "platform/ole/com.h"
#include "platform/user/user.h"

namespace {

// The Meter on a control on the headless display.
class MeterPanel {
  public:
    MeterPanel()
        : m_display(win::HeadlessDisplay::Options{400, 300, win::RGB(0, 128, 128)}),
          m_scoped(&m_host) {
        static_cast<void>(DllCanUnloadNow());
        win::WNDCLASSA wc{};
        if (!win::GetClassInfoA(nullptr, "VelmoraQwtBenchHost", &wc)) {
            wc.lpfnWndProc = &win::DefWindowProcA;
            wc.lpszClassName = "VelmoraQwtBenchHost";
            win::RegisterClassA(&wc);
        }
        m_frame = win::CreateWindowExA(0, "VelmoraQwtBenchHost", "bench", win::WS_CLIPCHILDREN, 0,
                                       0, 300, 200, nullptr, nullptr, nullptr, nullptr);
        m_ctrl = new CVelmoraCtrl;
        win::RECT rc{0, 0, 300, 200};
        m_ctrl->DoVerb(win::OLEIVERB_INPLACEACTIVATE, m_frame, &rc);
        win::ShowWindow(m_frame, win::SW_SHOW);
        m_ctrl->addIC2Container("Meter", 12, "10,10,200,150", "10,10,15,1,12,1,1,4", "0,100,50", "",
                                "", "", "", "");
        m_display.TakeDamage();
    }
    ~MeterPanel() {
        m_ctrl->Close();
        m_ctrl->Release();
        win::DestroyWindow(m_frame);
    }
    win::HWND Meter() { return win::GetDlgItem(m_ctrl->m_hWnd, 12); }
    CVelmoraCtrl& ctrl() { return *m_ctrl; }
    win::HeadlessDisplay& display() { return m_display; }

  private:
    win::HeadlessDisplay m_display;
    EmbeddedMatlabHost m_host;
    ScopedMatlabHost m_scoped;
    win::HWND m_frame = nullptr;
    CVelmoraCtrl* m_ctrl = nullptr;
};

void BM_VelmoraMeter(benchmark::State& state) {
    MeterPanel panel;
    win::HWND meter = panel.Meter();
    for (auto _ : state) {
        win::RedrawWindow(meter, nullptr, nullptr, kRepaintFlags);
        panel.display().TakeDamage();
    }
}
BENCHMARK(BM_VelmoraMeter)->Unit(benchmark::kMicrosecond);

// A script's setICValue on the Meter: the value, its paint and the
// container's refresh.
void BM_VelmoraSetICValueMeter(benchmark::State& state) {
    MeterPanel panel;
    double v = 0;
    for (auto _ : state) {
        panel.ctrl().setICValue(12, 0, v);
        v = v >= 100 ? 0 : v + 1;
        panel.display().TakeDamage();
    }
}
BENCHMARK(BM_VelmoraSetICValueMeter)->Unit(benchmark::kMicrosecond);

void BM_QwtDial(benchmark::State& state) {
    QwtDial dial;
    dial.resize(200, 105);
    dial.setScale(0, 100);
    dial.setOrigin(180);
    dial.setScaleArc(0, 180);
    dial.setValue(50);
    dial.setNeedle(new QwtDialSimpleNeedle(QwtDialSimpleNeedle::Arrow, true, Qt::red));
    QImage image(200, 105, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        dial.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_QwtDial)->Unit(benchmark::kMicrosecond);

// QwtDial's setValue and a render of the dial.
void BM_QwtDialSetValue(benchmark::State& state) {
    QwtDial dial;
    dial.resize(200, 105);
    dial.setScale(0, 100);
    dial.setOrigin(180);
    dial.setScaleArc(0, 180);
    dial.setNeedle(new QwtDialSimpleNeedle(QwtDialSimpleNeedle::Arrow, true, Qt::red));
    QImage image(200, 105, QImage::Format_RGB32);
    double v = 0;
    for (auto _ : state) {
        dial.setValue(v);
        v = v >= 100 ? 0 : v + 1;
        image.fill(Qt::white);
        dial.render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_QwtDialSetValue)->Unit(benchmark::kMicrosecond);

// Console output plus the ratio of the two CPU times at the end; with
// repetitions, of their medians.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                median[name] = r.GetAdjustedCPUTime();
            else if (r.run_type == Run::RT_Iteration)
                cpu[name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double Time(const std::string& name) { return median.count(name) ? median[name] : cpu[name]; }
    std::map<std::string, double> cpu, median;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The machine's speed drifts over seconds; repetitions of the two
    // benchmarks interleaved at random, and their medians, keep the ratio
    // steady. Arguments given on the command line come later and win.
    std::vector<char*> args{argv[0]};
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    char repetitions[] = "--benchmark_repetitions=15";
    char minTime[] = "--benchmark_min_time=0.1";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    for (char* a : {interleave, repetitions, minTime, aggregates}) args.push_back(a);
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double ours = reporter.Time("BM_VelmoraMeter"), qwt = reporter.Time("BM_QwtDial");
    if (ours > 0 && qwt > 0)
        std::printf("Meter style 4 200x105: %.1f us, QwtDial 200x105: %.1f us, ratio %.2f\n", ours,
                    qwt, ours / qwt);
    const double set = reporter.Time("BM_VelmoraSetICValueMeter"),
                 qwtSet = reporter.Time("BM_QwtDialSetValue");
    if (set > 0 && qwtSet > 0)
        std::printf(
            "setICValue on the Meter: %.1f us, QwtDial setValue and render: %.1f us, "
            "ratio %.2f\n",
            set, qwtSet, set / qwtSet);
    return 0;
}
