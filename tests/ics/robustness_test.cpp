// Every IC kind given hostile parameter strings, values, texts and input
// must neither crash nor hang nor read or write out of bounds (the sanitizer
// build runs this too): random lists of extreme numbers, NaN, infinities,
// words and empty fields, then every command with extreme arguments, clicks
// and drags over it, and repaints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "container/ic_factory.h"
#include "ic_panel.h"

using namespace win;

namespace {

// Every key of the factory's table.
std::vector<const char*> Keys() {
    std::vector<const char*> keys;
    for (int row = 0; row < kFactoryRowCount; ++row) keys.push_back(GetFactoryRow(row).key);
    return keys;
}

const char* const kTokens[] = {"",    "0",          "1",           "-1",          "2",      "3",
                               "4",   "5",          "7",           "12",          "13",     "15",
                               "100", "2147483647", "-2147483648", "1e308",       "-1e308", "nan",
                               "inf", "-inf",       "0.5",         "65535",       "100000", "abc",
                               "#",   "a#b#c",      "1e-300",      "999999999999"};

class Hostile {
  public:
    explicit Hostile(unsigned seed) : m_rng(seed) {}
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    // A comma list of up to 9 tokens.
    std::string List() {
        std::string s;
        const int n = Pick(10);
        for (int i = 0; i < n; ++i) {
            if (i) s += ',';
            s += kTokens[Pick(static_cast<int>(std::size(kTokens)))];
        }
        return s;
    }
    // Sensible geometry most of the time, so that the IC is on the panel and
    // gets painted and clicked; extreme geometry the rest.
    std::string Rect() {
        if (Pick(4) == 0) return List();
        return std::to_string(Pick(300)) + "," + std::to_string(Pick(200)) + "," +
               std::to_string(1 + Pick(250)) + "," + std::to_string(1 + Pick(200));
    }
    double Value() {
        const double values[] = {0,
                                 1,
                                 -1,
                                 2.5,
                                 1e308,
                                 -1e308,
                                 std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 2147483648.0,
                                 -2147483649.0,
                                 1e-310};
        return values[Pick(static_cast<int>(std::size(values)))];
    }
    std::string Text() {
        switch (Pick(4)) {
            case 0:
                return "";
            case 1:
                return std::string(9000, 'x');
            case 2:
                return "1,2,SET,hello";
            default:
                return List();
        }
    }

  private:
    std::mt19937 m_rng;
};

TEST(Robustness, EveryKindSurvivesHostileStringsValuesAndInput) {
    // A fixed seed; VELMORA_ROBUSTNESS_SEED explores others.
    const char* seed = std::getenv("VELMORA_ROBUSTNESS_SEED");
    Hostile h(seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20261225u);
    for (const char* key : Keys()) {
        SCOPED_TRACE(key);
        ICPanel panel;
        for (int round = 0; round < 12; ++round) {
            const int id = 10 + round;
            const std::string p1 = h.Rect(), p2 = h.List(), p3 = h.List(), p4 = h.List(),
                              p5 = h.List();
            SCOPED_TRACE(p1 + " | " + p2 + " | " + p3 + " | " + p4 + " | " + p5);
            panel.Add(key, id, p1.c_str(), p2.c_str(), p3.c_str(), p4.c_str(), p5.c_str());
            for (int k = 0; k < 4; ++k) {
                const int m = h.Pick(4) == 0 ? 1000 * (1 + h.Pick(16)) + h.Pick(17) : h.Pick(4);
                panel.ctrl().setICValue(id, m, h.Value());
                static_cast<void>(panel.ctrl().getICValue(id, m));
                panel.ctrl().setICString(id, m, h.Text().c_str());
                static_cast<void>(panel.ctrl().getICString(id, m));
            }
            if (HWND ic = panel.IC(id)) {
                RECT rc{};
                GetClientRect(ic, &rc);
                const int w = static_cast<int>(std::min<long>(rc.right, 600));
                const int hh = static_cast<int>(std::min<long>(rc.bottom, 400));
                if (w > 0 && hh > 0) {
                    // Answer any menu or dialog the IC opens by dismissing it.
                    panel.display().QueueMenuDismiss();
                    panel.display().QueueFileCancel();
                    panel.Click(id, h.Pick(w), h.Pick(hh));
                    const POINT a = panel.Screen(id, h.Pick(w), h.Pick(hh));
                    const POINT b = panel.Screen(id, h.Pick(w), h.Pick(hh));
                    panel.display().Drag(a.x, a.y, b.x, b.y, 3);
                    panel.display().ClearAnswers();
                }
            }
            RedrawWindow(panel.container(), nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            panel.display().Pump();
        }
        // The control goes on working after all of it.
        panel.Add("LED", 99, "0,0,100,40", "0,10,4,1", "0");
        panel.ctrl().setICValue(99, 0, 7);
        EXPECT_EQ(panel.ctrl().getICValue(99, 0), 7.0);
    }
}

}  // namespace
