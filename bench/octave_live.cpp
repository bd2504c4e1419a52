// The panel while an Octave script waits: the time from a real click (XTest,
// as xdotool sends it) during pause (n) to the new pixels on the X server,
// and the processor time Octave uses while it waits idle, in pause and at
// the prompt. Needs an X server and a built gateway; run it as
//   tests/x11/with-xvfb build/bin/bench_octave_live
// The latencies are spread over the interpreter's 100 ms steps of pause
// (clicks come at random phases); the counters give their median and p99.
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "octave_session.h"

namespace {

using octavetest::Clock;
using octavetest::OctaveSession;
using octavetest::Screen;
using octavetest::ScreenPixels;

// Two toggle buttons far apart: clicks alternate between them, so no two
// clicks in a row can make a double click.
constexpr int kButtonW = 100, kButtonH = 40;
constexpr int kButtonX[2] = {120, 320}, kButtonY = 120;

const char* const kSetUp =
    "h = actxcontrol('VELMORA.VelmoraCtrl.1', [100 100 400 300]); "
    "h.addIC2Container('Button', 1, '20,20,100,40', '12,1,0', 'Off/On', '0,7,0,2', 'n = 1;'); "
    "h.addIC2Container('Button', 2, '220,20,100,40', '12,1,0', 'Off/On', '0,7,0,2', 'n = 2;'); "
    "disp(['RE' 'ADY'])\n";

struct Bench {
    Screen screen;
    OctaveSession octave;
    bool ready = false;
};

Bench& Shared() {
    static Bench bench;
    if (!bench.ready && bench.screen.ok() &&
        bench.octave.Start(VELMORA_OCTAVE_DIR, VELMORA_BINARY_DIR "/octave-config")) {
        bench.octave.Type(kSetUp);
        bench.ready = bench.octave.WaitFor("READY", 10000);
    }
    return bench;
}

// User plus system time of a process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

void ClickToServerPixels(benchmark::State& state, const char* statement) {
    Bench& b = Shared();
    if (!b.ready) {
        state.SkipWithError("no X server or no Octave: run under tests/x11/with-xvfb");
        return;
    }
    ::Display* dpy = b.screen.display();
    if (*statement) b.octave.Type(std::string(statement) + "\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::mt19937 random(14);
    // Uniform over one of the interpreter's 100 ms steps of pause.
    std::uniform_int_distribution<int> phase(0, 99);
    std::vector<double> samples;
    int which = 0;
    for (auto _ : state) {
        const int x = kButtonX[which], y = kButtonY;
        which ^= 1;
        const ScreenPixels before = b.screen.Read(x, y, kButtonW, kButtonH);
        std::this_thread::sleep_for(std::chrono::milliseconds(phase(random)));
        XTestFakeMotionEvent(dpy, -1, x + kButtonW / 2, y + kButtonH / 2, 0);
        XTestFakeButtonEvent(dpy, 1, True, 0);
        XTestFakeButtonEvent(dpy, 1, False, 0);
        XFlush(dpy);
        const auto start = Clock::now();
        const ScreenPixels after = b.screen.ReadUntil(
            x, y, kButtonW, kButtonH, [&](const ScreenPixels& p) { return !(p == before); }, 2000);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (after == before) {
            state.SkipWithError("a click did not change the pixels within 2 s");
            break;
        }
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1e3);
    }
    if (*statement) b.octave.Interrupt();
    b.octave.Type("disp(['BACK' 'AT PROMPT'])\n");
    b.octave.WaitFor("BACKAT PROMPT", 5000);
    state.counters["median_ms"] = Percentile(samples, 0.5);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
    state.counters["max_ms"] = Percentile(samples, 1.0);
}
void BM_ClickDuringPauseToServerPixels(benchmark::State& state) {
    ClickToServerPixels(state, "pause(3600)");
}
BENCHMARK(BM_ClickDuringPauseToServerPixels)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

void BM_ClickAtPromptToServerPixels(benchmark::State& state) {
    ClickToServerPixels(state, "");
}
BENCHMARK(BM_ClickAtPromptToServerPixels)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// Processor time of the Octave process over a quiet stretch of waiting, as a
// share of one core.
void IdleCpu(benchmark::State& state, const char* statement) {
    Bench& b = Shared();
    if (!b.ready) {
        state.SkipWithError("no X server or no Octave: run under tests/x11/with-xvfb");
        return;
    }
    if (*statement) b.octave.Type(std::string(statement) + "\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double share = 0;
    for (auto _ : state) {
        const double cpu0 = CpuSeconds(b.octave.pid());
        const auto t0 = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        share = (CpuSeconds(b.octave.pid()) - cpu0) / wall;
        state.SetIterationTime(wall);
    }
    if (*statement) b.octave.Interrupt();
    b.octave.Type("disp(['IDLE' 'DONE'])\n");
    b.octave.WaitFor("IDLEDONE", 5000);
    state.counters["cpu_percent"] = share * 100;
}

void BM_IdleCpuInPause(benchmark::State& state) {
    IdleCpu(state, "pause(3600)");
}
BENCHMARK(BM_IdleCpuInPause)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_IdleCpuAtPrompt(benchmark::State& state) {
    IdleCpu(state, "");
}
BENCHMARK(BM_IdleCpuAtPrompt)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
