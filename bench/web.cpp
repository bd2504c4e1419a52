// The web view: from setICValue to the pixels in a viewer (a WebSocket
// client of the same library that decodes every picture and paints it into
// its copy of the window, as the page does), median and p99; the bytes one
// Meter update costs; and how many updates a second one viewer keeps up
// with when the script sets values as fast as it can.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "web_bench_panel.h"
#include "web_fixture.h"

namespace {

using namespace win;
using webtest::Viewer;

// The 640 x 480 control with 20 instruments of the other display benchmarks.
class BenchPanel : public HostedControl {
  public:
    explicit BenchPanel(EmbeddedMatlabHost* host)
        : HostedControl(host, "VelmoraWebBenchHost", 0, 0, webtest::kBenchWidth,
                        webtest::kBenchHeight) {
        webtest::AddBenchInstruments(&ctrl(), host);
    }
};

// A viewer reading on its own thread; frames and bytes counted as applied.
class ReadingViewer {
  public:
    explicit ReadingViewer(WebDisplay& web, const std::string& url) {
        webtest::WhilePumping(web, [&] { return m_viewer.Connect(url); });
        m_thread = std::thread([this] {
            while (m_viewer.ReadOne()) {
                frames = m_viewer.frames();
                bytes = m_viewer.bytes();
            }
        });
    }
    ~ReadingViewer() {
        m_viewer.Shutdown();
        m_thread.join();
    }
    std::atomic<int> frames{0};
    std::atomic<std::size_t> bytes{0};

  private:
    Viewer m_viewer;
    std::thread m_thread;
};

struct Served {
    HeadlessDisplay headless;
    EmbeddedMatlabHost host;
    BenchPanel panel{&host};
    std::unique_ptr<WebDisplay> web;
    std::string url, view;
    Served() {
        std::string error;
        web = WebDisplay::Start(headless, WebDisplay::Options{}, &error);
        const auto urls = web->Serve(panel.ctrl().m_hWnd);
        url = urls->operate;
        view = urls->view;
    }
};

void WaitForFrames(WebDisplay& web, ReadingViewer& v, int count) {
    while (v.frames < count) {
        web.Pump();
        std::this_thread::yield();
    }
}

void BM_SetICValueToViewer(benchmark::State& state) {
    Served s;
    ReadingViewer viewer(*s.web, s.url);
    WaitForFrames(*s.web, viewer, 1);  // the whole picture first
    std::vector<double> ms;
    double v = 0;
    std::size_t bytes0 = viewer.bytes;
    for (auto _ : state) {
        const int frames = viewer.frames;
        const auto start = std::chrono::steady_clock::now();
        s.panel.ctrl().setICValue(3, 0, v);  // a Meter
        s.web->Flush();
        WaitForFrames(*s.web, viewer, frames + 1);
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        v = v >= 100 ? 0 : v + 1;
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
        state.counters["bytes_per_update"] =
            static_cast<double>(viewer.bytes - bytes0) / static_cast<double>(ms.size());
    }
}
BENCHMARK(BM_SetICValueToViewer)->Unit(benchmark::kMillisecond)->Iterations(300);

// A Meter that repaints only itself (as under the user's hand, without the
// container's repaint) with a new value each time: what one Meter's changed
// pixels cost on the wire. The container's own repaint is kept out.
void BM_MeterRepaintToViewer(benchmark::State& state) {
    Served s;
    ReadingViewer viewer(*s.web, s.url);
    WaitForFrames(*s.web, viewer, 1);
    HWND meter = GetDlgItem(s.panel.ctrl().m_hWnd, 3);
    std::size_t bytes0 = viewer.bytes;
    int n = 0;
    for (auto _ : state) {
        const int frames = viewer.frames;
        s.panel.ctrl().setICValue(3, 0, n % 2 ? 30 : 70);
        RedrawWindow(meter, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        s.web->Flush();
        WaitForFrames(*s.web, viewer, frames + 1);
        ++n;
    }
    state.counters["bytes_per_update"] =
        static_cast<double>(viewer.bytes - bytes0) / std::max(n, 1);
}
BENCHMARK(BM_MeterRepaintToViewer)->Unit(benchmark::kMillisecond)->Iterations(300);

// The script sets values as fast as it can for a second, watched by 0 to
// 64 view-only pages; each viewer gets the newest picture whenever it can
// take one. updates_per_s: the script's steps a second.
void BM_ViewerKeepsUpWith(benchmark::State& state) {
    Served s;
    std::vector<std::unique_ptr<ReadingViewer>> viewers;
    for (int i = 0; i < state.range(0); ++i) {
        viewers.push_back(std::make_unique<ReadingViewer>(*s.web, s.view));
        WaitForFrames(*s.web, *viewers.back(), 1);
    }
    for (auto _ : state) {
        const int frames0 = viewers.empty() ? 0 : viewers.front()->frames.load();
        int updates = 0;
        const auto start = std::chrono::steady_clock::now();
        double seconds = 0;
        while (seconds < 1.0) {
            s.panel.ctrl().setICValue(3, 0, updates % 100);
            s.web->Pump();
            ++updates;
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        state.counters["updates_per_s"] = updates / seconds;
        if (!viewers.empty())
            state.counters["frames_per_s"] = (viewers.front()->frames - frames0) / seconds;
    }
}
BENCHMARK(BM_ViewerKeepsUpWith)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Arg(64);

}  // namespace
