#include "container/ic_factory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/user/user.h"

namespace {

struct Creation {
    std::string className;
    std::vector<std::string> strings;
    win::HWND parent;
    int id;
};

// Registers every class of the key table with a creator that records what it
// was given, so that the rewrites can be checked row by row.
class RecordingFactory : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int row = 0; row < kFactoryRowCount; ++row) {
            const ICFactoryRow r = GetFactoryRow(row);
            std::string name = r.className;
            int k = r.k;
            RegisterICClass(r.className, k,
                            [this, name, k](const char* const* P, win::HWND parent, int id) {
                                Creation c{name, {}, parent, id};
                                for (int i = 0; i < k; ++i) c.strings.push_back(P[i]);
                                created_.push_back(c);
                            });
        }
    }
    void TearDown() override {
        for (int row = 0; row < kFactoryRowCount; ++row)
            UnregisterICClass(GetFactoryRow(row).className);
    }
    std::vector<Creation> created_;
};

win::HWND FakeContainer() {
    return reinterpret_cast<win::HWND>(0x1234);
}

struct RowCase {
    const char* key;
    const char* className;
    const char* p[kParameterCount];
    std::vector<std::string> expected;  // P1 .. Pk
};

// The caller strings most rows are checked with: every field differs, so a
// field taken from the wrong place shows.
#define STD_P                                                                                    \
    "10,20,30,40,5,6", "1,2,3,4,5,6,7,8", "11,12,13,14,15,16,17", "21,22,23,24,25,26", "p5text", \
        "p6", "p7", "p8"
const char* const kCommonP1 = "10,20,10,20,30,40,5,6";
const char* const kP2 = "1,2,3,4,5,6,7,8";
const char* const kP3 = "11,12,13,14,15,16,17";
const char* const kP4 = "21,22,23,24,25,26";

const RowCase kRowCases[] = {
    {"Button", "CICButton", {STD_P}, {kCommonP1, kP2, kP3, "21,22,23,24,-1", "p5text"}},
    {"Arrow", "CICArrow", {STD_P}, {"10,20,30,40,1,4,2,3"}},
    {"Digital", "CICDigital", {STD_P}, {kCommonP1, "1,2,3,-1", kP3, kP4}},
    {"COMBOX", "CICComboBox", {STD_P}, {kCommonP1, "1,2,3,-1,4", kP3, kP4}},
    {"EdgeLine", "CICEdgeLine", {STD_P}, {kCommonP1, kP2}},
    {"EDIT", "CICEdit", {STD_P}, {kCommonP1, kP2, kP3, "21,-1", "p5text"}},
    {"GeoButton", "CICGeoButton", {STD_P}, {kCommonP1, "1,2,3,0", kP3, "21,22,23,24,-1", "p5text"}},
    {"AppButton",
     "CICGeoButton",
     {STD_P},
     {kCommonP1, "10,0,0,1", kP4, "22,12,13,14,-1", "p5text"}},
    {"Gird", "CICGrid", {STD_P}, {"10,20,10,20,30,40,1", "2,3,-1,4,5,6,7", kP3, kP4, "p5text"}},
    {"Image", "CICIcon", {STD_P}, {kCommonP1, "2,-1,-1,-1", kP3}},
    {"Knob", "CICKnob", {STD_P}, {"10,20,10,20,30,40,-1,16", "7,1,2,3,4,5,6", kP3, kP4}},
    {"RSwitch",
     "CICKnob",
     {STD_P},
     {"10,20,10,20,30,40,-1,11", "7,1,2,3,4,5,6", "0,10,12,0.1,1", kP4}},
    {"Font", "CICFont", {STD_P}, {kCommonP1, kP2, kP3, kP4}},
    {"LAMP", "CICLamp", {STD_P}, {kCommonP1, "1,2,3,4,0,5,-1,6"}},
    {"RMeter", "CICRMeter", {STD_P}, {kCommonP1, "12,1,2,3,4,5,-1,6", kP3}},
    {"ScrollBar",
     "CICScrollBar",
     {STD_P},
     {"10,20,10,20,30,40,5,-1", "1,-1,2,3,4,7,8,6", kP3, kP4}},
    {"Meter", "CICMeter", {STD_P}, {"10,20,10,20,30,40,7", "19,1,2,3,4,5,8,-1", kP3}},
    {"Tempature", "CICTempatureMeter", {STD_P}, {kCommonP1, "1,2,27,3,4,33,-1", kP3, kP4}},
    {"DigitalMeter",
     "CICTempatureMeter",
     {STD_P},
     {kCommonP1, "1,2,27,3,4,33,-1", "11,12,13,14,15,16,21", kP4}},
    {"Select",
     "CICXButton",
     {STD_P},
     {"10,20,10,20,30,40", kP2, kP3, "21,22,23,1,-1,24,25", "p5text"}},
    {"XButton",
     "CICXButton",
     {STD_P},
     {"10,20,10,20,30,40", kP2, kP3, "21,22,23,24,-1,25,26", "p5text"}},
    {"LED", "CICLed", {STD_P}, {kCommonP1, "0,1,2,3,4,-1", kP3}},
    {"Progress", "CICLed", {STD_P}, {kCommonP1, "1,2,3,4,1,-1", kP3}},
    {"WaveForm", "CICWaveForm", {STD_P}, {kCommonP1, "1,2,3,4,5,6,-1", kP3}},

    // Cases worked out for particular rows.
    {"Meter",
     "CICMeter",
     {"20,20,160,160", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1", "", "", "", "", ""},
     {"20,20,20,20,160,160,1", "72,8,4,15,0,12,0,-1", "0,100,25,10,12,6,1"}},
    {"Knob",
     "CICKnob",
     {"10,10,120,120", "5,3", "", "", "", "", "", ""},
     {"10,10,10,10,120,120,-1,1", "47,5,3,1,1,1,1", "", ""}},
    {"Meter",
     "CICMeter",
     {"0,0,100,60", "4", "", "", "", "", "", ""},
     {"0,0,0,0,100,60,1", "46,4,1,1,1,1,1,-1", ""}},
    {"LAMP",
     "CICLamp",
     {"0,0,30,30", "1,2,3,4,5", "", "", "", "", "", ""},
     {"0,0,0,0,30,30,1,1", "1,2,3,4,0,5,-1,1"}},
    {"LAMP",
     "CICLamp",
     {"0,0,30,30", "1,2,3,4,5,0", "", "", "", "", "", ""},
     {"0,0,0,0,30,30,1,1", "1,2,3,4,15,5,-1,0"}},
    {"LAMP",
     "CICLamp",
     {"0,0,30,30", "1,2,3,4,5,-2,x", "", "", "", "", "", ""},
     {"0,0,0,0,30,30,1,1", "1,2,3,4,5,-2,x"}},
    {"RMeter",
     "CICRMeter",
     {"0,0,9,9", "1,1", "", "", "", "", "", ""},
     {"0,0,0,0,9,9,1,1", "2,1,1,1,1,1,-1,1", ""}},
    {"RMeter",
     "CICRMeter",
     {"0,0,3,3", "1,1", "", "", "", "", "", ""},
     {"0,0,0,0,3,3,1,1", "0,1,1,1,1,1,-1,1", ""}},
    {"Select",
     "CICXButton",
     {"0,0,200,30", "", "", "2,0,0,4", "", "", "", ""},
     {"0,0,0,0,50,30", "", "", "2,0,0,1,-1,4,1", ""}},
    {"Select",
     "CICXButton",
     {"0,0,200,30", "", "", "3,0,0,4", "", "", "", ""},
     {"0,0,0,0,200,7", "", "", "3,0,0,1,-1,4,1", ""}},
    {"XButton",
     "CICXButton",
     {"0,0,90,90", "", "", "1,0,0,0,3", "", "", "", ""},
     {"0,0,0,0,90,30", "", "", "1,0,0,0,-1,3,1", ""}},
    {"XButton",
     "CICXButton",
     {"0,0,90,90", "", "", "0,0,0,0,-4", "", "", "", ""},
     {"0,0,0,0,-22,90", "", "", "0,0,0,0,-1,-4,1", ""}},
    // A zero divisor skips the division.
    {"Select",
     "CICXButton",
     {"0,0,200,30", "", "", "2,0,0,0", "", "", "", ""},
     {"0,0,0,0,200,30", "", "", "2,0,0,1,-1,0,1", ""}},
    {"XButton",
     "CICXButton",
     {"0,0,90,90", "", "", "1,0,0,0,0", "", "", "", ""},
     {"0,0,0,0,90,90", "", "", "1,0,0,0,-1,0,1", ""}},
    // Fields are read from the caller's strings: the common P1 rewrite does not
    // feed Arrow's own, and missing fields are 1.
    {"Arrow", "CICArrow", {"5", "", "", "", "", "", "", ""}, {"5,1,1,1,1,1,1,1"}},
    {"button",
     "CICButton",
     {"1,2,3,4", "", "", "", "", "", "", ""},
     {"1,2,1,2,3,4,1,1", "", "", "1,1,1,1,-1", ""}},
    // Extreme fields give defined results, not overflows.
    {"XButton",
     "CICXButton",
     {"0,0,-2147483648,9", "", "", "0,0,0,0,-1", "", "", "", ""},
     {"0,0,0,0,2147483647,9", "", "", "0,0,0,0,-1,-1,1", ""}},
    {"Knob",
     "CICKnob",
     {"0,0,-2147483648,1", "2147483647,2147483647", "", "", "", "", "", ""},
     {"0,0,0,0,-2147483648,1,-1,1", "-2147483648,2147483647,2147483647,1,1,1,1", "", ""}},
};

class FactoryRows : public RecordingFactory, public ::testing::WithParamInterface<RowCase> {};

TEST_P(FactoryRows, CreatesTheRowsClassWithTheNormalisedStrings) {
    const RowCase& c = GetParam();
    CreateICFromKey(FakeContainer(), c.key, 42, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4], c.p[5],
                    c.p[6], c.p[7]);
    ASSERT_EQ(created_.size(), 1u);
    EXPECT_EQ(created_[0].className, c.className);
    EXPECT_EQ(created_[0].parent, FakeContainer());
    EXPECT_EQ(created_[0].id, 42);
    EXPECT_EQ(created_[0].strings, c.expected);

    // The strings no class receives are the caller's own.
    ICWorkStrings work;
    NormalizeICParameters(c.key, c.p, &work);
    for (int i = 5; i < kParameterCount; ++i) EXPECT_STREQ(work.P[i], c.p[i]);
}

INSTANTIATE_TEST_SUITE_P(Rows, FactoryRows, ::testing::ValuesIn(kRowCases));

// Scripts name kinds by these keys: each still names a row (a new kind adds
// a row anywhere; the table's length is the kinds' count, checked where the
// table is).
TEST(FactoryTable, KeepsTheKeysScriptsUse) {
    const char* keys[] = {"Button",    "Arrow",     "Digital",   "COMBOX",       "EdgeLine",
                          "EDIT",      "GeoButton", "AppButton", "Gird",         "Image",
                          "Knob",      "RSwitch",   "Font",      "LAMP",         "RMeter",
                          "ScrollBar", "Meter",     "Tempature", "DigitalMeter", "Select",
                          "XButton",   "LED",       "Progress",  "WaveForm"};
    for (const char* key : keys) {
        int found = 0;
        for (int row = 0; row < kFactoryRowCount; ++row)
            found += std::string(GetFactoryRow(row).key) == key;
        EXPECT_EQ(found, 1) << key;
    }
}

TEST_F(RecordingFactory, KeysMatchIgnoringCaseOnly) {
    const char* none[] = {"", "", "", "", "", "", "", ""};
    for (const char* key : {"button", "BUTTON", "bUtToN"}) {
        created_.clear();
        CreateICFromKey(FakeContainer(), key, 1, none[0], none[1], none[2], none[3], none[4],
                        none[5], none[6], none[7]);
        ASSERT_EQ(created_.size(), 1u) << key;
        EXPECT_EQ(created_[0].className, "CICButton");
    }
    created_.clear();
    for (const char* key : {"Button ", "ICON", "CICMeter", "Tempature Meter", "", "Met"})
        EXPECT_EQ(CreateICFromKey(FakeContainer(), key, 1, none[0], none[1], none[2], none[3],
                                  none[4], none[5], none[6], none[7]),
                  1);
    EXPECT_TRUE(created_.empty());
    CreateICFromKey(FakeContainer(), nullptr, 1, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
    EXPECT_TRUE(created_.empty());
}

TEST_F(RecordingFactory, NullCallerStringsReadAsEmpty) {
    CreateICFromKey(FakeContainer(), "Button", 3, nullptr, nullptr, nullptr, nullptr, nullptr,
                    nullptr, nullptr, nullptr);
    ASSERT_EQ(created_.size(), 1u);
    std::vector<std::string> expected = {"1,1,1,1,1,1,1,1", "", "", "1,1,1,1,-1", ""};
    EXPECT_EQ(created_[0].strings, expected);
}

TEST_F(RecordingFactory, OverLongCallerStringsAreCutTo255Characters) {
    std::string longText(300, 'x');
    std::string longList = std::string(250, ',') + "77,88";
    CreateICFromKey(FakeContainer(), "AppButton", 3, "1,2,3,4", longText.c_str(), "",
                    longText.c_str(), longText.c_str(), "", "", "");
    ASSERT_EQ(created_.size(), 1u);
    EXPECT_EQ(created_[0].strings[2], std::string(255, 'x'));  // P3 := the caller's p4
    EXPECT_EQ(created_[0].strings[4], std::string(255, 'x'));
    created_.clear();
    CreateICFromKey(FakeContainer(), "LED", 3, longList.c_str(), "", "", "", "", "", "", "");
    ASSERT_EQ(created_.size(), 1u);
    EXPECT_EQ(created_[0].strings[0], "77,88,77,88,1,1,1,1");  // "88" survives the cut at 255
}

TEST_F(RecordingFactory, AClassRegisteredWithAnotherStringCountIsNotCreated) {
    RegisterICClass("CICMeter", 2, [this](const char* const*, win::HWND, int) {
        created_.push_back({"wrong", {}, nullptr, 0});
    });
    CreateICFromKey(FakeContainer(), "Meter", 1, "", "", "", "", "", "", "", "");
    EXPECT_TRUE(created_.empty());
    UnregisterICClass("CICMeter");
    EXPECT_FALSE(IsICClassRegistered("CICMeter"));
    EXPECT_EQ(CreateICFromKey(FakeContainer(), "Meter", 1, "", "", "", "", "", "", "", ""), 1);
    EXPECT_TRUE(created_.empty());
}

// The usual creator hands P1 .. Pk to CreateIC and deletes an object that got
// no window (nothing else would ever free it).
struct CountingIC {
    static inline int alive = 0;
    static inline std::vector<std::string> received;
    static inline bool makeWindow = true;
    win::HWND m_hWnd = nullptr;
    static inline CountingIC* last = nullptr;
    CountingIC() {
        ++alive;
        last = this;
    }
    ~CountingIC() { --alive; }
    int CreateIC(const char* p1, const char* p2, win::HWND, int) {
        received = {p1, p2};
        if (makeWindow) m_hWnd = reinterpret_cast<win::HWND>(0x99);
        return 1;
    }
};

TEST(ICClassRegistration, CreatesThroughCreateICAndDeletesWindowlessObjects) {
    // The usual creator needs a real container window.
    win::HWND container = win::CreateWindowExA(0, "STATIC", "container", 0, 0, 0, 100, 100, nullptr,
                                               nullptr, nullptr, nullptr);
    ASSERT_NE(container, nullptr);
    {
        ICClassRegistration<CountingIC, 2> registration("CICEdgeLine");
        CountingIC::makeWindow = false;
        CreateICFromKey(container, "EdgeLine", 5, "1,2,3,4", "9", "", "", "", "", "", "");
        EXPECT_EQ(CountingIC::alive, 0);
        EXPECT_EQ(CountingIC::received, (std::vector<std::string>{"1,2,1,2,3,4,1,1", "9"}));
        CountingIC::makeWindow = true;
        CreateICFromKey(container, "EdgeLine", 5, "", "", "", "", "", "", "", "");
        EXPECT_EQ(CountingIC::alive, 1);  // belongs to its (pretend) window now
        delete CountingIC::last;
        // Without a container window (a closed control) no object is made:
        // its window could not be, and a failed window takes its object along.
        CountingIC::received.clear();
        CreateICFromKey(FakeContainer(), "EdgeLine", 5, "", "", "", "", "", "", "", "");
        EXPECT_EQ(CountingIC::alive, 0);
        EXPECT_TRUE(CountingIC::received.empty());
    }
    UnregisterICClass("CICEdgeLine");
    win::DestroyWindow(container);
}

}  // namespace
