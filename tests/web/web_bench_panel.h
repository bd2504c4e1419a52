// The 640 x 480 panel of 20 instruments that the display benchmarks share
// (four rows of LED, Progress, Meter, Button and WaveForm), for the web
// view's benchmarks: bench_web and bench/web_browser.py.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "control/velmora_ctrl.h"
#include "host/embedded/embedded_host.h"

namespace webtest {

// Fills a control with four rows of five instruments at fixed places, numbered 1 to 20, and gives
// the four WaveForms one shared sine from the host. The vector is stored as "w" before any
// instrument is told to use that name.
constexpr int kBenchWidth = 640, kBenchHeight = 480;
// Ids run across each row, so row 0 has LED 1, Progress 2 and Meter 3; the other Meters are 8, 13
// and 18.
constexpr int kBenchMeter = 3;  // the first Meter

inline void AddBenchInstruments(CVelmoraCtrl* ctrl, EmbeddedMatlabHost* host) {
    std::vector<double> wave(300);
    for (std::size_t i = 0; i < wave.size(); ++i) wave[i] = 50 + 40 * std::sin(i * 0.05);
    host->SetRowVector("w", wave);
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
        // id stays put here because setICArray must address this same WaveForm and does the
        // increment itself. Its 300 matches the length of wave.
        ctrl->addIC2Container("WaveForm", id, at(390, y, 240, 104).c_str(), "40,0,100,15,1,9",
                              "0,100", "", "", "", "", "");
        ctrl->setICArray(id++, 0, 300, "w", 0.01, 0);
    }
}

}  // namespace webtest
