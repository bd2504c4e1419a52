#include "container/ic_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "container/command_block.h"
#include "platform/display/headless/headless_display.h"

namespace {

using namespace win;

struct Message {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

// A container window that records the messages an IC sends it.
class CRecordingParent : public CWnd {
  public:
    std::vector<Message> received;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND || msg == WM_SIZE) received.push_back({msg, wParam, lParam});
        return CWnd::WindowProc(msg, wParam, lParam);
    }
};

// An IC without values: OnCommandNoValues is its whole command handling.
class CDecoration : public CStatic {
  public:
    int paints = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        return OnCommandNoValues(this, wParam, lParam);
    }
    void OnPaint() override {
        CPaintDC dc(this);
        ++paints;
    }
    void OnRButtonDown(UINT flags, CPoint pt) override { OnICRButtonDown(this, flags, pt); }
};

class SharedHandlers : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "container", WS_POPUP | WS_VISIBLE, 50, 50, 200,
                                    150, nullptr, nullptr));
        ASSERT_TRUE(ic.Create("", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 40), &parent, 21));
        ic.paints = 0;
        parent.received.clear();  // creation sends its own WM_SIZE
    }
    HeadlessDisplay display;
    CRecordingParent parent;
    CDecoration ic;
};

TEST_F(SharedHandlers, NotifyContainerSendsTheOperatedNoticeThenASize) {
    NotifyContainer(parent.m_hWnd, 21);
    EXPECT_EQ(parent.received, (std::vector<Message>{{WM_COMMAND, 21, ICNOTIFY_OPERATED},
                                                     {WM_SIZE, SIZE_RESTORED, 400}}));
    NotifyContainer(nullptr, 21);  // no container: nothing, no crash
}

TEST_F(SharedHandlers, ARefreshRepaintsOnlyWithBothParametersAt9999) {
    SendDlgItemMessage(parent.m_hWnd, 21, WM_COMMAND, ICCMD_REFRESH, ICCMD_REFRESH);
    EXPECT_EQ(ic.paints, 1);
    SendDlgItemMessage(parent.m_hWnd, 21, WM_COMMAND, ICCMD_REFRESH, 1);
    SendDlgItemMessage(parent.m_hWnd, 21, WM_COMMAND, ICCMD_SETVALUE, 1);
    EXPECT_EQ(ic.paints, 1);
    // Values are left as the container put them.
    SetCommandValues(4, 4, 4, 4);
    SendDlgItemMessage(parent.m_hWnd, 21, WM_COMMAND, ICCMD_GETVALUE, 1);
    EXPECT_EQ(g_commandBlock.values[0], 4.0);
    EXPECT_EQ(OnCommandNoValues(nullptr, ICCMD_REFRESH, ICCMD_REFRESH), FALSE);
}

TEST_F(SharedHandlers, ARightClickShowsTheInstalledAboutBox) {
    static int shown = 0;
    shown = 0;
    SetAboutBoxFunction([] { ++shown; });
    RECT rc;
    GetWindowRect(ic.m_hWnd, &rc);
    display.RightClick(rc.left + 3, rc.top + 3);
    EXPECT_EQ(shown, 1);
    SetAboutBoxFunction(nullptr);
    display.RightClick(rc.left + 3, rc.top + 3);  // none installed: nothing shows
    EXPECT_EQ(shown, 1);
}

TEST(CopyBoundedText, CutsTerminatesAndReadsNullAsEmpty) {
    struct Case {
        const char* src;
        std::size_t size;
        std::string expected;
    };
    const Case cases[] = {{"abc", 8, "abc"}, {"abcdef", 4, "abc"}, {"abc", 4, "abc"},
                          {"abc", 1, ""},    {nullptr, 8, ""},     {"", 8, ""}};
    for (const Case& c : cases) {
        char dst[10];
        std::fill(std::begin(dst), std::end(dst), '@');
        CopyBoundedText(dst, c.size, c.src);
        EXPECT_EQ(std::string(dst), c.expected) << (c.src ? c.src : "null") << " " << c.size;
        EXPECT_EQ(dst[c.size], '@');  // nothing beyond the given size
    }
    char untouched = 'x';
    CopyBoundedText(&untouched, 0, "abc");
    EXPECT_EQ(untouched, 'x');
    CopyBoundedText(nullptr, 5, "abc");  // no destination: nothing happens
}

}  // namespace
