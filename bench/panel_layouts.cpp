// setICValue on one Meter beside 200 other instruments laid out the ways
// real panels are: rows too close for their instruments (a round LAMP is as
// high as it is wide, a thermometer's window has room for its bulb), 200
// round LAMPs overlapping, rows of LEDs running past the control's bottom
// edge, random places of every kind, and 40 copies of each example of the
// instruments' reference pages (doc/instruments), tiled so that copies
// overlap and the last ones pass the control's edges. The anchor in the same
// run is the same Meter alone on the same control; the ratio of each row to
// it is what the panel costs the setter. Every row runs with kept pictures
// on, and the crowded rows once more with them off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_panel.h"
#include "platform/user/picture_retention.h"

using namespace win;
using bench::Panel;
using bench::Retention;

namespace {

constexpr int kControlWidth = 1100;
constexpr int kControlHeight = 700;
constexpr int kMeterId = 1;
// The layouts are placed left of x = 820 and the Meter at 930: some
// instruments are wider than asked for (a round LAMP is as high as it is
// wide), none reaches the Meter.
constexpr int kLayoutWidth = 820;

// One addIC2Container call: key, id and the strings.
struct Call {
    std::string key;
    int x = 0, y = 0, w = 0, h = 0;  // p1
    std::vector<std::string> rest;   // p2 ...
};

std::string Rect(int x, int y, int w, int h) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
           std::to_string(h);
}

void AddCall(Panel& panel, const Call& c, int id) {
    std::vector<std::string> s = c.rest;
    s.resize(7);
    panel.ctrl().addIC2Container(c.key.c_str(), id, Rect(c.x, c.y, c.w, c.h).c_str(), s[0].c_str(),
                                 s[1].c_str(), s[2].c_str(), s[3].c_str(), s[4].c_str(),
                                 s[5].c_str(), s[6].c_str());
}

// The measured Meter, at the control's right, clear of every layout.
void AddMeter(Panel& panel) {
    panel.Add("Meter", kMeterId, "930,10,160,160", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1");
}

// The quoted strings of an example line h.addIC2Container('Key', id, 'p1', ...);
// a variable in place of a string (the Image's picture file) reads as "".
bool ParseExampleLine(const std::string& line, Call* call) {
    const std::string head = "h.addIC2Container(";
    std::size_t at = line.find(head);
    if (at != 0) return false;
    std::vector<std::string> fields;
    std::string cur;
    bool quoted = false;
    for (std::size_t i = head.size(); i < line.size(); ++i) {
        char ch = line[i];
        if (quoted) {
            if (ch == '\'')
                quoted = false;
            else
                cur += ch;
        } else if (ch == '\'') {
            quoted = true;
        } else if (ch == ',' || ch == ')') {
            fields.push_back(cur);
            cur.clear();
            if (ch == ')') break;
        } else if (ch != ' ') {
            cur += ch;
        }
    }
    if (fields.size() < 3) return false;
    call->key = fields[0];
    if (std::sscanf(fields[2].c_str(), "%d,%d,%d,%d", &call->x, &call->y, &call->w, &call->h) != 4)
        return false;
    call->rest.clear();
    for (std::size_t i = 3; i < fields.size(); ++i) {
        // Unquoted fields are variables; the picture file becomes a missing one.
        call->rest.push_back(fields[i]);
    }
    if (call->key == "Image" && call->rest.size() >= 2) call->rest[1] = "";
    return true;
}

// Each reference page's example panel, by kind.
std::vector<std::pair<std::string, std::vector<Call>>> ReferenceExamples() {
    const char* kinds[] = {"AppButton",    "Arrow",     "Button",   "COMBOX",  "Digital",
                           "DigitalMeter", "EDIT",      "EdgeLine", "Font",    "GeoButton",
                           "Gird",         "Image",     "Knob",     "LAMP",    "LED",
                           "Meter",        "Progress",  "RMeter",   "RSwitch", "ScrollBar",
                           "Select",       "Tempature", "WaveForm", "XButton"};
    std::vector<std::pair<std::string, std::vector<Call>>> out;
    for (const char* kind : kinds) {
        std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/doc/instruments/" + kind + ".md");
        std::vector<Call> calls;
        std::string line;
        while (std::getline(in, line)) {
            Call c;
            if (ParseExampleLine(line, &c)) calls.push_back(c);
        }
        out.emplace_back(kind, calls);
    }
    return out;
}

// 40 copies of an example, each copy 80 % of the example's extent from the
// last: neighbours overlap, as many columns as stay left of the Meter, and
// the last rows pass the control's bottom edge.
std::vector<Call> TiledCopies(const std::vector<Call>& example) {
    int right = 0, bottom = 0;
    for (const Call& c : example) {
        right = std::max(right, c.x + c.w);
        bottom = std::max(bottom, c.y + c.h);
    }
    const int stepX = std::max(8, right * 4 / 5), stepY = std::max(8, bottom * 4 / 5);
    const int columns = std::clamp((kLayoutWidth - right) / stepX + 1, 1, 5);
    std::vector<Call> out;
    for (int copy = 0; copy < 40; ++copy)
        for (Call c : example) {
            c.x += (copy % columns) * stepX;
            c.y += (copy / columns) * stepY;
            out.push_back(c);
        }
    return out;
}

Call Make(const char* key, int x, int y, int w, int h, std::vector<std::string> rest) {
    Call c;
    c.key = key;
    c.x = x;
    c.y = y;
    c.w = w;
    c.h = h;
    c.rest = std::move(rest);
    return c;
}

// 200 instruments of eight kinds in rows 44 px apart: the round LAMPs
// (70 x 70), the thermometers and meters overlap the next rows.
std::vector<Call> CloseRows() {
    std::vector<Call> out;
    for (int i = 0; i < 200; ++i) {
        const int x = 10 + (i % 10) * 80, y = 10 + (i / 10) * 44;
        switch (i % 8) {
            case 0:
                out.push_back(Make("LED", x, y, 70, 40, {"0,10,4,1", "3.5"}));
                break;
            case 1:
                out.push_back(Make("Progress", x, y, 70, 40, {"1,12,0,15", "42"}));
                break;
            case 2:
                out.push_back(Make("Button", x, y, 70, 40, {"12,1,0", "Off/On", "0,6316128,0,2"}));
                break;
            case 3:
                out.push_back(Make("LAMP", x, y, 70, 40, {"12,10,9,8,1,0"}));
                break;
            case 4:
                out.push_back(Make("Digital", x, y, 70, 40, {"12,1,0", "100,0,1,50"}));
                break;
            case 5:
                out.push_back(Make("Tempature", x, y, 40, 60,
                                   {"15,5,5,5", "15,7,12,0,10,0,1", "0,100,25,1"}));
                break;
            case 6:
                out.push_back(
                    Make("Meter", x, y, 70, 60, {"8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1"}));
                break;
            default:
                out.push_back(
                    Make("ScrollBar", x, y, 70, 40, {"0,7,12,1,0,15,10,3", "0,100,20,70,1,1"}));
                break;
        }
    }
    return out;
}

// 200 round LAMPs 30 px apart, each 50 wide: every one overlaps its neighbours.
std::vector<Call> Lamps() {
    std::vector<Call> out;
    for (int i = 0; i < 200; ++i)
        out.push_back(Make("LAMP", 10 + (i % 20) * 30, 10 + (i / 20) * 30, 50, 40,
                           {"12,10,9,8," + std::to_string(i % 3) + ",0"}));
    return out;
}

// 200 LEDs in rows of ten whose last rows pass the control's bottom edge.
std::vector<Call> PastTheEdge() {
    std::vector<Call> out;
    for (int i = 0; i < 200; ++i)
        out.push_back(Make("LED", 10 + (i % 10) * 80, 10 + (i / 10) * 44, 70, 40,
                           {"0,10,4,1", std::to_string(i % 10)}));
    return out;
}

// 200 instruments of every kind, one of the reference examples each, at
// random places that overlap and pass the edges.
std::vector<Call> RandomEveryKind() {
    std::vector<Call> pool;
    for (const auto& ex : ReferenceExamples())
        for (const Call& c : ex.second) pool.push_back(c);
    std::mt19937 rng(28);
    std::vector<Call> out;
    for (int i = 0; i < 200 && !pool.empty(); ++i) {
        Call c = pool[i % pool.size()];
        c.x = std::uniform_int_distribution<int>(-20, kLayoutWidth - c.w)(rng);
        c.y = std::uniform_int_distribution<int>(-20, 680)(rng);
        out.push_back(c);
    }
    return out;
}

void SetMeterBeside(benchmark::State& state, const std::vector<Call>& others, bool kept) {
    Retention retention(kept);
    Panel panel(kControlWidth, kControlHeight);
    AddMeter(panel);
    int id = 100;
    for (const Call& c : others) AddCall(panel, c, id++);
    panel.ctrl().setICValue(kMeterId, 0, 1);
    panel.Drain();
    double v = 0;
    for (auto _ : state) {
        panel.ctrl().setICValue(kMeterId, 0, v = v > 99 ? 0 : v + 1);
        panel.Drain();
    }
    state.SetLabel(std::to_string(others.size()) + " others");
}

void BM_MeterAlone(benchmark::State& state) {
    SetMeterBeside(state, {}, true);
}
BENCHMARK(BM_MeterAlone)->Unit(benchmark::kMicrosecond);

void BM_MeterBesideCloseRows(benchmark::State& state) {
    SetMeterBeside(state, CloseRows(), state.range(0) != 0);
}
BENCHMARK(BM_MeterBesideCloseRows)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MeterBesideLamps(benchmark::State& state) {
    SetMeterBeside(state, Lamps(), state.range(0) != 0);
}
BENCHMARK(BM_MeterBesideLamps)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MeterBesideRowsPastTheEdge(benchmark::State& state) {
    SetMeterBeside(state, PastTheEdge(), state.range(0) != 0);
}
BENCHMARK(BM_MeterBesideRowsPastTheEdge)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_MeterBesideRandomEveryKind(benchmark::State& state) {
    SetMeterBeside(state, RandomEveryKind(), state.range(0) != 0);
}
BENCHMARK(BM_MeterBesideRandomEveryKind)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One row a reference page: 40 copies of its example beside the Meter.
const bool kExampleRows = [] {
    for (const auto& ex : ReferenceExamples()) {
        const std::vector<Call> copies = TiledCopies(ex.second);
        benchmark::RegisterBenchmark(
            ("BM_MeterBesideExample/" + ex.first).c_str(),
            [copies](benchmark::State& state) { SetMeterBeside(state, copies, true); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
