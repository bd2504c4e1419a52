#include "container/tooltip.h"

#include <gtest/gtest.h>

#include "platform/display/headless/headless_display.h"
#include "platform/user/tooltip_state.h"

namespace {

using namespace win;

class TrackingTip : public ::testing::Test {
  protected:
    HeadlessDisplay display;
};

TEST_F(TrackingTip, FirstShowMakesTheOneTopmostTipWindowAndLaterShowsReuseIt) {
    ShowTrackingTip(100, 50, "value = 3.000000");
    ASSERT_NE(g_tipWindow, nullptr);
    HWND first = g_tipWindow;
    EXPECT_EQ(GetWindowLongA(first, GWL_EXSTYLE) & WS_EX_TOPMOST, WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowLongA(first, GWL_STYLE) & 3, 3);  // TTS_ALWAYSTIP | TTS_NOPREFIX
    EXPECT_EQ(g_tipInfo.cbSize, kToolInfoSize);
    EXPECT_EQ(g_tipInfo.uFlags, TTF_TRACK);
    EXPECT_EQ(g_tipInfo.hwnd, nullptr);
    const TrackingTooltipState& state = TrackingTooltip();
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(state.text, "value = 3.000000");
    EXPECT_EQ(state.position.x, 100);
    EXPECT_EQ(state.position.y, 50);
    HideTrackingTip();
    EXPECT_FALSE(TrackingTooltip().visible);
    EXPECT_EQ(TrackingTooltip().toolCount, 0);
    ShowTrackingTip(5, 6, "again");
    EXPECT_EQ(g_tipWindow, first);
    HideTrackingTip();
}

TEST_F(TrackingTip, UpdateChangesTheTextInPlaceAndTheTextIsCopied) {
    char text[32] = "Data:";
    ShowTrackingTip(10, 20, text);
    std::snprintf(text, sizeof text, "overwritten");
    EXPECT_EQ(TrackingTooltip().text, "Data:");
    UpdateTrackingTipText("X:1.000000    Y:2.000000");
    EXPECT_EQ(TrackingTooltip().text, "X:1.000000    Y:2.000000");
    EXPECT_EQ(TrackingTooltip().position.x, 10);
    EXPECT_EQ(TrackingTooltip().position.y, 20);
    HideTrackingTip();
}

TEST_F(TrackingTip, ASecondShowWithoutHideMovesTheOneTip) {
    ShowTrackingTip(10, 10, "first & one");
    ShowTrackingTip(300, 200, "second & two");
    const TrackingTooltipState& state = TrackingTooltip();
    EXPECT_TRUE(state.visible);
    EXPECT_EQ(state.text, "second & two");  // '&' shown as it is
    EXPECT_EQ(state.position.x, 300);
    HideTrackingTip();
    EXPECT_FALSE(TrackingTooltip().visible);
    HideTrackingTip();  // removes the other tool; still nothing shown
    EXPECT_FALSE(TrackingTooltip().visible);
}

TEST_F(TrackingTip, DestroyingTheTipFreesItsWindowAndALaterShowMakesANewOne) {
    ShowTrackingTip(10, 20, "value = 1");
    HWND first = g_tipWindow;
    ASSERT_TRUE(IsWindow(first));
    DestroyTrackingTip();
    EXPECT_EQ(g_tipWindow, nullptr);
    EXPECT_FALSE(IsWindow(first));
    DestroyTrackingTip();  // twice is nothing
    HideTrackingTip();
    ShowTrackingTip(30, 40, "value = 2");
    ASSERT_TRUE(IsWindow(g_tipWindow));
    EXPECT_TRUE(TrackingTooltip().visible);
    EXPECT_EQ(TrackingTooltip().text, "value = 2");
    HideTrackingTip();
    DestroyTrackingTip();
}

TEST(TrackingTipWithoutShow, HideAndUpdateBeforeAnyShowDoNothing) {
    HeadlessDisplay display;
    HWND before = g_tipWindow;
    if (!before) {
        HideTrackingTip();
        UpdateTrackingTipText("nothing");
        EXPECT_EQ(g_tipWindow, nullptr);
    }
    EXPECT_FALSE(TrackingTooltip().visible);
}

}  // namespace
