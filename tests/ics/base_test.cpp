// What the instrument base does for every input IC: the notice, then the
// command, and nothing of the IC touched once its own command has destroyed
// it (the sanitizer build shows any use of the freed object).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ic_panel.h"

using namespace win;

namespace {

constexpr int kId = 30;

struct OperatedIC {
    const char* key;
    const char* p[5];
    int x, y;   // where the press goes
    bool drag;  // the command runs on the release (else on the press)
};

// Each with "close" as its command, the last string it takes.
const OperatedIC kOperated[] = {
    {"Button", {"10,10,90,36", "11,1,1", "Off/On", "0,7,0,2", "close"}, 40, 18, false},
    {"GeoButton", {"10,10,80,40", "10,0,0", "Go", "0,7,0,1", "close"}, 40, 20, false},
    {"XButton", {"10,10,300,30", "10,1,0", "a#b#c", "0,7,0,1,3,0", "close"}, 150, 15, false},
    {"Digital", {"10,10,120,40", "10,0,0", "10,0,0.5,2", "close", ""}, 115, 10, false},
    {"ScrollBar",
     {"10,10,200,50", "0,7,12,1,0,15,10,1", "0,100,25,0,1,1", "close", ""},
     57,
     15,
     true},
    {"Knob", {"10,10,100,100", "5,5,0,12,0,12,10", "0,100,50,1,1,0", "close", ""}, 50, 50, true},
};

void Operate(ICPanel& panel, const OperatedIC& c) {
    if (c.drag) {
        panel.Down(kId, c.x, c.y);
        panel.Up(kId, c.x, c.y);
    } else {
        panel.Click(kId, c.x, c.y);
    }
}

TEST(ICBase, OperatedICNotifiesThenRunsItsCommandOnce) {
    for (const OperatedIC& c : kOperated) {
        SCOPED_TRACE(c.key);
        ICPanel panel;
        panel.Add(c.key, kId, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4]);
        ASSERT_NE(panel.IC(kId), nullptr);
        Operate(panel, c);
        EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"close"}));
        EXPECT_NE(panel.IC(kId), nullptr);
    }
}

TEST(ICBase, CommandThatClosesTheControlEndsTheOperationSafely) {
    for (const OperatedIC& c : kOperated) {
        SCOPED_TRACE(c.key);
        ICPanel panel;
        panel.Add(c.key, kId, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4]);
        const HWND ic = panel.IC(kId);
        ASSERT_NE(ic, nullptr);
        panel.host().SetCommandHook([&](const std::string&) { panel.Close(); });
        Operate(panel, c);
        EXPECT_FALSE(IsWindow(ic));
        EXPECT_EQ(GetCapture(), nullptr);
    }
}

TEST(ICBase, CommandThatDestroysTheICAloneLeavesTheRestStanding) {
    for (const OperatedIC& c : kOperated) {
        SCOPED_TRACE(c.key);
        ICPanel panel;
        panel.Add(c.key, kId, c.p[0], c.p[1], c.p[2], c.p[3], c.p[4]);
        panel.host().SetCommandHook([&](const std::string&) { DestroyWindow(panel.IC(kId)); });
        Operate(panel, c);
        EXPECT_EQ(panel.IC(kId), nullptr);
        EXPECT_TRUE(IsWindow(panel.container()));
        panel.ctrl().setICValue(kId, 0, 1);  // a method for the gone IC changes nothing
    }
}

}  // namespace
