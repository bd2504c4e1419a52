// Sizes and positions that a script gives or derives from parameters
// (rectangles, radii, bezels, band widths, margins, fonts, item and tick
// counts) must be held to what can be drawn: however far out one field of an
// otherwise sound IC is, creating the IC and painting it stay defined (the
// sanitizer build runs these too) and cheap. Each case takes one IC of every
// kind and style, sets one numeric field of one of its strings (every field
// the kinds' description lists, those a script leaves out too) to a hostile
// number, at its sound size and as a giant over the whole panel, or puts it
// at a hostile rectangle; it measures the thread's CPU time of creating it and painting
// it twice (off and switched on) and the peak of resident memory.
#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "container/dispatch_methods.h"
#include "container/kind_description.h"
#include "ic_panel.h"

using namespace win;

namespace {

// CPU seconds one create and two repaints may cost; the sanitizers make
// every paint several times slower. Far above a sound paint (a few
// milliseconds; bench/ics.cpp has the figures), far below the seconds, or
// the hang, that an unheld size costs.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kBudgetSeconds = 0.5;
#else
constexpr double kBudgetSeconds = 0.1;
#endif

double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

struct Base {
    const char* key;
    const char* p[5];
};

// One sound IC of each kind and style, as a script writes it.
const Base kHandBases[] = {
    {"LED", {"10,10,204,64", "0,10,6,1", "3.5"}},
    {"LED", {"10,10,144,64", "3,14,4,1", "1234567.25"}},
    {"Progress", {"10,10,212,40", "1,12,0,15", "42.9"}},
    {"Progress", {"10,10,204,64", "0,0,11,6", "-12.5"}},
    {"Progress", {"10,10,160,70", "2,9,12,7", "65"}},
    {"Progress", {"10,10,70,150", "3,9,10,7", "65"}},
    {"Meter", {"10,10,140,140", "8,8,15,1,12,1,1,0", "0,100,65,10,12,6,1"}},
    {"Meter", {"10,10,140,140", "8,8,15,1,12,1,1,1", "0,100,65,10,12,6,1"}},
    {"Meter", {"10,10,140,140", "8,8,15,1,12,1,1,2", "0,100,65,10,12,6,1"}},
    {"Meter", {"10,10,140,140", "8,8,14,1,12,1,1,3", "0,100,65,10,12,6,1"}},
    {"Meter", {"10,10,140,140", "8,8,15,1,12,1,1,4", "0,100,65,10,12,6,1"}},
    {"Meter", {"10,10,140,140", "8,8,15,1,12,1,1,5", "0,100,65,10,12,6,1"}},
    {"Meter", {"10,10,140,140", "8,8,15,1,12,1,1,6", "0,100,65,10,12,6,1"}},
    // A negative style keeps the script's size.
    {"Meter", {"10,10,140,140", "8,8,15,1,12,1,1,-1", "0,100,65,10,12,6,1"}},
    {"Button", {"10,10,90,36", "11,1,1", "Off/On", "0,41120,0,2"}},
    {"Button", {"10,10,90,36", "11,1,1", "Push", "1,41120,0,2"}},
    {"Button", {"10,10,36,70", "11,1,1", "", "2,41120,0,2"}},
    {"Button", {"10,10,70,36", "11,1,1", "", "3,41120,0,2"}},
    {"Button", {"10,10,80,50", "11,1,1", "", "4,41120,0,2"}},
    {"Button", {"10,10,40,80", "11,1,1", "", "5,41120,0,2"}},
    {"Button", {"10,10,80,40", "11,1,1", "", "6,41120,0,2"}},
    {"WaveForm", {"10,10,305,200", "40,0,100,15,1,9", "-100,100"}},
    {"WaveForm", {"10,10,405,200", "40,1,1000,0,10,11", "-1,1"}},
    {"COMBOX", {"10,10,90,24", "10,0,0,2", "10,20,50"}},
    {"EDIT", {"10,10,120,24", "16,0,0", "12.5"}},
    {"Image", {"10,10,64,48", "1", ""}},
    {"Image", {"10,10,64,48", "1", VELMORA_SOURCE_DIR "/fuzz/corpus/picture/rgb24.bmp"}},
    {"Image", {"10,10,64,48", "0", VELMORA_SOURCE_DIR "/fuzz/corpus/picture/progressive.jpg"}},
    {"Arrow", {"10,10,100,20", "12,1,1,0"}},
    {"Arrow", {"10,10,100,20", "12,2,0,0"}},
    {"EdgeLine", {"10,10,95,60", "0,2"}},
    {"EdgeLine", {"10,10,95,60", "3,4"}},
    {"Font", {"10,10,160,48", "12,1,0", "Voltage", "0,7,0,1"}},
    {"Font", {"10,10,48,140", "12,1,0", "Volts", "1,7,0,1"}},
    {"Font", {"10,10,48,140", "12,1,0", "Amps", "2,7,0,1"}},
    {"Knob", {"10,10,120,120", "4,6,9,1,12,10", "0,100,35,1,1,0"}},
    {"Knob", {"10,10,120,120", "4,6,9,1,12,10", "0,100,35,1,1,1"}},
    {"Knob", {"10,10,120,120", "4,6,9,1,12,10", "0,100,35,1,1,2"}},
    {"Knob", {"10,10,120,120", "4,6,9,1,12,10", "0,100,35,1,1,3"}},
    {"RSwitch", {"10,10,100,100", "4,6,9,1,12,4", "1,3"}},
    {"RMeter", {"10,10,160,160", "5,5,15,0,12,8", "0,100,40,60,80,1,0"}},
    {"LAMP", {"10,10,41,30", "12,10,9,8,1,0"}},
    {"LAMP", {"10,10,30,30", "12,10,9,8,2,1"}},
    {"LAMP", {"10,10,100,30", "12,10,9,8,1,2"}},
    {"LAMP", {"10,10,30,100", "12,10,9,8,0,3"}},
    {"ScrollBar", {"10,10,60,200", "0,7,12,1,0,15,10,0", "0,100,25,0,1,1"}},
    {"ScrollBar", {"10,10,200,50", "0,7,12,1,0,15,10,1", "0,100,25,0,1,1"}},
    {"ScrollBar", {"10,10,200,50", "0,7,12,1,0,15,10,2", "0,100,50,0,1,1"}},
    {"ScrollBar", {"10,10,200,50", "0,7,12,1,0,15,10,3", "0,100,20,70,1,1"}},
    {"ScrollBar", {"10,10,60,200", "0,7,12,1,0,15,10,4", "0,100,20,70,1,1"}},
    {"ScrollBar", {"10,10,200,20", "0,12,7,1,0,15,10,5", "0,100,25,0,1,1"}},
    {"ScrollBar", {"10,10,20,200", "0,12,7,1,0,15,10,6", "0,100,25,0,1,1"}},
    {"XButton", {"10,10,300,30", "10,1,0", "Off#Slow#Fast", "0,7,0,1,3,0"}},
    {"XButton", {"10,10,80,90", "10,1,0", "a#b#c", "1,7,0,1,3,2"}},
    {"Select", {"10,10,200,60", "10,1,0", "one#two#three#four", "3,15,0,4,2"}},
    {"Select", {"10,10,240,30", "10,1,0", "a#b#c#d", "2,15,0,4,1"}},
    {"Digital", {"10,10,100,30", "12,1,0", "100,0,1,50"}},
    {"Gird", {"10,10,300,200", "1,3,40,22,18,4,9", "Time,Volt,Amp"}},
    {"Tempature", {"10,10,60,200", "30,10,10,10", "15,7,12,0,10,0,1", "0,100,25,1"}},
    {"Tempature", {"10,10,60,200", "30,10,10,10", "15,7,12,0,10,0,2", "0,100,60,1"}},
    {"Tempature", {"10,10,220,60", "10,10,10,20", "15,7,12,0,10,0,3", "0,100,50,1"}},
    {"DigitalMeter", {"10,10,80,220", "0,0,0,0", "15,7,12,0,10,0,0", "0,100,40,1"}},
    {"DigitalMeter", {"10,10,221,60", "0,0,0,0", "15,7,12,0,10,0", "0,100,40,1"}},
    {"GeoButton", {"10,10,80,60", "12,1,0", "Box", "0,6316128,15,2"}},
    {"GeoButton", {"10,10,80,60", "12,1,0", "Oval", "1,6316128,15,2"}},
    {"GeoButton", {"10,10,80,60", "12,1,0", "", "5,6316128,15,2"}},
    {"GeoButton", {"10,10,80,60", "12,1,0", "Go", "11,6316128,15,2"}},
    {"GeoButton", {"10,10,120,120", "12,1,0", "1,2,3,4,5,6,7", "12,7,0,2"}},
    {"GeoButton", {"10,10,90,120", "10,0,0", "3,4,1,2,3,4,5,6,7,8,9,*,0,#", "13,7,12,1"}},
    {"AppButton", {"10,10,60,40", "3", "0,7,0,1"}},
};
// The kinds the table leaves out take their description's example.
const std::vector<Base>& Bases() {
    static const std::vector<Base> bases =
        WithEveryKind(std::vector<Base>(std::begin(kHandBases), std::end(kHandBases)),
                      [](const KindDescription& kind) {
                          return Base{kind.key,
                                      {kind.example[0], kind.example[1], kind.example[2],
                                       kind.example[3], kind.example[4]}};
                      });
    return bases;
}

// Numbers far outside every sound size, of both signs, and the edges.
const char* const kHostile[] = {"-791046", "933353", "2147483647", "-2147483648", "5000",
                                "-1",      "0",      "1000000",    "-1000000"};

// Rectangles that put an IC far out, or make it far larger than the panel
// with only a corner of it in view (the panel is 640 x 480).
const char* const kHostileRects[] = {"-2147483648,10,1000000,80",
                                     "10,-2147483648,80,1000000",
                                     "-999900,-999900,1000000,1000000",
                                     "10,10,2147483647,2147483647",
                                     "-30000,-30000,60000,60000",
                                     "2147483647,2147483647,2147483647,2147483647",
                                     "-2147483648,-2147483648,2147483647,2147483647",
                                     "10,10,30000,30000"};

// An IC far larger than the panel, its middle in view.
constexpr const char* kGiantRect = "-15000,-15000,30000,30000";

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> out;
    std::string field;
    for (char c : s) {
        if (c == ',') {
            out.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    out.push_back(field);
    return out;
}

std::string Join(const std::vector<std::string>& fields) {
    std::string s;
    for (std::size_t i = 0; i < fields.size(); ++i) s += (i ? "," : "") + fields[i];
    return s;
}

std::size_t ResidentBytes(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    std::size_t kb = 0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0) kb = std::strtoull(line + n, nullptr, 10);
    std::fclose(f);
    return kb * 1024;
}

// Starts a new peak of the resident set (Linux keeps one a process).
void ResetPeakResident() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

struct Cost {
    double create = 0;           // the thread's CPU time of the creation
    double paints = 0;           // and of the two repaints
    std::size_t extraBytes = 0;  // the resident set's peak above its start
    bool created = false;        // the IC's window came into being
    double seconds() const { return create + paints; }
};

void Repaint(ICPanel& panel, int id) {
    if (HWND ic = panel.IC(id)) RedrawWindow(ic, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Creates the IC, repaints it, switches it on (value 1) and repaints it.
Cost CreateAndPaint(ICPanel& panel, const char* key, int id, const std::string (&p)[5]) {
    const std::size_t before = ResidentBytes("VmRSS:");
    ResetPeakResident();
    const double start = ThreadSeconds();
    panel.ctrl().addIC2Container(key, id, p[0].c_str(), p[1].c_str(), p[2].c_str(), p[3].c_str(),
                                 p[4].c_str(), "", "", "");
    const double created = ThreadSeconds();
    const bool exists = panel.IC(id) != nullptr;
    Repaint(panel, id);
    panel.ctrl().setICValue(id, 0, 1);
    Repaint(panel, id);
    Cost cost;
    cost.created = exists;
    cost.create = created - start;
    cost.paints = ThreadSeconds() - created;
    const std::size_t peak = ResidentBytes("VmHWM:");
    cost.extraBytes = peak > before ? peak - before : 0;
    if (HWND ic = panel.IC(id)) DestroyWindow(ic);
    return cost;
}

// Peak memory is measured where no sanitizer keeps freed blocks around.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasureMemory = false;
#else
constexpr bool kMeasureMemory = true;
#endif
constexpr std::size_t kMemoryBudget = 64u << 20;

// One case: a slow one is measured again (the thread's CPU time still
// grows with a loaded machine's cache misses) before it counts as slow.
// A control lists at most kMaxICCount ids, and creates nothing past them
// (destroyed ICs keep their entries): a new panel before the list is full.
class Panels {
  public:
    ICPanel& Next(int* id) {
        if (!m_panel || m_used == kMaxICCount) {
            m_panel.reset();
            m_panel.emplace();
            m_used = 0;
        }
        *id = 10 + m_used++;
        return *m_panel;
    }

  private:
    std::optional<ICPanel> m_panel;
    int m_used = 0;
};

// Creates and paints the IC, which must come into being.
Cost Measure(Panels& panels, const char* key, const std::string (&p)[5]) {
    int id = 0;
    ICPanel& panel = panels.Next(&id);
    const Cost cost = CreateAndPaint(panel, key, id, p);
    EXPECT_TRUE(cost.created) << key << " \"" << p[0] << "\" was not created";
    return cost;
}

void ExpectCheap(Panels& panels, const char* key, const std::string (&p)[5]) {
    Cost cost = Measure(panels, key, p);
    for (int again = 0; again < 2 && cost.seconds() >= kBudgetSeconds; ++again) {
        const Cost next = Measure(panels, key, p);
        if (next.seconds() < cost.seconds()) cost = next;
    }
    EXPECT_LT(cost.seconds(), kBudgetSeconds)
        << key << " \"" << p[0] << "\" \"" << p[1] << "\" \"" << p[2] << "\" \"" << p[3] << "\" \""
        << p[4] << "\": created in " << cost.create << " s, painted twice in " << cost.paints
        << " s";
    if (kMeasureMemory) {
        EXPECT_LT(cost.extraBytes, kMemoryBudget)
            << key << " \"" << p[0] << "\" \"" << p[1] << "\" \"" << p[2] << "\" \"" << p[3]
            << "\" \"" << p[4] << "\"";
    }
}

// The fields of caller string s of the kind as its description lists them
// (at least as many as the sound string has); 0 for a string that is not a
// list of numbers.
std::size_t DescribedFields(const KindDescription& kind, int s, const std::string& sound) {
    if (s >= static_cast<int>(kind.parameters.size())) return 0;
    const ParameterDescription& parameter = kind.parameters[s];
    if (parameter.codec != ParameterCodec::kIntegers && parameter.codec != ParameterCodec::kNumbers)
        return 0;
    return std::max(parameter.fields.size(), Split(sound).size());
}

// Every numeric field of every string of one style of a kind (the kinds and
// their fields as the kinds' description has them), one at a time, at every
// hostile number; and the style at every hostile rectangle. One test a
// style, so that the styles run side by side.
class HostileFields : public ::testing::TestWithParam<std::size_t> {};

TEST_P(HostileFields, EveryFieldPaintsCheaply) {
    const Base& base = Bases()[GetParam()];
    const KindDescription* kind = FindKindDescription(base.key);
    ASSERT_NE(kind, nullptr) << base.key;
    const char* key = kind->key;
    Panels panels;
    std::string sound[5];
    for (int k = 0; k < 5; ++k) sound[k] = base.p[k] ? base.p[k] : "";
    for (const char* rect : kHostileRects) {
        std::string p[5] = {rect, sound[1], sound[2], sound[3], sound[4]};
        ExpectCheap(panels, key, p);
    }
    // Each field at its sound size, and again as a giant over the whole
    // panel (where every derived length is as long as it gets in view).
    for (const std::string& rect : {sound[0], std::string(kGiantRect)}) {
        for (int s = 0; s < 5; ++s) {
            const std::size_t count = DescribedFields(*kind, s, sound[s]);
            if (count == 0) continue;
            std::vector<std::string> fields = Split(s == 0 ? rect : sound[s]);
            fields.resize(std::max(count, fields.size()), "1");
            for (std::size_t f = 0; f < fields.size(); ++f) {
                for (const char* hostile : kHostile) {
                    std::string p[5] = {rect, sound[1], sound[2], sound[3], sound[4]};
                    std::vector<std::string> changed = fields;
                    changed[f] = hostile;
                    p[s] = Join(changed);
                    ExpectCheap(panels, key, p);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, HostileFields, ::testing::Range<std::size_t>(0, Bases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(Bases()[info.param].key) + "_" +
                                    std::to_string(info.param);
                         });

// Every kind the description lists is among them.
TEST(HostileSizes, EveryKindHasAStyleInTheTable) {
    for (const KindDescription& kind : KindDescriptions()) {
        const bool listed = std::any_of(Bases().begin(), Bases().end(), [&](const Base& b) {
            return FindKindDescription(b.key) == &kind;
        });
        EXPECT_TRUE(listed) << kind.key;
    }
}

// The reproducers that were found: each hung or took seconds a paint.
TEST(HostileSizes, FoundReproducersPaintCheaply) {
    const std::string manyItems = [] {
        std::string s;
        for (int i = 0; i < 5000; ++i) s += (i ? "#" : "") + std::to_string(i);
        return s;
    }();
    // Many different glyphs: at 665 pixels they do not all fit the glyph cache.
    const std::string longCaption = "WM0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ]!";
    const std::string longCaptions = [] {
        std::string s;
        for (int i = 0; i < 500; ++i) s += (i ? "#" : "") + std::string(40, 'W');
        return s;
    }();
    struct Case {
        const char* key;
        std::string p[5];
    };
    const Case cases[] = {
        {"Knob", {"10,10,78,78", "-791046,1"}},
        {"Knob", {"10,10,78,78", "4,-791046,1"}},
        {"Meter", {"10,10,140,140", "8,8,15,1,12,1,1,0", "0,100,65,10,12,-933353,1"}},
        // 500 check boxes of 40 pixels at font 665, each with a long caption.
        {"Select", {"0,0,600,20000", "665,1,0", longCaptions, "3,15,0,500,2"}},
        {"Select", {"0,0,20000,400", "665,1,0", longCaptions, "2,15,0,500,2"}},
        // Items of no height or width, all drawn over one another.
        {"Select", {"0,0,600,500", "665,1,0", longCaption, "3,15,0,500,2"}},
        {"Select", {"0,0,500,400", "665,1,0", longCaption, "2,15,0,500,2"}},
        {"XButton", {"0,0,5000,400", "665,1,0", manyItems, "0,7,0,1,5000,0"}},
        {"XButton", {"0,0,600,5000", "665,1,0", manyItems, "1,7,0,1,5000,0"}},
        // 5000 buttons of 20 pixels.
        {"XButton", {"0,0,100000,30", "10,1,0", manyItems, "0,7,0,1,5000,0"}},
        {"XButton", {"0,0,30,100000", "665,1,0", manyItems, "1,7,0,1,5000,2"}},
    };
    Panels panels;
    for (const Case& c : cases) {
        ExpectCheap(panels, c.key, c.p);
    }
}

}  // namespace
