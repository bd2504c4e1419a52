// The Meter (style 4 example, 200 x 105, needle at 50) beside a QwtDial of
// the same size with a needle, each painted into an offscreen image in the
// same run; prints both times and the ratio of their medians.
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

void BM_VelmoraMeter(benchmark::State& state) {
    static_cast<void>(DllCanUnloadNow());
    win::HeadlessDisplay display(win::HeadlessDisplay::Options{400, 300, win::RGB(0, 128, 128)});
    EmbeddedMatlabHost host;
    ScopedMatlabHost scoped(&host);
    win::WNDCLASSA wc{};
    if (!win::GetClassInfoA(nullptr, "VelmoraQwtBenchHost", &wc)) {
        wc.lpfnWndProc = &win::DefWindowProcA;
        wc.lpszClassName = "VelmoraQwtBenchHost";
        win::RegisterClassA(&wc);
    }
    win::HWND frame = win::CreateWindowExA(0, "VelmoraQwtBenchHost", "bench", win::WS_CLIPCHILDREN,
                                           0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    auto* ctrl = new CVelmoraCtrl;
    win::RECT rc{0, 0, 300, 200};
    ctrl->DoVerb(win::OLEIVERB_INPLACEACTIVATE, frame, &rc);
    win::ShowWindow(frame, win::SW_SHOW);
    ctrl->addIC2Container("Meter", 12, "10,10,200,150", "10,10,15,1,12,1,1,4", "0,100,50", "", "",
                          "", "", "");
    win::HWND meter = win::GetDlgItem(ctrl->m_hWnd, 12);
    for (auto _ : state) {
        win::RedrawWindow(meter, nullptr, nullptr, kRepaintFlags);
        display.TakeDamage();
    }
    ctrl->Close();
    ctrl->Release();
    win::DestroyWindow(frame);
}
BENCHMARK(BM_VelmoraMeter)->Unit(benchmark::kMicrosecond);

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
    return 0;
}
