#include "container/dispatch_methods.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "container/command_block.h"
#include "container/ic_factory.h"
#include "fake_container.h"
#include "host/embedded/embedded_host.h"
#include "pool_fixture.h"

namespace {

class DispatchMethods : public FreshArrayPool {
  protected:
    void SetUp() override {
        FreshArrayPool::SetUp();
        SetCommandValues(0, 0, 0, 0);
        SetCommandText("");
    }
    FakeContainer container;
    EmbeddedMatlabHost host;
    ScopedMatlabHost installed{&host};
};

TEST_F(DispatchMethods, GetICValueAsksTheChannelAndReturnsTheAnswer) {
    ValueIC meter;
    meter.channels[1] = 40.5;
    container.ics[12] = std::ref(meter);
    EXPECT_EQ(DispatchGetICValue(container, 12, 1), 40.5);
    EXPECT_EQ(container.sent, (std::vector<SentCommand>{{12, ICCMD_GETVALUE, 1}}));
    EXPECT_EQ(container.repaints, 0);
}

TEST_F(DispatchMethods, GetICValueWithoutAnAnswerReturnsTheChannel) {
    ValueIC meter;
    container.ics[12] = std::ref(meter);
    EXPECT_EQ(DispatchGetICValue(container, 99, 3), 3.0);  // no IC of id 99
    EXPECT_EQ(DispatchGetICValue(container, 12, 7), 7.0);  // a channel the IC lacks
    EXPECT_EQ(DispatchGetICValue(container, 12, -2), -2.0);
}

TEST_F(DispatchMethods, SetICValueFillsValueChannelValueValueAndRepaintsEveryIC) {
    ValueIC a, b;
    container.ics[1] = std::ref(a);
    container.ics[2] = std::ref(b);
    container.ics[5] = [](int code, int) {
        if (code != ICCMD_SETVALUE) return;
        EXPECT_EQ(g_commandBlock.values[0], 2.5);
        EXPECT_EQ(g_commandBlock.values[1], 4.0);
        EXPECT_EQ(g_commandBlock.values[2], 2.5);
        EXPECT_EQ(g_commandBlock.values[3], 2.5);
    };
    container.ICIds[0] = 1;
    container.ICIds[1] = 2;
    container.nICCount = 2;
    EXPECT_EQ(DispatchSetICValue(container, 1, 2, 40.0), 0);
    EXPECT_EQ(a.channels[2], 40.0);
    EXPECT_EQ(container.repaints, 1);
    EXPECT_EQ(a.refreshes, 1);
    EXPECT_EQ(b.refreshes, 1);
    EXPECT_EQ(DispatchSetICValue(container, 5, 4, 2.5), 0);
    EXPECT_EQ(DispatchSetICValue(container, 77, 0, 1.0), 0);  // unanswered: still repaints
    EXPECT_EQ(container.repaints, 3);
    EXPECT_EQ(DispatchGetICValue(container, 1, 2), 40.0);
}

TEST_F(DispatchMethods, StringsTravelThroughTheBlocksText) {
    std::string stored;
    container.ics[4] = [&stored](int code, int) {
        if (code == ICCMD_SETSTRING) stored = g_commandBlock.text;
        if (code == ICCMD_GETSTRING) SetCommandText(("answer:" + stored).c_str());
    };
    EXPECT_EQ(DispatchSetICString(container, 4, 0, "hello"), 0);
    EXPECT_EQ(stored, "hello");
    EXPECT_EQ(container.repaints, 1);
    EXPECT_EQ(DispatchGetICString(container, 4, 0), "answer:hello");
    // Unanswered: the text of the previous string command comes back.
    EXPECT_EQ(DispatchGetICString(container, 99, 0), "answer:hello");
    DispatchSetICString(container, 99, 1, "kept");
    EXPECT_EQ(DispatchGetICString(container, 98, 1), "kept");
    EXPECT_EQ(g_commandBlock.values[0], 1.0);
}

TEST_F(DispatchMethods, SetICStringCutsTextsThatDoNotFitTheBlock) {
    std::string stored;
    container.ics[4] = [&stored](int code, int) {
        if (code == ICCMD_SETSTRING) stored.assign(g_commandBlock.text);
    };
    for (std::size_t length : {kCommandTextSize - 1, kCommandTextSize, 3 * kCommandTextSize}) {
        std::string text(length, 'k');
        DispatchSetICString(container, 4, 0, text.c_str());
        EXPECT_EQ(stored.size(), kCommandTextSize - 1) << length;
    }
    DispatchSetICString(container, 4, 0, nullptr);
    EXPECT_EQ(stored, "");
}

class CountingFactory : public DispatchMethods {
  protected:
    void SetUp() override {
        DispatchMethods::SetUp();
        RegisterICClass("CICLed", 3, [this](const char* const*, win::HWND parent, int id) {
            EXPECT_EQ(parent, container.GetContainerWindow());
            createdIds.push_back(id);
        });
    }
    void TearDown() override {
        UnregisterICClass("CICLed");
        DispatchMethods::TearDown();
    }
    int Add(const char* key, int id) {
        return DispatchAddIC2Container(container, container.nICCount, container.ICIds, key, id,
                                       "0,0,10,10", "", "", "", "", "", "", "");
    }
    std::vector<int> createdIds;
};

TEST_F(CountingFactory, AddListsEveryIdAlsoUnmatchedAndRepeatedOnes) {
    EXPECT_EQ(Add("LED", 3), 0);
    EXPECT_EQ(Add("NoSuchKey", 7), 0);
    EXPECT_EQ(Add("led", 3), 0);
    EXPECT_EQ(createdIds, (std::vector<int>{3, 3}));
    ASSERT_EQ(container.nICCount, 3);
    EXPECT_EQ(container.ICIds[0], 3);
    EXPECT_EQ(container.ICIds[1], 7);
    EXPECT_EQ(container.ICIds[2], 3);
    // Every repaint refreshes each listed id, in list order, repeated ones twice.
    container.sent.clear();
    container.RepaintContainer();
    EXPECT_EQ(container.sent, (std::vector<SentCommand>{{3, ICCMD_REFRESH, ICCMD_REFRESH},
                                                        {7, ICCMD_REFRESH, ICCMD_REFRESH},
                                                        {3, ICCMD_REFRESH, ICCMD_REFRESH}}));
}

TEST_F(CountingFactory, TheListHolds512AndLaterAddsCreateNothing) {
    for (int id = 1; id <= kMaxICCount; ++id) ASSERT_EQ(Add("LED", id), 0);
    EXPECT_EQ(container.nICCount, kMaxICCount);
    EXPECT_EQ(Add("LED", 9000), 0);
    EXPECT_EQ(Add("LED", 9001), 0);
    EXPECT_EQ(container.nICCount, kMaxICCount);
    EXPECT_EQ(createdIds.size(), static_cast<std::size_t>(kMaxICCount));
    EXPECT_EQ(container.ICIds[kMaxICCount - 1], kMaxICCount);
}

// ---- Array methods -------------------------------------------------------------

TEST_F(DispatchMethods, SetICArrayFillsTheICsSlotAndTheGettersReadIt) {
    ArrayIC wave;
    container.ics[20] = std::ref(wave);
    host.SetRowVector("y", {1, 2, 3, 4, 5});
    EXPECT_EQ(DispatchGetICArraySize(container, 20, 0), 0);  // no slot before the first set
    EXPECT_EQ(DispatchSetICArray(container, 20, 0, 5, "y", 0.5, -1.0), 0);
    ASSERT_EQ(wave.slot, 1);
    EXPECT_EQ(wave.ends, 1);
    // The end command finds the block as the IC left it at the begin command.
    EXPECT_EQ(wave.valuesAtEnd[0], 1.0);
    EXPECT_EQ(wave.valuesAtEnd[3], 1.0);
    EXPECT_EQ(container.repaints, 1);
    EXPECT_EQ(DispatchGetICArraySize(container, 20, 0), 5);
    EXPECT_EQ(DispatchGetICArrayDT(container, 20, 0), 0.5);
    EXPECT_EQ(DispatchGetICArrayX0(container, 20, 0), -1.0);
    EXPECT_EQ(GetArraySlotData(1)[4], 5.0);
    EXPECT_EQ(container.sent.back(), (SentCommand{20, ICCMD_GETARRAY, 1}));
}

TEST_F(DispatchMethods, SetICArrayPadsWithZerosWhatTheVariableLacks) {
    ArrayIC wave;
    container.ics[20] = std::ref(wave);
    std::vector<double> twenty(20);
    for (int i = 0; i < 20; ++i) twenty[i] = i + 1;
    host.SetRowVector("v", twenty);
    DispatchSetICArray(container, 20, 0, 50, "v", 1, 0);
    ASSERT_EQ(GetArraySlotCount(wave.slot), 50);
    const double* data = GetArraySlotData(wave.slot);
    EXPECT_EQ(data[19], 20.0);
    for (int i = 20; i < 50; ++i) EXPECT_EQ(data[i], 0.0);
    // A 3 x 1 variable delivers one value; a missing one none.
    host.SetVariable("col", 3, 1, {7, 8, 9});
    DispatchSetICArray(container, 20, 0, 3, "col", 1, 0);
    EXPECT_EQ(data = GetArraySlotData(wave.slot), GetArraySlotData(wave.slot));
    EXPECT_EQ(GetArraySlotData(wave.slot)[0], 7.0);
    EXPECT_EQ(GetArraySlotData(wave.slot)[1], 0.0);
    DispatchSetICArray(container, 20, 0, 3, "missing", 1, 0);
    EXPECT_EQ(GetArraySlotCount(wave.slot), 3);
    EXPECT_EQ(GetArraySlotData(wave.slot)[0], 0.0);
}

TEST_F(DispatchMethods, SetICArrayWithoutAnAnswerLeavesOtherICsSlotsAlone) {
    ArrayIC wave;
    container.ics[20] = std::ref(wave);
    host.SetRowVector("y", {1, 2, 3});
    DispatchSetICArray(container, 20, 0, 3, "y", 0.5, 0);
    ASSERT_EQ(wave.slot, 1);
    ValueIC meter;
    container.ics[30] = std::ref(meter);
    host.SetRowVector("z", {9, 9, 9, 9});
    // Channel 1 names the waveform's slot: neither a silent IC nor a missing
    // one may write there.
    DispatchSetICArray(container, 30, 1, 4, "z", 2.0, 3.0);
    DispatchSetICArray(container, 99, 1, 4, "z", 2.0, 3.0);
    EXPECT_EQ(GetArraySlotCount(1), 3);
    EXPECT_EQ(GetArraySlotDT(1), 0.5);
    EXPECT_EQ(GetArraySlotData(1)[0], 1.0);
    EXPECT_EQ(container.repaints, 3);
    // The waveform answering with a slot equal to m is still an answer.
    DispatchSetICArray(container, 20, 1, 4, "z", 2.0, 3.0);
    EXPECT_EQ(GetArraySlotCount(1), 4);
    EXPECT_EQ(GetArraySlotData(1)[0], 9.0);
}

TEST_F(DispatchMethods, ArrayGettersOnASilentICReadPoolSlotM) {
    std::vector<double> src(6, 2.0);
    CopyToArraySlot(4, 6, src.data(), 0.25, 8.0);
    ValueIC meter;
    container.ics[30] = std::ref(meter);
    EXPECT_EQ(DispatchGetICArraySize(container, 30, 4), 6);
    EXPECT_EQ(DispatchGetICArrayDT(container, 30, 4), 0.25);
    EXPECT_EQ(DispatchGetICArrayX0(container, 99, 4), 8.0);
    EXPECT_EQ(DispatchGetICArraySize(container, 30, 600), 0);
    EXPECT_EQ(DispatchGetICArraySize(container, 30, -1), 0);
}

TEST_F(DispatchMethods, GetICArrayWritesTheChannelIntoTheVariable) {
    ArrayIC wave;
    container.ics[20] = std::ref(wave);
    std::vector<double> forty(40);
    for (int i = 0; i < 40; ++i) forty[i] = 100 + i;
    host.SetRowVector("src", forty);
    DispatchSetICArray(container, 20, 0, 40, "src", 1, 0);

    host.SetRowVector("y", std::vector<double>(100, -1.0));
    EXPECT_EQ(DispatchGetICArray(container, 20, 0, 100, "y"), 0);
    const EmbeddedMatrix* y = host.FindVariable("y");
    EXPECT_EQ(y->data[0], 100.0);
    EXPECT_EQ(y->data[39], 139.0);
    for (int i = 40; i < 100; ++i) EXPECT_EQ(y->data[i], 0.0) << i;  // past the channel: zeros

    host.SetRowVector("short", std::vector<double>(10, -1.0));
    DispatchGetICArray(container, 20, 0, 100, "short");
    EXPECT_EQ(host.FindVariable("short")->data[9], 109.0);
    EXPECT_EQ(host.FindVariable("short")->data.size(), 10u);
    DispatchGetICArray(container, 20, 0, 100, "nosuch");  // nothing to write to
    EXPECT_EQ(host.FindVariable("nosuch"), nullptr);
}

TEST_F(DispatchMethods, ArrayLengthsOutsideTheDomainDoNothing) {
    ArrayIC wave;
    container.ics[20] = std::ref(wave);
    host.SetRowVector("y", {1, 2, 3});
    for (int len : {0, -1, -2147483647 - 1, kMaxArrayLength + 1, 2147483647}) {
        EXPECT_EQ(DispatchSetICArray(container, 20, 0, len, "y", 1, 0), 0);
        EXPECT_EQ(DispatchGetICArray(container, 20, 0, len, "y"), 0);
    }
    EXPECT_TRUE(container.sent.empty());
    EXPECT_EQ(container.repaints, 0);
    EXPECT_EQ(wave.slot, -1);
    EXPECT_EQ(host.FindVariable("y")->data[0], 1.0);
}

TEST_F(DispatchMethods, AnExhaustedPoolLeavesTheICWithoutASlot) {
    while (AllocArraySlot() != -1) {
    }
    ArrayIC wave;
    container.ics[20] = std::ref(wave);
    host.SetRowVector("y", {1, 2, 3});
    DispatchSetICArray(container, 20, 0, 3, "y", 1, 0);
    EXPECT_EQ(wave.slot, -1);
    EXPECT_EQ(DispatchGetICArraySize(container, 20, 0), 0);
    EXPECT_EQ(wave.ends, 1);
}

}  // namespace
