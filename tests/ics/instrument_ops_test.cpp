// Removing, moving and hiding instruments, for every kind: what the screen
// shows afterwards is what a panel built that way from the start shows, the
// id list and the refreshes follow, the keyboard focus never stays in an
// instrument the user cannot see, and kept pictures change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/instrument_ops.h"
#include "container/kind_description.h"
#include "control/instrument_requests.h"
#include "ic_panel.h"
#include "platform/user/picture_retention.h"

using namespace win;

namespace {

// Every kind, with its description's example strings; the example's size,
// placed where each test puts it.
struct Kind {
    const char* key;
    int width, height;
    const char* p2;
    const char* p3;
    const char* p4;
    const char* p5;
};

std::vector<Kind> DescribedKinds() {
    std::vector<Kind> kinds;
    for (const KindDescription& kind : KindDescriptions()) {
        int x = 0, y = 0, w = 0, h = 0;
        ParseIntList(kind.example[0], &x, &y, &w, &h);
        auto at = [&](std::size_t i) { return kind.example[i] ? kind.example[i] : ""; };
        kinds.push_back(Kind{kind.key, w, h, at(1), at(2), at(3), at(4)});
    }
    return kinds;
}

std::string Place(int x, int y, const Kind& k) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(k.width) + "," +
           std::to_string(k.height);
}

void AddKind(ICPanel& panel, const Kind& k, int id, int x, int y) {
    panel.Add(k.key, id, Place(x, y, k).c_str(), k.p2, k.p3, k.p4, k.p5);
}

// The whole screen once everything pending has painted.
std::vector<std::uint32_t> Screen(ICPanel& panel) {
    panel.display().Pump();
    return panel.display().ComposeScreen();
}

int CountPixelsDiffering(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

VelmoraInstrumentRequest Request(InstrumentOperation op, int id) {
    VelmoraInstrumentRequest r;
    r.operation = op;
    r.id = id;
    return r;
}

int Send(ICPanel& panel, VelmoraInstrumentRequest r) {
    EXPECT_TRUE(SendInstrumentRequest(panel.container(), r));
    panel.display().Pump();
    return r.result;
}

class EveryKind : public ::testing::TestWithParam<Kind> {};

// A frame around the place of the instrument tested, so that the panel
// has more to paint again than the host's background.
void AddBackdrop(ICPanel& panel) {
    panel.Add("EdgeLine", 90, "0,0,500,320", "2,4");
}

// The screen of a panel with the backdrop alone.
std::vector<std::uint32_t> BackdropAlone() {
    ICPanel panel;
    AddBackdrop(panel);
    return Screen(panel);
}

TEST_P(EveryKind, RemovedLeavesThePanelAsIfItNeverStood) {
    const Kind& k = GetParam();
    const std::vector<std::uint32_t> without = BackdropAlone();
    ICPanel panel;
    AddBackdrop(panel);
    AddKind(panel, k, 5, 30, 40);
    ASSERT_NE(panel.IC(5), nullptr);
    EXPECT_GT(CountPixelsDiffering(without, Screen(panel)), 0);
    const int listed = panel.ctrl().m_nICCount;
    EXPECT_EQ(Send(panel, Request(InstrumentOperation::kRemove, 5)), 1);
    EXPECT_EQ(panel.IC(5), nullptr);
    EXPECT_EQ(panel.ctrl().m_nICCount, listed - 1);
    EXPECT_EQ(CountPixelsDiffering(without, Screen(panel)), 0);
    // Once gone it answers nothing, and its id may be taken again.
    EXPECT_EQ(Send(panel, Request(InstrumentOperation::kRemove, 5)), 0);
    EXPECT_EQ(Send(panel, Request(InstrumentOperation::kStands, 5)), 0);
    EXPECT_DOUBLE_EQ(panel.ctrl().getICValue(5, 3), 3.0);
    AddKind(panel, k, 5, 30, 40);
    EXPECT_EQ(Send(panel, Request(InstrumentOperation::kStands, 5)), 1);
    EXPECT_EQ(panel.ctrl().m_nICCount, listed);
}

TEST_P(EveryKind, MovedShowsWhatACreationThereShows) {
    const Kind& k = GetParam();
    std::vector<std::uint32_t> there;
    {
        ICPanel panel;
        AddBackdrop(panel);
        AddKind(panel, k, 5, 150, 70);
        there = Screen(panel);
    }
    ICPanel panel;
    AddBackdrop(panel);
    AddKind(panel, k, 5, 30, 40);
    VelmoraInstrumentRequest move = Request(InstrumentOperation::kMove, 5);
    move.x = 150;
    move.y = 70;
    EXPECT_EQ(Send(panel, move), 1);
    EXPECT_EQ(CountPixelsDiffering(there, Screen(panel)), 0);
    // Its own paints keep it at the new place.
    panel.ctrl().setICValue(5, 0, 1);
    panel.ctrl().setICValue(5, 0, 0);
    panel.ctrl().setICString(90, 0, "");
    std::vector<std::uint32_t> after = Screen(panel);
    ICPanel::Picture unused = panel.Grab(5);
    EXPECT_GT(unused.width, 0);
    RECT rc = panel.Rect(5);
    std::vector<std::uint32_t> again;
    {
        ICPanel fresh;
        AddBackdrop(fresh);
        AddKind(fresh, k, 5, 150, 70);
        fresh.ctrl().setICValue(5, 0, 1);
        fresh.ctrl().setICValue(5, 0, 0);
        RECT frc = fresh.Rect(5);
        EXPECT_EQ(frc.left, rc.left);
        EXPECT_EQ(frc.top, rc.top);
        again = Screen(fresh);
    }
    EXPECT_EQ(CountPixelsDiffering(again, after), 0);
}

TEST_P(EveryKind, HiddenStaysHiddenThroughRepaintsAndComesBackAsItWas) {
    const Kind& k = GetParam();
    const std::vector<std::uint32_t> without = BackdropAlone();
    ICPanel panel;
    AddBackdrop(panel);
    AddKind(panel, k, 5, 30, 40);
    const std::vector<std::uint32_t> shown = Screen(panel);
    VelmoraInstrumentRequest hide = Request(InstrumentOperation::kShow, 5);
    hide.visible = false;
    EXPECT_EQ(Send(panel, hide), 1);
    EXPECT_EQ(Send(panel, Request(InstrumentOperation::kVisible, 5)), 0);
    EXPECT_EQ(CountPixelsDiffering(without, Screen(panel)), 0);
    // The container's repaints refresh it; it stays hidden.
    panel.ctrl().setICString(90, 0, "");
    RedrawWindow(panel.container(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    EXPECT_EQ(CountPixelsDiffering(without, Screen(panel)), 0);
    EXPECT_EQ(Send(panel, Request(InstrumentOperation::kStands, 5)), 1);
    VelmoraInstrumentRequest show = Request(InstrumentOperation::kShow, 5);
    show.visible = true;
    EXPECT_EQ(Send(panel, show), 1);
    EXPECT_EQ(Send(panel, Request(InstrumentOperation::kVisible, 5)), 1);
    EXPECT_EQ(CountPixelsDiffering(shown, Screen(panel)), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind, ::testing::ValuesIn(DescribedKinds()),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(info.param.key) + "_" + std::to_string(info.index);
                         });

// Unknown ids, and positions beyond any panel, are refused and change
// nothing.
TEST(InstrumentOps, UnknownIdsAndFarPositionsAreRefused) {
    ICPanel panel;
    panel.Add("LED", 3, "10,10,120,40", "0,10,5,1", "3.5");
    const int listed = panel.ctrl().m_nICCount;
    for (InstrumentOperation op :
         {InstrumentOperation::kRemove, InstrumentOperation::kMove, InstrumentOperation::kShow,
          InstrumentOperation::kVisible, InstrumentOperation::kStands})
        EXPECT_EQ(Send(panel, Request(op, 99)), 0);
    for (int far : {kMaxICMovePosition + 1, -kMaxICMovePosition - 1, INT32_MAX, INT32_MIN}) {
        VelmoraInstrumentRequest move = Request(InstrumentOperation::kMove, 3);
        move.x = far;
        EXPECT_EQ(Send(panel, move), 0);
        move.x = 0;
        move.y = far;
        EXPECT_EQ(Send(panel, move), 0);
    }
    EXPECT_EQ(panel.Rect(3).left, 10);
    EXPECT_EQ(panel.ctrl().m_nICCount, listed);
    // A window that is gone serves nothing.
    VelmoraInstrumentRequest r = Request(InstrumentOperation::kStands, 3);
    EXPECT_FALSE(SendInstrumentRequest(nullptr, r));
}

// Two ICs of one id: a removal takes the one every command reaches and one
// entry of the list; the other then answers.
TEST(InstrumentOps, RemovingOneOfTwoWithTheSameIdLeavesTheOther) {
    ICPanel panel;
    panel.Add("LED", 3, "10,10,120,40", "0,10,5,1", "3.5");
    panel.Add("LED", 3, "10,60,120,40", "0,10,5,1", "7");
    EXPECT_EQ(panel.ctrl().m_nICCount, 2);
    const double first = panel.ctrl().getICValue(3, 0);
    EXPECT_EQ(Send(panel, Request(InstrumentOperation::kRemove, 3)), 1);
    EXPECT_EQ(panel.ctrl().m_nICCount, 1);
    ASSERT_NE(panel.IC(3), nullptr);
    EXPECT_NE(panel.ctrl().getICValue(3, 0), first);
}

// The keyboard focus leaves an instrument that is hidden or removed: typing
// afterwards reaches none of it.
TEST(InstrumentOps, FocusLeavesHiddenAndRemovedInstruments) {
    for (InstrumentOperation op : {InstrumentOperation::kShow, InstrumentOperation::kRemove}) {
        ICPanel panel;
        panel.Add("EDIT", 4, "10,10,120,24", "16,0,0", "12.5");
        panel.Click(4, 5, 5);
        ASSERT_EQ(GetFocus(), panel.IC(4));
        VelmoraInstrumentRequest r = Request(op, 4);
        r.visible = false;
        EXPECT_EQ(Send(panel, r), 1);
        EXPECT_EQ(GetFocus(), panel.container());
        panel.display().Text("99");
        panel.display().Pump();
        if (op == InstrumentOperation::kShow) {
            EXPECT_EQ(panel.ctrl().getICString(4, 0), "12.5");
        }
    }
}

// An instrument removed, hidden or moved away from over a grid gives back
// the grid as it was, scroll bars included.
TEST(InstrumentOps, UncoveredNeighboursPaintAgainWithTheirFrames) {
    auto grid = [](ICPanel& panel) {
        panel.Add("Gird", 1, "10,10,300,200", "1,3,40,22,18,4,9", "Time,Volt,Amp");
    };
    std::vector<std::uint32_t> alone;
    {
        ICPanel panel;
        grid(panel);
        alone = Screen(panel);
    }
    for (InstrumentOperation op :
         {InstrumentOperation::kRemove, InstrumentOperation::kShow, InstrumentOperation::kMove}) {
        ICPanel panel;
        grid(panel);
        panel.Add("Meter", 2, "220,120,160,160", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1");
        EXPECT_GT(CountPixelsDiffering(alone, Screen(panel)), 0);
        VelmoraInstrumentRequest r = Request(op, 2);
        r.visible = false;
        r.x = 400;
        r.y = 250;
        EXPECT_EQ(Send(panel, r), 1);
        if (op == InstrumentOperation::kMove) {
            // Only the grid's part of the screen is compared.
            const std::vector<std::uint32_t> now = Screen(panel);
            RECT rc{};
            GetWindowRect(panel.IC(1), &rc);
            int differing = 0;
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x)
                    differing += now[static_cast<std::size_t>(y) * 1024 + x] !=
                                 alone[static_cast<std::size_t>(y) * 1024 + x];
            EXPECT_EQ(differing, 0);
        } else {
            EXPECT_EQ(CountPixelsDiffering(alone, Screen(panel)), 0);
        }
    }
}

// Kept pictures: an instrument hidden, moved or removed over another one
// gives the same screen with retention on as with it off.
TEST(InstrumentOps, KeptPicturesChangeNothingUnderOverlaps) {
    auto run = [](bool retention) {
        SetPictureRetention(retention);
        ICPanel panel;
        panel.Add("Meter", 1, "20,20,160,160", "8,4,15,0,12,1,1,0", "0,100,25,10,12,6,1");
        panel.Add("LED", 2, "60,60,120,40", "0,10,5,1", "3.5");
        panel.Add("Knob", 3, "120,100,120,120", "4,6,9,1,12,10", "0,100,35,1,1,0");
        std::vector<std::vector<std::uint32_t>> screens;
        VelmoraInstrumentRequest hide = Request(InstrumentOperation::kShow, 2);
        hide.visible = false;
        Send(panel, hide);
        screens.push_back(Screen(panel));
        VelmoraInstrumentRequest move = Request(InstrumentOperation::kMove, 3);
        move.x = 40;
        move.y = 40;
        Send(panel, move);
        screens.push_back(Screen(panel));
        panel.ctrl().setICValue(1, 0, 80);
        screens.push_back(Screen(panel));
        Send(panel, Request(InstrumentOperation::kRemove, 3));
        screens.push_back(Screen(panel));
        hide.visible = true;
        Send(panel, hide);
        screens.push_back(Screen(panel));
        return screens;
    };
    const bool was = PictureRetentionEnabled();
    const auto kept = run(true);
    const auto painted = run(false);
    SetPictureRetention(was);
    ASSERT_EQ(kept.size(), painted.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        EXPECT_EQ(CountPixelsDiffering(kept[i], painted[i]), 0) << "step " << i;
}

// Arrays by value: the WaveForm's samples go in and come back without any
// workspace variable, and an IC without an array refuses them.
TEST(InstrumentOps, ArraysByValueReachTheWaveForm) {
    ICPanel panel;
    panel.Add("WaveForm", 6, "10,10,305,200", "40,0,100,15,1,9", "0,100");
    panel.Add("LED", 7, "10,220,120,40", "0,10,5,1", "3.5");
    const std::vector<double> samples = {1, 2.5, -3, 4};
    VelmoraInstrumentRequest w = Request(InstrumentOperation::kWriteArray, 6);
    w.len = 4;
    w.in = samples.data();
    w.dt = 0.5;
    w.x0 = 2;
    EXPECT_EQ(Send(panel, w), 1);
    EXPECT_EQ(panel.ctrl().getICArraySize(6, 0), 4);
    EXPECT_DOUBLE_EQ(panel.ctrl().getICArrayDT(6, 0), 0.5);
    EXPECT_DOUBLE_EQ(panel.ctrl().getICArrayX0(6, 0), 2);
    std::vector<double> back(6, 9.0);
    VelmoraInstrumentRequest r = Request(InstrumentOperation::kReadArray, 6);
    r.len = 6;
    r.out = back.data();
    EXPECT_EQ(Send(panel, r), 4);
    EXPECT_EQ(back, (std::vector<double>{1, 2.5, -3, 4, 0, 0}));
    w.id = 7;
    EXPECT_EQ(Send(panel, w), 0);
    r.id = 7;
    EXPECT_EQ(Send(panel, r), -1);
    w.id = 6;
    w.len = 0;
    EXPECT_EQ(Send(panel, w), 0);
    EXPECT_EQ(panel.ctrl().getICArraySize(6, 0), 4);
}

}  // namespace
