// The COMBOX IC through a real control: the field and its drop button, the
// menu of items chosen by the user, the value as the selected text's number
// and the index written by script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ic_panel.h"
#include "ics/ic_combobox.h"

using namespace win;

namespace {

constexpr int kId = 30;
constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

class ComboBoxIC : public ::testing::Test {
  protected:
    ICPanel panel;
    CICComboBox* Combo() { return static_cast<CICComboBox*>(CWnd::FromHandle(panel.IC(kId))); }
    // Black text pixels in the field left of the drop button.
    int TextPixels() {
        ICPanel::Picture pic = panel.Grab(kId);
        return pic.Count(kBlack, 2, 2, pic.width - 19, pic.height - 2);
    }
    // Presses the field and takes the menu's answer.
    void Choose(int command) {
        panel.display().QueueMenuAnswer(command);
        panel.Click(kId, 10, 5);
    }
};

TEST_F(ComboBoxIC, ChoosingAnItemSelectsItAndRunsTheCommand) {
    panel.Add("COMBOX", kId, "10,10,90,24", "10,0,0,0", "10,20,50", "picked");
    ASSERT_NE(panel.IC(kId), nullptr);
    EXPECT_EQ(Combo()->m_count, 3);
    EXPECT_EQ(Combo()->m_selected, 0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 10.0);
    EXPECT_GT(TextPixels(), 0);  // "10" in the field
    Choose(3);                   // the third item, "50"
    EXPECT_EQ(Combo()->m_selected, 2);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 50.0);
    EXPECT_EQ(panel.host().RecordedCommands(), (std::vector<std::string>{"picked"}));
    // The same item again still runs the command.
    Choose(3);
    EXPECT_EQ(panel.host().RecordedCommands().size(), 2u);
}

TEST_F(ComboBoxIC, DismissingTheMenuOrTheBlankItemChangesNothing) {
    panel.Add("COMBOX", kId, "10,10,90,24", "10,0,0,0", "10,20,50", "picked");
    Choose(0);
    EXPECT_EQ(Combo()->m_selected, 0);
    // The real menu, worked by keys: Up from no selection is the last item,
    // the blank one that makes the menu as wide as the field; Up again, "50".
    panel.display().SetDeferInput(true);
    panel.Click(kId, 10, 5);
    panel.display().Key(VK_UP);
    panel.display().Key(VK_RETURN);
    panel.display().SetDeferInput(false);
    panel.display().Pump();
    EXPECT_EQ(Combo()->m_selected, 0);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
    panel.display().SetDeferInput(true);
    panel.Click(kId, 10, 5);
    panel.display().Key(VK_UP);
    panel.display().Key(VK_UP);
    panel.display().Key(VK_RETURN);
    panel.display().SetDeferInput(false);
    panel.display().Pump();
    EXPECT_EQ(Combo()->m_selected, 2);
    EXPECT_EQ(panel.host().RecordedCommands().size(), 1u);
}

TEST_F(ComboBoxIC, TheValueIsTheSelectedTextReadAsANumber) {
    struct Case {
        const char* items;
        const char* p2;
        int select;
        double value;
    };
    const Case cases[] = {
        {"Low,High", "10,0,0,0", 0, 0.0},
        {"Low,High", "10,0,0,0", 1, 0.0},
        {"1.5,-2e3", "10,0,0,0", 1, -2000.0},
        // A selected index outside the items names nothing: the value is 0.
        {"1,2,3", "10,0,0,0", 40, 0.0},
        {"1,2,3", "10,0,0,0", -3, 0.0},
        {"1,2,3", "10,0,0,0", 2147483647, 0.0},
        // An item that fills its 32 bytes is read up to them, not into the next.
        {"12345678901234567890123456789012,7", "10,0,0,0", 0, 1.2345678901234567e31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        panel.Add("COMBOX", kId, "10,10,120,24", c.p2, c.items, "");
        panel.ctrl().setICValue(kId, 5, c.select);
        EXPECT_EQ(Combo()->m_selected, c.select);
        EXPECT_DOUBLE_EQ(panel.ctrl().getICValue(kId, 0), c.value);
        DestroyWindow(panel.IC(kId));
    }
}

TEST_F(ComboBoxIC, SelectionGivenAtCreation) {
    // Beyond the count: the first item; equal to it: an empty field; left
    // out (a missing field reads as 1): the second.
    panel.Add("COMBOX", kId, "10,10,90,24", "10,0,0,4", "7,8,9", "");
    EXPECT_EQ(Combo()->m_selected, 0);
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 7.0);
    DestroyWindow(panel.IC(kId));
    panel.Add("COMBOX", kId, "10,10,90,24", "10,0,0,3", "7,8,9", "");
    EXPECT_EQ(Combo()->m_selected, 3);
    EXPECT_EQ(TextPixels(), 0);
    DestroyWindow(panel.IC(kId));
    panel.Add("COMBOX", kId, "10,10,90,24", "10,0,0", "7,8,9", "");
    EXPECT_EQ(panel.ctrl().getICValue(kId, 0), 8.0);
    DestroyWindow(panel.IC(kId));
    // A list of one character gives no items.
    panel.Add("COMBOX", kId, "10,10,90,24", "10,0,0,0", "x", "");
    EXPECT_EQ(Combo()->m_count, 0);
    EXPECT_EQ(TextPixels(), 0);
}

TEST_F(ComboBoxIC, FieldAndDropButtonGeometry) {
    panel.Add("COMBOX", kId, "10,10,90,24", "10,0,0,0", "10,20", "");
    ICPanel::Picture pic = panel.Grab(kId);
    ASSERT_EQ(pic.width, 90);
    ASSERT_EQ(pic.height, 24);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), grey = RGB(128, 128, 128);
    EXPECT_EQ(pic.at(0, 0), grey);      // sunken field: shadow top and left
    EXPECT_EQ(pic.at(89, 23), kWhite);  // highlight bottom and right
    EXPECT_EQ(pic.at(60, 12), kWhite);  // the field
    EXPECT_EQ(pic.at(78, 1), kWhite);   // the drop button: raised top, left and right edges
    EXPECT_EQ(pic.at(73, 10), kWhite);
    EXPECT_EQ(pic.at(88, 10), grey);
    EXPECT_EQ(pic.at(76, 20), face);    // its face
    EXPECT_EQ(pic.at(81, 15), kBlack);  // the arrow's apex at (W - 9, H / 2 + 3)
    EXPECT_EQ(pic.at(81, 16), face);    // nothing below it
    EXPECT_EQ(pic.at(76, 10), kBlack);  // its top row, 5 either side
    // Centred and right-aligned texts land in the middle and at the right.
    for (int align : {1, 2}) {
        DestroyWindow(panel.IC(kId));
        const std::string p2 = "10," + std::to_string(align) + ",0,0";
        panel.Add("COMBOX", kId, "10,10,90,24", p2.c_str(), "10,20", "");
        ICPanel::Picture p = panel.Grab(kId);
        EXPECT_EQ(p.Count(kBlack, 2, 2, 20, 22), 0) << align;
        EXPECT_GT(p.Count(kBlack, 20, 2, 71, 22), 0) << align;
    }
}

TEST_F(ComboBoxIC, ALongCommandIsCutTo63Characters) {
    const std::string command(100, 'c');
    panel.Add("COMBOX", kId, "10,10,90,24", "10,0,0,0", "1,2", command.c_str());
    Choose(2);
    ASSERT_EQ(panel.host().RecordedCommands().size(), 1u);
    EXPECT_EQ(panel.host().RecordedCommands()[0], std::string(63, 'c'));
}

}  // namespace
