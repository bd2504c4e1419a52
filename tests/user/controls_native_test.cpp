// Behaviours a program can read back (the edit control's undo, margins and
// format rectangle; the order of paint, focus and activation messages;
// update regions), run over our layer from the same plain Win32 cases that
// the Windows build runs with the real USER (windows_user_cases): both must
// give the lines in tests/user/native/NAME.expected.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/user/edit.h"

// Our procedures have the platform's one calling convention.
#define CALLBACK
namespace user_cases {
using namespace win;
#include "native/edit_cases.inc"
#include "native/window_cases.inc"
}  // namespace user_cases

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Expected(const char* name) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/tests/user/native/" + name + ".expected");
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class NativeCase : public controls_test::ControlsTest {
  protected:
    void ExpectAsTheRealUser(const user_cases::user_case& c) {
        static char out[16384];
        out[0] = 0;
        c.fn(parent, out, sizeof out);
        std::vector<std::string> ours = Lines(out), theirs = Lines(Expected(c.name));
        ASSERT_FALSE(theirs.empty()) << "no " << c.name << ".expected";
        for (std::size_t i = 0; i < std::max(ours.size(), theirs.size()); ++i) {
            EXPECT_EQ(i < ours.size() ? ours[i] : "(missing)",
                      i < theirs.size() ? theirs[i] : "(none)")
                << "line " << i + 1;
        }
    }
};

class NativeEditCase : public NativeCase, public ::testing::WithParamInterface<int> {};
class NativeWindowCase : public NativeCase, public ::testing::WithParamInterface<int> {};

TEST_P(NativeEditCase, AnswersAsTheRealEditControl) {
    ExpectAsTheRealUser(user_cases::kEditCases[GetParam()]);
}

TEST_P(NativeWindowCase, AnswersAsTheRealUser) {
    ExpectAsTheRealUser(user_cases::kWindowCases[GetParam()]);
}

INSTANTIATE_TEST_SUITE_P(Cases, NativeWindowCase,
                         ::testing::Range(0, static_cast<int>(std::size(user_cases::kWindowCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(user_cases::kWindowCases[info.param].name);
                         });

INSTANTIATE_TEST_SUITE_P(Cases, NativeEditCase,
                         ::testing::Range(0, static_cast<int>(std::size(user_cases::kEditCases))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(user_cases::kEditCases[info.param].name);
                         });

}  // namespace
