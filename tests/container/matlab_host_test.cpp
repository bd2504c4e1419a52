#include "container/matlab_host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/embedded/embedded_host.h"

namespace {

TEST(MatlabHost, WithoutAHostCommandsReturnOneAndArraysMinusOne) {
    ASSERT_EQ(GetMatlabHost(), nullptr);
    double v[2] = {5, 6};
    EXPECT_EQ(RunMatlabCommand("disp(1)"), 1);
    EXPECT_EQ(ReadMatlabArray("y", 2, v), -1);
    EXPECT_EQ(WriteMatlabArray("y", 2, v), -1);
    EXPECT_EQ(v[0], 5.0);
}

TEST(EmbeddedHost, RecordsCommandsOrHandsThemToTheHook) {
    EmbeddedMatlabHost host;
    ScopedMatlabHost installed(&host);
    EXPECT_EQ(RunMatlabCommand("a = 1;"), 1);
    EXPECT_EQ(RunMatlabCommand("this is not valid"), 1);  // status is never looked at
    EXPECT_EQ(RunMatlabCommand(nullptr), 1);
    EXPECT_EQ(host.RecordedCommands(),
              (std::vector<std::string>{"a = 1;", "this is not valid", ""}));
    std::string seen;
    host.SetCommandHook([&seen](const std::string& text) { seen = text; });
    RunMatlabCommand("run/stop");
    EXPECT_EQ(seen, "run/stop");
    EXPECT_EQ(host.RecordedCommands().size(), 3u);
}

TEST(EmbeddedHost, OnlyTheColumnCountLimitsACopy) {
    EmbeddedMatlabHost host;
    ScopedMatlabHost installed(&host);
    host.SetVariable("m", 2, 3, {1, 2, 3, 4, 5, 6});  // column-major
    host.SetVariable("col", 3, 1, {7, 8, 9});
    host.SetRowVector("row", {1, 2, 3, 4});
    double out[8] = {};
    EXPECT_EQ(ReadMatlabArray("m", 8, out), 1);
    EXPECT_EQ(std::vector<double>(out, out + 4), (std::vector<double>{1, 2, 3, 0}));
    EXPECT_EQ(ReadMatlabArray("col", 8, out), 1);
    EXPECT_EQ(out[0], 7.0);
    EXPECT_EQ(out[1], 2.0);  // untouched
    EXPECT_EQ(ReadMatlabArray("row", 2, out), 1);
    EXPECT_EQ(ReadMatlabArray("nosuch", 2, out), -1);
    EXPECT_EQ(ReadMatlabArray("row", 0, out), 1);
    EXPECT_EQ(ReadMatlabArray("row", -3, out), 1);

    const double src[4] = {10, 20, 30, 40};
    EXPECT_EQ(WriteMatlabArray("m", 4, src), 1);
    EXPECT_EQ(host.FindVariable("m")->data, (std::vector<double>{10, 20, 30, 4, 5, 6}));
    EXPECT_EQ(WriteMatlabArray("nosuch", 4, src), -1);
}

TEST(EmbeddedHost, EmptyAndMisshapenVariablesNeverReadPastTheirData) {
    EmbeddedMatlabHost host;
    ScopedMatlabHost installed(&host);
    host.SetVariable("empty", 0, 5);  // five columns, no data
    host.SetVariable("neg", -2, -2);
    host.SetVariable("padded", 1, 3, {1});
    double out[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(ReadMatlabArray("empty", 5, out), 1);
    EXPECT_EQ(out[0], -1.0);
    EXPECT_EQ(ReadMatlabArray("neg", 5, out), 1);
    EXPECT_EQ(ReadMatlabArray("padded", 5, out), 1);
    EXPECT_EQ(std::vector<double>(out, out + 4), (std::vector<double>{1, 0, 0, -1}));
}

}  // namespace
