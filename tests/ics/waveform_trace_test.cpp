// The WaveForm's merged trace (one pen, the segments of a pixel column drawn
// as one span) draws exactly the pixels of one DrawLine per segment: random
// data of every shape, in both modes, at several zooms and shifts, with
// counts from a few samples to many per column, drawn both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ic_panel.h"
#include "platform/user/picture_retention.h"

using namespace win;

namespace {

std::vector<double> Data(std::mt19937& rng, int shape, int n) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double& d = v[static_cast<std::size_t>(i)];
        switch (shape) {
            case 0:  // noise inside the range
                d = 100 * unit(rng);
                break;
            case 1:  // steps
                d = (i / (1 + n / 7)) % 2 ? 90 : 10;
                break;
            case 2:  // far outside the range both ways, clamped
                d = unit(rng) < 0.5 ? -1e300 : 1e300;
                break;
            case 3:  // flat runs
                d = 40 + 20 * ((i / 50) % 3);
                break;
            case 4:  // huge values and a sine
                d = i % 97 == 0 ? 1e308 : 50 + 49 * std::sin(i * 0.01);
                break;
            case 5:  // noise around the edges of the range
                d = -5 + 110 * unit(rng);
                break;
            default:  // noise with NaN and infinities among it
                d = i % 13 == 0   ? std::nan("")
                    : i % 29 == 0 ? HUGE_VAL * (i % 2 ? 1 : -1)
                                  : 100 * unit(rng);
                break;
        }
    }
    return v;
}

ICPanel::Picture Paint(ICPanel& panel, bool merged) {
    SetPictureRetention(merged);
    RedrawWindow(panel.IC(1), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return panel.Grab(1);
}

TEST(WaveFormTrace, MergedTraceDrawsTheSamePixelsAsOneLinePerSegment) {
    const bool was = PictureRetentionEnabled();
    std::mt19937 rng(17);
    const int counts[] = {16, 40, 250, 251, 999, 1000, 4321, 20000};
    for (int mode = 0; mode < 2; ++mode) {
        for (int count : counts) {
            for (int shape = 0; shape < 7; ++shape) {
                SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(count) +
                             " samples, shape " + std::to_string(shape));
                ICPanel panel;
                const std::string p2 =
                    "40," + std::to_string(mode) + "," + std::to_string(count) + ",15,1,9";
                panel.Add("WaveForm", 1, "10,10,305,200", p2.c_str(),
                          shape == 5 ? "100,0" : "0,100");
                panel.host().SetRowVector("w", Data(rng, shape, count));
                panel.ctrl().setICArray(1, 0, count, "w", 0.01, 0);
                // Zoom in twice, shift down once, then zoom out three times.
                const int presses[] = {0, 0, 2, 1, 1, 1};
                for (int p = 0; p <= 6; ++p) {
                    const ICPanel::Picture merged = Paint(panel, true);
                    const ICPanel::Picture single = Paint(panel, false);
                    ASSERT_EQ(merged.pixels, single.pixels) << "after " << p << " presses";
                    if (p == 6) break;
                    const int H = 200, L = 40, Q = (305 - L) / 2 + L;
                    const int x[] = {L - 24 + 7, L - 24 + 7, Q - 48 + 7};
                    const int y[] = {H / 2 - 24 + 7, H / 2 - 8 + 7, H - 21 + 7};
                    panel.Click(1, x[presses[p]], y[presses[p]]);
                }
            }
        }
    }
    SetPictureRetention(was);
}

}  // namespace
