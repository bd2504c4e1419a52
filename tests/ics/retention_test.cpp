// Kept pictures and merged traces change nothing anyone can observe: random
// panels of every kind go through random sequences of the ten methods, mouse
// and keyboard input, menus, moves and repaints twice, once with retention
// on and once with it off, and every returned value, string, array, command
// run, clipboard text and screen picture must be the same. The sanitizer
// build runs this too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "container/array_pool.h"
#include "container/codecs.h"
#include "container/command_block.h"
#include "container/kind_description.h"
#include "container/tooltip.h"
#include "ic_panel.h"
#include "platform/user/clipboard.h"
#include "platform/user/picture_retention.h"

using namespace win;

namespace {

struct Kind {
    const char* key;
    int width, height;
    const char* p2;
    const char* p3;
    const char* p4;
};

// Every kind, with parameters of its ordinary use.
const Kind kHandKinds[] = {
    {"LED", 120, 40, "0,10,5,1", "3.5", ""},
    {"Progress", 120, 30, "1,12,0,15", "42", ""},
    {"Progress", 70, 120, "3,9,10,7", "65", ""},
    {"LAMP", 40, 40, "12,10,9,8,1,0", "", ""},
    {"LAMP", 90, 30, "12,10,9,8,1,2", "", ""},
    {"Meter", 160, 160, "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1", ""},
    {"Meter", 200, 150, "10,10,15,1,12,1,1,4", "0,100,50", ""},
    {"RMeter", 140, 140, "5,5,15,0,12,8", "0,100,40,60,80,1,0", ""},
    {"Tempature", 60, 200, "30,10,10,10", "15,7,12,0,10,0,1", "0,100,25,1"},
    {"DigitalMeter", 80, 200, "0,0,0,0", "15,7,12,0,10,0,0", "0,100,40,1"},
    {"Button", 100, 40, "12,1,0", "Off/On", "0,6316128,0,2"},
    {"Button", 40, 80, "12,1,0", "", "5,6316128,12,1"},
    {"GeoButton", 80, 60, "12,1,0", "Oval", "1,6316128,15,2"},
    {"GeoButton", 120, 120, "12,1,0", "1,2,3,4,5,6,7", "12,7,0,2"},
    {"AppButton", 60, 40, "3", "0,7,0,1", ""},
    {"XButton", 200, 30, "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0"},
    {"Select", 160, 60, "10,1,0", "a#b#c#d", "3,15,0,4,2"},
    {"Knob", 120, 120, "4,6,9,1,12,10", "0,100,35,1,1,0", ""},
    {"RSwitch", 100, 100, "4,6,9,1,12,4", "1,3", ""},
    {"ScrollBar", 60, 160, "0,7,12,1,0,15,10,0", "0,100,25,0,1,1", ""},
    {"ScrollBar", 200, 50, "0,7,12,1,0,15,10,3", "0,100,20,70,1,1", ""},
    {"Digital", 100, 30, "12,1,0", "100,0,1,50", ""},
    {"COMBOX", 90, 24, "10,0,0,2", "10,20,50", ""},
    {"EDIT", 120, 24, "16,0,0", "12.5", ""},
    {"WaveForm", 305, 200, "40,0,100,15,1,9", "0,100", ""},
    {"WaveForm", 305, 200, "40,1,1000,15,1,9", "0,100", ""},
    {"Gird", 300, 200, "1,3,40,22,18,4,9", "Time,Volt,Amp", ""},
    {"Arrow", 100, 20, "12,1,1,0", "", ""},
    {"EdgeLine", 200, 100, "2,4", "", ""},
    {"Font", 160, 48, "12,1,0", "Voltage", "0,7,0,1"},
    {"Image", 64, 48, "1", "", ""},
};
// The kinds the table leaves out take their description's example.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds =
        WithEveryKind(std::vector<Kind>(std::begin(kHandKinds), std::end(kHandKinds)),
                      [](const KindDescription& kind) {
                          int x = 0, y = 0, w = 0, h = 0;
                          ParseIntList(kind.example[0], &x, &y, &w, &h);
                          auto at = [&](int i) { return kind.example[i] ? kind.example[i] : ""; };
                          return Kind{kind.key, w, h, at(1), at(2), at(3)};
                      });
    return kinds;
}

const double kValues[] = {
    0, 1, 2, 3, 7.5, 25, 50, 99.9, 100, 150, -20, 1e9, std::numeric_limits<double>::quiet_NaN()};
const char* const kTexts[] = {"", "On/Off", "a#b", "12.5", "Hello", "1,2,3", "x#y#z#w"};

// What a run showed and returned, step by step.
class Trace {
  public:
    void Add(const std::string& what) { m_lines.push_back(what); }
    void Add(const std::string& what, double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, " %.17g", v);
        Add(what + buf);
    }
    const std::vector<std::string>& Lines() const { return m_lines; }

  private:
    std::vector<std::string> m_lines;
};

std::uint64_t Hash(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : pixels) h = (h ^ p) * 1099511628211ull;
    return h;
}

class Run {
  public:
    // kind -1: random kinds; otherwise every IC of that entry of Kinds().
    // Crowded: every kind in turn, dense and past the control's edges, now
    // and then an id given twice.
    Run(unsigned seed, Trace& trace, int kind = -1, bool crowded = false)
        : m_rng(seed), m_trace(trace), m_kind(kind), m_crowded(crowded) {}
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

    void Go(int ics, int steps) {
        ICPanel panel(ICPanel::Size{560, 420, 640, 480});
        m_panel = &panel;
        panel.host().SetCommandHook([this](const std::string& c) { m_trace.Add("command " + c); });
        const int first = m_crowded ? Pick(static_cast<int>(Kinds().size())) : 0;
        for (int i = 0; i < ics; ++i) {
            if (m_crowded && i > 0 && Pick(10) == 0)
                AddOne(AnyId(), first + i);  // the same id again
            else
                AddOne(10 + i, first + i);
        }
        Look("built");
        for (int s = 0; s < steps; ++s) {
            Step();
            Look("step " + std::to_string(s));
        }
        m_panel = nullptr;
    }

  private:
    void AddOne(int id, int turn) {
        const int n = static_cast<int>(Kinds().size());
        const Kind& k = Kinds()[m_kind >= 0 ? m_kind : m_crowded ? turn % n : Pick(n)];
        // Placed anywhere, so that neighbours overlap now and then; crowded,
        // in a third of the control and past its edges on every side.
        const int x = m_crowded ? Pick(200) - k.width / 2 + (Pick(4) == 0 ? 480 : 0)
                                : Pick(560 - k.width / 2);
        const int y = m_crowded ? Pick(160) - k.height / 2 + (Pick(4) == 0 ? 340 : 0)
                                : Pick(420 - k.height / 2);
        const std::string p1 = std::to_string(x) + "," + std::to_string(y) + "," +
                               std::to_string(k.width) + "," + std::to_string(k.height);
        m_panel->Add(k.key, id, p1.c_str(), k.p2, k.p3, k.p4);
        m_ids.push_back(id);
        m_trace.Add(std::string("add ") + k.key + " " + p1);
    }

    void Look(const std::string& step) {
        m_panel->display().Pump();
        if (const char* d = std::getenv("VELMORA_RETENTION_DUMP"))
            m_panel->display().SnapshotScreen(std::string(d) + "/" +
                                              (PictureRetentionEnabled() ? "on-" : "off-") +
                                              std::to_string(m_trace.Lines().size()) + ".png");
        m_trace.Add(step + " screen " + std::to_string(Hash(m_panel->display().ComposeScreen())));
        const TrackingTooltipState& tip = m_panel->display().Tooltip();
        if (tip.visible) m_trace.Add("tip " + tip.text);
    }

    int AnyId() { return m_ids[static_cast<std::size_t>(Pick(static_cast<int>(m_ids.size())))]; }

    // A point inside the IC's client area.
    bool Point(int id, int* x, int* y) {
        RECT rc{};
        if (!GetClientRect(m_panel->IC(id), &rc) || rc.right <= 0 || rc.bottom <= 0) return false;
        *x = Pick(static_cast<int>(rc.right));
        *y = Pick(static_cast<int>(rc.bottom));
        return true;
    }

    void Step() {
        CVelmoraCtrl& c = m_panel->ctrl();
        const int id = AnyId(), m = Pick(4);
        int x = 0, y = 0;
        switch (Pick(16)) {
            case 0:
            case 1:
            case 2:
                c.setICValue(id, m, kValues[Pick(static_cast<int>(std::size(kValues)))]);
                break;
            case 3:
                m_trace.Add("value", c.getICValue(id, m));
                break;
            case 4:
                c.setICString(id, m, kTexts[Pick(static_cast<int>(std::size(kTexts)))]);
                break;
            case 5:
                m_trace.Add("string " + c.getICString(id, m));
                break;
            case 6: {
                const int n = 1 + Pick(3000);
                std::vector<double> v(static_cast<std::size_t>(n));
                const int shape = Pick(3);
                for (int i = 0; i < n; ++i)
                    v[static_cast<std::size_t>(i)] = shape == 0   ? Pick(200) - 50
                                                     : shape == 1 ? (i / 37 % 2) * 100.0
                                                                  : 50.0;
                m_panel->host().SetRowVector("w", v);
                c.setICArray(id, m, n, "w", 0.01 * (1 + Pick(3)), Pick(5));
                break;
            }
            case 7: {
                m_trace.Add("size", c.getICArraySize(id, m));
                m_trace.Add("dt", c.getICArrayDT(id, m));
                m_trace.Add("x0", c.getICArrayX0(id, m));
                c.getICArray(id, m, 50, "r");
                if (const EmbeddedMatrix* r = m_panel->host().FindVariable("r"))
                    for (double d : r->data) m_trace.Add("r", d);
                break;
            }
            case 8:
            case 9:
                if (Point(id, &x, &y)) {
                    m_panel->display().QueueMenuAnswer(Pick(4));
                    m_panel->display().QueueDialogAnswer(IDCANCEL);
                    m_panel->Click(id, x, y);
                    m_panel->display().ClearAnswers();
                }
                break;
            case 10:
                if (Point(id, &x, &y)) {
                    int x2 = 0, y2 = 0;
                    Point(id, &x2, &y2);
                    const POINT a = m_panel->Screen(id, x, y), b = m_panel->Screen(id, x2, y2);
                    m_panel->display().QueueMenuDismiss();
                    m_panel->display().Drag(a.x, a.y, b.x, b.y, 1 + Pick(4));
                    m_panel->display().ClearAnswers();
                }
                break;
            case 11:
                if (Point(id, &x, &y)) {
                    const POINT a = m_panel->Screen(id, x, y);
                    m_panel->display().DoubleClick(a.x, a.y);
                    if (std::optional<std::string> text = GetClipboardText())
                        m_trace.Add("clipboard " + *text);
                }
                break;
            case 12:
                m_panel->display().Text(Pick(2) ? "7" : "\r");
                m_panel->display().Key(Pick(2) ? VK_UP : VK_TAB);
                break;
            case 13:
                RedrawWindow(
                    m_panel->container(), nullptr, nullptr,
                    RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | (Pick(2) ? RDW_ALLCHILDREN : 0));
                break;
            case 14: {
                // Part of an IC invalidated, painted at the next pump.
                RECT part{Pick(40), Pick(40), 40 + Pick(80), 40 + Pick(80)};
                InvalidateRect(m_panel->IC(id), &part, TRUE);
                break;
            }
            default: {
                // Moved by someone else: most ICs move themselves back at their next paint.
                RECT r = m_panel->Rect(id);
                MoveWindow(m_panel->IC(id), r.left + Pick(9) - 4, r.top + Pick(9) - 4,
                           r.right - r.left, r.bottom - r.top, TRUE);
                break;
            }
        }
    }

    std::mt19937 m_rng;
    Trace& m_trace;
    ICPanel* m_panel = nullptr;
    std::vector<int> m_ids;
    int m_kind = -1;
    bool m_crowded = false;
};

Trace RunWith(bool retention, unsigned seed, int ics, int steps, int kind = -1,
              bool crowded = false) {
    const bool was = PictureRetentionEnabled();
    SetPictureRetention(retention);
    // The process-wide block, pool, tooltip and clipboard start each run alike.
    for (int slot = 0; slot < kArrayPoolSize; ++slot) {
        FreeArraySlot(slot);
        ICArrayPool[slot].type = kArraySlotUnsized;
        ICArrayPool[slot].dt = 0.0;
        ICArrayPool[slot].x0 = 0.0;
    }
    HideTrackingTip();
    SetCommandValues(0, 0, 0, 0);
    SetCommandText("");
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    Trace trace;
    Run(seed, trace, kind, crowded).Go(ics, steps);
    SetPictureRetention(was);
    return trace;
}

void ExpectSame(const Trace& on, const Trace& off) {
    const std::size_t n = std::min(on.Lines().size(), off.Lines().size());
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_EQ(on.Lines()[i], off.Lines()[i])
            << "at line " << i << ", after " << (i ? off.Lines()[i - 1] : "");
    ASSERT_EQ(on.Lines().size(), off.Lines().size());
}

// Each kind alone, in panels of two of it, so that every kind meets every
// kind of step often.
TEST(PictureRetention, EachKindShowsAndAnswersTheSameWithRetentionOnAndOff) {
    for (int kind = 0; kind < static_cast<int>(Kinds().size()); ++kind) {
        SCOPED_TRACE(Kinds()[kind].key + std::string(" ") + Kinds()[kind].p2);
        for (unsigned seed = 1; seed <= 2; ++seed) {
            ExpectSame(RunWith(true, seed, 2, 25, kind), RunWith(false, seed, 2, 25, kind));
            if (HasFatalFailure()) return;
        }
    }
}

TEST(PictureRetention, RandomPanelsShowAndAnswerTheSameWithRetentionOnAndOff) {
    // VELMORA_RETENTION_SEEDS explores more seeds than the fixed ones.
    const char* more = std::getenv("VELMORA_RETENTION_SEEDS");
    const unsigned seeds = more ? static_cast<unsigned>(std::strtoul(more, nullptr, 10)) : 12u;
    // 193: a grid's scroll bars, which a refresh does not paint again, over
    // an instrument before it in the pass.
    std::vector<unsigned> list{193};
    for (unsigned seed = 1; seed <= seeds; ++seed) list.push_back(seed);
    for (unsigned seed : list) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSame(RunWith(true, seed, 6, 30), RunWith(false, seed, 6, 30));
        if (HasFatalFailure()) return;
    }
}

// Every kind in turn, overlapping densely and running past the control's
// edges, with ids given twice now and then: what covers what, and what
// shows, must not depend on which pictures were kept.
TEST(PictureRetention, CrowdedAndClippedPanelsShowAndAnswerTheSameWithRetentionOnAndOff) {
    const char* more = std::getenv("VELMORA_RETENTION_SEEDS");
    const unsigned seeds = more ? static_cast<unsigned>(std::strtoul(more, nullptr, 10)) : 16u;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectSame(RunWith(true, 1000 + seed, 14, 30, -1, true),
                   RunWith(false, 1000 + seed, 14, 30, -1, true));
        if (HasFatalFailure()) return;
    }
}

}  // namespace

namespace {

// Every kind, overlapping its neighbours and running past the control's
// edges, with a Meter last in the refresh order over some of them: once the
// panel has been painted, the Meter's setters keep every other picture, so
// the refresh that follows each paints none of them again.
TEST(PictureRetention, OverlappingAndClippedPicturesSurviveASetterOfTheLastInstrument) {
    const bool was = PictureRetentionEnabled();
    SetPictureRetention(true);
    {
        ICPanel panel(ICPanel::Size{560, 420, 800, 600});
        int id = 10;
        for (std::size_t i = 0; i < Kinds().size(); ++i) {
            const Kind& k = Kinds()[i];
            const std::string p1 = std::to_string(-20 + static_cast<int>(i % 6) * 100) + "," +
                                   std::to_string(-10 + static_cast<int>(i / 6) * 90) + "," +
                                   std::to_string(k.width) + "," + std::to_string(k.height);
            panel.Add(k.key, id++, p1.c_str(), k.p2, k.p3, k.p4);
        }
        const int meter = id;
        panel.Add("Meter", meter, "150,120,160,160", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1");
        panel.ctrl().setICValue(meter, 0, 1);
        panel.display().Pump();
        for (int v = 2; v < 5; ++v) {
            panel.ctrl().setICValue(meter, 0, v);
            panel.display().Pump();
            for (int other = 10; other < meter; ++other) {
                EXPECT_TRUE(IsWindowPictureCurrent(panel.IC(other)))
                    << Kinds()[other - 10].key << " " << Kinds()[other - 10].p2;
            }
            EXPECT_TRUE(IsWindowPictureCurrent(panel.IC(meter)));
        }
    }
    SetPictureRetention(was);
}

// The damage a setter reports: one paint of the addressed IC, none of any
// other (the container's own paint draws nothing and is not counted).
TEST(PictureRetention, SetICValuePaintsTheAddressedInstrumentOnceAndNoOther) {
    const bool was = PictureRetentionEnabled();
    SetPictureRetention(true);
    {
        ICPanel panel;
        const char* const keys[] = {"LED", "Progress", "Button", "LAMP", "Digital", "ScrollBar"};
        const Kind* kinds[6] = {};
        for (int k = 0; k < 6; ++k)
            for (const Kind& kind : Kinds())
                if (!kinds[k] && std::string(kind.key) == keys[k]) kinds[k] = &kind;
        for (int i = 0; i < 24; ++i) {
            const Kind& k = *kinds[i % 6];
            const std::string p1 = std::to_string(10 + (i % 4) * 130) + "," +
                                   std::to_string(10 + (i / 4) * 70) + "," +
                                   std::to_string(std::min(k.width, 120)) + ",40";
            panel.Add(k.key, 10 + i, p1.c_str(), k.p2, k.p3, k.p4);
        }
        // The last window made is a change of geometry: one refresh of all, then none.
        RedrawWindow(panel.container(), nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        panel.display().Pump();
        auto damageOf = [&](int id, const std::vector<std::pair<HWND, RECT>>& damage) {
            RECT rc{};
            GetWindowRect(panel.IC(id), &rc);
            RECT frame{};
            GetWindowRect(GetAncestor(panel.IC(id), GA_ROOT), &frame);
            OffsetRect(&rc, -frame.left, -frame.top);
            int n = 0;
            // A paint of the IC damages its visible area: inside its rectangle.
            for (const auto& d : damage) {
                RECT in{};
                IntersectRect(&in, &d.second, &rc);
                n += !IsRectEmpty(&d.second) && EqualRect(&in, &d.second) ? 1 : 0;
            }
            return n;
        };
        for (int i = 0; i < 24; ++i) {
            SCOPED_TRACE(i);
            panel.display().TakeDamage();
            panel.ctrl().setICValue(10 + i, 0, 1 + i % 2);
            const auto damage = panel.display().TakeDamage();
            EXPECT_EQ(damageOf(10 + i, damage), 1);
            for (int j = 0; j < 24; ++j)
                if (j != i) {
                    EXPECT_EQ(damageOf(10 + j, damage), 0) << j;
                }
        }
    }
    SetPictureRetention(was);
}

}  // namespace
