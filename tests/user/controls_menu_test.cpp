// Popup menus: queued answers, keyboard and mouse choice, dismissal and bad
// input.
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/user/menu.h"

using namespace win;
using controls_test::ControlsTest;

namespace {

constexpr UINT kFlags = TPM_RETURNCMD | TPM_NONOTIFY;

class MenuTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        SetFocus(parent);
        menu = CreatePopupMenu();
        AppendMenuA(menu, MF_STRING, 1, "Copy Screen(&Color)");
        AppendMenuA(menu, MF_STRING, 2, "Copy Screen(&Mono)");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, 3, "Copy &Data");
        AppendMenuA(menu, MF_STRING | MF_GRAYED, 4, "&Greyed");
    }
    void TearDown() override {
        DestroyMenu(menu);
        ControlsTest::TearDown();
    }
    int Track(int x = 200, int y = 150) {
        int r = TrackPopupMenu(menu, kFlags, x, y, 0, parent, nullptr);
        display.SetDeferInput(false);
        return r;
    }
    POINT ItemCentre(int index, int x = 200, int y = 150) {
        PopupMenuLayout layout;
        EXPECT_TRUE(GetPopupMenuLayout(menu, POINT{x, y}, kFlags, &layout));
        const RECT& r = layout.items.at(static_cast<std::size_t>(index));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    HMENU menu = nullptr;
};

TEST_F(MenuTest, QueuedAnswersChooseOnlyEnabledCommands) {
    struct Case {
        int queued;
        int expected;
    };
    const Case cases[] = {{2, 2}, {3, 3}, {0, 0}, {99, 0}, {4, 0}, {-1, 0}};
    for (const Case& c : cases) {
        display.QueueMenuAnswer(c.queued);
        EXPECT_EQ(Track(), c.expected) << "queued " << c.queued;
        EXPECT_EQ(display.PendingAnswers(), 0u);
    }
}

TEST_F(MenuTest, WithoutInputOrAnswerTheMenuIsDismissed) {
    EXPECT_EQ(Track(), 0);
    EXPECT_EQ(GetTrackedMenuWindow(), nullptr);
    for (HWND top : GetTopLevelWindows()) {
        char name[32] = {};
        GetClassNameA(top, name, sizeof name);
        EXPECT_STRNE(name, kMenuClass);  // the menu window is gone
    }
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuTest, KeyboardMovesAndChooses) {
    struct Case {
        std::vector<int> keys;
        int expected;
    };
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, 1},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, 2},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, 3},  // past the separator
        {{VK_UP, VK_UP, VK_RETURN}, 3},               // from the end, past the greyed item
        {{VK_DOWN, VK_UP, VK_RETURN}, 0},             // wraps to the greyed item: not chosen
        {{VK_ESCAPE}, 0},
        {{VK_DOWN, VK_ESCAPE, VK_RETURN}, 0},
        {{VK_RETURN}, 0},  // nothing highlighted yet
        {{VK_END, VK_UP, VK_RETURN}, 3},
        {{VK_HOME, VK_RETURN}, 1},
    };
    for (const Case& c : cases) {
        display.SetDeferInput(true);
        for (int k : c.keys) display.Key(k);
        EXPECT_EQ(Track(), c.expected) << "keys " << c.keys.size() << " first " << c.keys[0];
        display.Pump();
    }
}

TEST_F(MenuTest, MnemonicLetterChoosesItsItem) {
    display.SetDeferInput(true);
    display.Text("d");
    EXPECT_EQ(Track(), 3);
    display.SetDeferInput(true);
    display.Text("g");  // greyed: not chosen
    EXPECT_EQ(Track(), 0);
}

TEST_F(MenuTest, MouseChoosesAndAClickOutsideDismisses) {
    POINT item2 = ItemCentre(1);
    display.SetDeferInput(true);
    display.MouseMove(item2.x, item2.y);
    display.Click(item2.x, item2.y);
    EXPECT_EQ(Track(), 2);

    display.SetDeferInput(true);
    display.Click(20, 20);  // outside the menu
    POINT item1 = ItemCentre(0);
    display.Click(item1.x, item1.y);  // comes after the menu closed
    EXPECT_EQ(Track(), 0);
    display.Pump();

    // A click on a greyed item or a separator keeps the menu up.
    POINT greyed = ItemCentre(4);
    POINT separator = ItemCentre(2);
    display.SetDeferInput(true);
    display.Click(greyed.x, greyed.y);
    display.Click(separator.x, separator.y);
    display.Click(item1.x, item1.y);
    EXPECT_EQ(Track(), 1);
}

TEST_F(MenuTest, ReleaseOfThePressThatOpenedItChoosesNothing) {
    // The menu opens under the pointer; the release there lands on the frame.
    display.SetDeferInput(true);
    display.MouseUp(200, 150);
    EXPECT_EQ(Track(), 0);
}

TEST_F(MenuTest, LayoutStaysOnTheScreen) {
    PopupMenuLayout layout;
    ASSERT_TRUE(GetPopupMenuLayout(menu, POINT{1020, 760}, kFlags, &layout));
    SIZE screen = display.ScreenSize();
    EXPECT_LE(layout.window.right, screen.cx);
    EXPECT_LE(layout.window.bottom, screen.cy);
    EXPECT_GE(layout.window.left, 0);
    ASSERT_EQ(layout.items.size(), 5u);
    EXPECT_LT(layout.items[2].bottom - layout.items[2].top,
              layout.items[1].bottom - layout.items[1].top);  // separators are thin
    POINT at = ItemCentre(3, 1020, 760);
    display.SetDeferInput(true);
    display.Click(at.x, at.y);
    EXPECT_EQ(Track(1020, 760), 3);
}

TEST_F(MenuTest, WithoutReturnCmdTheOwnerHearsACommand) {
    display.QueueMenuAnswer(2);
    EXPECT_TRUE(TrackPopupMenu(menu, 0, 200, 150, 0, parent, nullptr));
    display.Pump();
    EXPECT_EQ(Count(WM_COMMAND, 0), 1);
    ASSERT_FALSE(controls_test::Log().empty());
    EXPECT_EQ(LOWORD(controls_test::Log().back().wParam), 2);
}

TEST_F(MenuTest, BadMenusAndItems) {
    HMENU empty = CreatePopupMenu();
    EXPECT_EQ(GetMenuItemCount(empty), 0);
    display.QueueMenuAnswer(1);
    EXPECT_EQ(TrackPopupMenu(empty, kFlags, 10, 10, 0, parent, nullptr), 0);
    EXPECT_TRUE(DestroyMenu(empty));
    EXPECT_FALSE(DestroyMenu(empty));
    EXPECT_EQ(GetMenuItemCount(empty), -1);
    EXPECT_FALSE(AppendMenuA(empty, MF_STRING, 1, "x"));
    EXPECT_FALSE(TrackPopupMenu(empty, kFlags, 10, 10, 0, parent, nullptr));
    EXPECT_FALSE(TrackPopupMenu(nullptr, kFlags, 10, 10, 0, parent, nullptr));
    EXPECT_FALSE(TrackPopupMenu(menu, kFlags, 10, 10, 0, nullptr, nullptr));
    EXPECT_FALSE(AppendMenuA(menu, MF_POPUP, 0, "sub"));
    std::string longText(5000, 'x');
    EXPECT_TRUE(AppendMenuA(menu, MF_STRING, 9, longText.c_str()));
    EXPECT_TRUE(AppendMenuA(menu, MF_STRING, 10, nullptr));
    EXPECT_EQ(GetMenuItemCount(menu), 7);
    PopupMenuLayout layout;
    ASSERT_TRUE(GetPopupMenuLayout(menu, POINT{0, 0}, kFlags, &layout));
    EXPECT_LE(layout.window.right - layout.window.left, display.ScreenSize().cx);
    HMENU big = CreatePopupMenu();
    int added = 0;
    for (int i = 0; i < kMaxMenuItems + 10; ++i) added += AppendMenuA(big, MF_STRING, i + 1, "i");
    EXPECT_EQ(added, kMaxMenuItems);
    DestroyMenu(big);
}

}  // namespace
