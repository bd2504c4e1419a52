// The Gird IC through a control: cells set and read by script, the table
// painted with its names, lines and table button, the edit box laid over a
// clicked cell and committed at the next click, scrolling by the window's
// own scroll bars, and the menu's copies of the data and of the picture.
#include <string>
#include <vector>

#include "container/command_block.h"
#include "draw/palette.h"
#include "ic_panel.h"
#include "ics/ic_grid.h"
#include "platform/user/scrollbar.h"

using namespace win;

namespace {

constexpr int kId = 80;
constexpr COLORREF kWhite = 0xFFFFFF;

// The example: scroll bars, 3 columns of 80 named Time, Volt, Amp, 4 rows a
// to d, a 40-pixel name column, a 22-pixel name row, 18-pixel rows, size 9.
// Columns start at x 40, 120, 200 (ending at 280); rows at y 22, 40, 58, 76.
constexpr const char* kExampleP2 = "1,3,40,22,18,4,9";

void AddGrid(ICPanel& panel, const char* p2 = kExampleP2, const char* p3 = "Time,Volt,Amp",
             const char* p4 = "a,b,c,d", const char* p5 = "", const char* p1 = "10,10,300,200") {
    panel.Add("Gird", kId, p1, p2, p3, p4, p5);
}

void Set(ICPanel& panel, const char* text) {
    panel.ctrl().setICString(kId, 0, text);
}

std::string Get(ICPanel& panel, int m) {
    return panel.ctrl().getICString(kId, m);
}

HWND Edit(ICPanel& panel) {
    return GetDlgItem(panel.IC(kId), kGridEditId);
}

std::string EditText(ICPanel& panel) {
    char text[512] = {};
    GetWindowTextA(Edit(panel), text, sizeof text);
    return text;
}

// The edit box's rectangle in the grid's client coordinates.
RECT EditRect(ICPanel& panel) {
    RECT rc{};
    GetWindowRect(Edit(panel), &rc);
    POINT tl{rc.left, rc.top}, br{rc.right, rc.bottom};
    ScreenToClient(panel.IC(kId), &tl);
    ScreenToClient(panel.IC(kId), &br);
    return RECT{tl.x, tl.y, br.x, br.y};
}

bool EditShown(ICPanel& panel) {
    return IsWindowVisible(Edit(panel)) != FALSE;
}

// Clicks into the shown edit box and types at the end of its text.
void TypeIntoEdit(ICPanel& panel, const std::string& text) {
    RECT rc = EditRect(panel);
    panel.Click(kId, rc.left + 4, (rc.top + rc.bottom) / 2);
    ASSERT_EQ(GetFocus(), Edit(panel));
    panel.display().Key(VK_END);
    panel.display().Text(text);
}

std::string MenuCopyData(ICPanel& panel) {
    panel.display().QueueMenuAnswer(kGridMenuCopyData);
    panel.Click(kId, 10, 10);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    return GetClipboardText().value_or("none");
}

void SendScroll(ICPanel& panel, UINT msg, int code, int pos = 0) {
    SendMessageA(panel.IC(kId), msg, MAKEWPARAM(code, pos & 0xFFFF), 0);
    panel.display().Pump();
}

// Pixels that are not the white of the cells inside a rectangle of the grid.
int Inked(ICPanel& panel, int x0, int y0, int x1, int y1) {
    ICPanel::Picture pic = panel.Grab(kId);
    return (x1 - x0) * (y1 - y0) - pic.Count(kWhite, x0, y0, x1, y1);
}

// ---- Cells by script -------------------------------------------------------------------

struct CellCase {
    const char* set;   // setICString's text
    int m;             // getICString's channel
    const char* read;  // what it reads back
};

class GridCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(GridCells, SetByScriptReadsBack) {
    const CellCase& c = GetParam();
    ICPanel panel;
    AddGrid(panel);
    Set(panel, "1,1,SET,before");
    Set(panel, c.set);
    EXPECT_EQ(Get(panel, c.m), c.read) << c.set;
    // Nothing else changed.
    if (c.m != 1001) {
        EXPECT_EQ(Get(panel, 1001), "before");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, GridCells,
    ::testing::Values(CellCase{"2,3,set,12.5", 2003, "12.5"},
                      CellCase{"2,3,SeT,12.5", 2003, "12.5"},
                      CellCase{"2,3,GET,12.5", 2003, ""},             // not a set
                      CellCase{"2,3,SETX,12.5", 2003, ""},            // no prefix match
                      CellCase{"17,1,SET,x", 17001, ""},              // column beyond 16
                      CellCase{"1,0,SET,x", 1000, ""},                // row 0
                      CellCase{"0,1,SET,x", 1, ""},                   // column 0
                      CellCase{"-1,2,SET,x", -998, ""},               // negative
                      CellCase{"16,16,SET,corner", 16016, "corner"},  // hidden cells exist
                      CellCase{"1,1,SET,a,b,c", 1001, "a"},           // fields after the fourth
                      CellCase{"1,1,SET,", 1001, ""},      // no text: the cell is emptied
                      CellCase{"1,1,SET", 1001, ""},       // the same
                      CellCase{" 3, 4,set,x", 3004, "x"},  // atoi skips leading blanks
                      // 40 characters are cut to 31.
                      CellCase{"5,5,SET,abcdefghijklmnopqrstuvwxyz0123456789ABCD", 5005,
                               "abcdefghijklmnopqrstuvwxyz01234"}));

TEST(Grid, ReadingACellOutsideTheTableGivesTheEmptyText) {
    ICPanel panel;
    AddGrid(panel);
    Set(panel, "1,1,SET,x");
    for (int m : {0, 1, 1017, 17001, 1000, -1001, 999999, 2147483647}) {
        // The block's text still holds the last answer when a cell is read.
        SetCommandText("stale");
        EXPECT_EQ(Get(panel, m), "") << m;
    }
    EXPECT_EQ(Get(panel, 1001), "x");
}

TEST(Grid, SetCommandRepaintsInEveryCase) {
    ICPanel panel;
    AddGrid(panel);
    // Column 2, row 3 spans x 120..200, y 58..76; its inside without lines.
    EXPECT_EQ(Inked(panel, 121, 58, 200, 75), 0);
    Set(panel, "2,3,SET,88888");
    EXPECT_GT(Inked(panel, 121, 58, 200, 75), 0);
    EXPECT_EQ(Inked(panel, 201, 40, 280, 57), 0);  // not column 3, row 2
    Set(panel, "2,3,nope,");                       // changes nothing
    EXPECT_GT(Inked(panel, 121, 58, 200, 75), 0);
    Set(panel, "2,3,SET,");
    EXPECT_EQ(Inked(panel, 121, 58, 200, 75), 0);
}

TEST(Grid, ScrolledTableIsPaintedFromTheFirstShownCell) {
    ICPanel panel;
    AddGrid(panel);
    Set(panel, "2,3,SET,88888");
    // firstCol = 50 x 3 / 100 = 1, firstRow = 50 x 4 / 100 = 2: the cell is
    // drawn in the first place, at x 40..120, y 22..40.
    SendScroll(panel, WM_HSCROLL, SB_THUMBPOSITION, 50);
    SendScroll(panel, WM_VSCROLL, SB_THUMBPOSITION, 50);
    EXPECT_GT(Inked(panel, 41, 22, 120, 39), 0);
    EXPECT_EQ(Inked(panel, 121, 58, 200, 75), 0);
    // Two columns and two rows are left: nothing below or right of them.
    EXPECT_EQ(panel.Pixel(kId, 120, 100), PaletteColor(8));
    EXPECT_EQ(panel.Pixel(kId, 200, 100), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 60, 39), PaletteColor(8));
    EXPECT_EQ(panel.Pixel(kId, 60, 57), kWhite);
}

// ---- Painting -----------------------------------------------------------------------------

TEST(Grid, ExamplePaintsNamesLinesAndFrame) {
    ICPanel panel;
    AddGrid(panel);
    const COLORREF face = PaletteColor(7), grey = PaletteColor(8);
    RECT rc = panel.Rect(kId);
    EXPECT_EQ(rc.left, 10);
    EXPECT_EQ(rc.right - rc.left, 300);
    EXPECT_EQ(rc.bottom - rc.top, 200);
    // The scroll bars take their room from the client area.
    RECT client{};
    GetClientRect(panel.IC(kId), &client);
    EXPECT_LT(client.right, 300);
    EXPECT_LT(client.bottom, 200);
    ScrollBarGeometry g;
    EXPECT_TRUE(GetScrollBarGeometry(panel.IC(kId), SB_HORZ, &g));
    EXPECT_TRUE(GetScrollBarGeometry(panel.IC(kId), SB_VERT, &g));

    // Name row and name column in the face colour, cells white.
    EXPECT_EQ(panel.Pixel(kId, 60, 3), face);
    EXPECT_EQ(panel.Pixel(kId, 30, 100), face);
    EXPECT_EQ(panel.Pixel(kId, 39, 100), face);
    EXPECT_EQ(panel.Pixel(kId, 41, 100), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 60, 30), kWhite);
    EXPECT_EQ(panel.Pixel(kId, 281, 150), kWhite);  // beyond the last column
    // Column lines at every left edge, over the name row and down the grid.
    for (int x : {40, 120, 200})
        for (int y : {5, 30, 150}) EXPECT_EQ(panel.Pixel(kId, x, y), grey) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, 280, 150), kWhite);  // the end of the last is no edge
    // Row lines one above each row's top, across the name column too.
    for (int y : {21, 39, 57, 75})
        for (int x : {10, 60, 250}) EXPECT_EQ(panel.Pixel(kId, x, y), grey) << x << "," << y;
    EXPECT_EQ(panel.Pixel(kId, 60, 93), kWhite);  // no line below the last row
    // The raised frame.
    EXPECT_EQ(panel.Pixel(kId, 0, 100), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 1, 100), PaletteColor(15));
    EXPECT_EQ(panel.Pixel(kId, 100, 0), PaletteColor(15));
    // Names are drawn in their cells.
    ICPanel::Picture pic = panel.Grab(kId);
    EXPECT_GT(pic.Count(PaletteColor(0), 41, 2, 120, 21), 0);   // Time
    EXPECT_GT(pic.Count(PaletteColor(0), 201, 2, 280, 21), 0);  // Amp
    EXPECT_GT(pic.Count(PaletteColor(0), 2, 76, 40, 93), 0);    // d
}

TEST(Grid, WithoutTheFlagThereAreNoScrollBarsAndTheGridFillsTheWindow) {
    ICPanel panel;
    AddGrid(panel, "0,3,40,22,18,4,9");
    RECT client{};
    GetClientRect(panel.IC(kId), &client);
    EXPECT_EQ(client.right, 300);
    EXPECT_EQ(client.bottom, 200);
    ScrollBarGeometry g;
    EXPECT_FALSE(GetScrollBarGeometry(panel.IC(kId), SB_HORZ, &g));
    EXPECT_EQ(panel.Pixel(kId, 299, 100), PaletteColor(8));  // the frame's dark edge
    EXPECT_EQ(panel.Pixel(kId, 150, 199), PaletteColor(8));
}

TEST(Grid, AnyOtherFlagShrinksTheDrawnGridWithoutScrollBars) {
    ICPanel panel;
    AddGrid(panel, "2,3,40,22,18,4,9");
    ScrollBarGeometry g;
    EXPECT_FALSE(GetScrollBarGeometry(panel.IC(kId), SB_HORZ, &g));
    // Grid 284 x 184: its frame's dark edges at x 283 and y 183; beyond it
    // nothing is painted by the grid.
    EXPECT_EQ(panel.Pixel(kId, 283, 100), PaletteColor(8));
    EXPECT_EQ(panel.Pixel(kId, 150, 183), PaletteColor(8));
}

TEST(Grid, ColumnWidthsAreTruncatedIntoEdges) {
    ICPanel panel;
    AddGrid(panel, "0,4,40,22,18,4,9", "A,B,C", "a", "80.5,0,30.9,10");
    // 40, trunc(120.5) = 120, 120 + 80 (0 reads as 80) = 200, trunc(230.9).
    for (int x : {40, 120, 200, 230}) EXPECT_EQ(panel.Pixel(kId, x, 30), PaletteColor(8)) << x;
    EXPECT_EQ(panel.Pixel(kId, 231, 30), kWhite);
}

TEST(Grid, TableButtonIsDrawnOnlyOverAWideNameColumn) {
    ICPanel panel;
    AddGrid(panel, "0,3,21,22,18,4,9", "", "");
    EXPECT_GT(panel.Grab(kId).Count(PaletteColor(0), 4, 4, 20, 20), 0);
    ICPanel narrow;
    narrow.Add("Gird", kId, "10,10,300,200", "0,3,20,22,18,4,9", "", "", "");
    ICPanel::Picture pic = narrow.Grab(kId);
    EXPECT_EQ(pic.Count(PaletteColor(7), 4, 4, 20, 20), 16 * 16);
}

TEST(Grid, OneCharacterNameListGivesNoNames) {
    ICPanel panel;
    AddGrid(panel, kExampleP2, "A", "b");
    EXPECT_EQ(MenuCopyData(panel), " \t\t\t\t\r\n\t\t\t\t\r\n\t\t\t\t\r\n\t\t\t\t\r\n\t\t\t\t\r\n");
}

// ---- Copy Data and Screen Copy ---------------------------------------------------------

TEST(Grid, CopyDataListsEveryShownCellTabSeparated) {
    ICPanel panel;
    AddGrid(panel, "0,2,40,22,18,1,9", "X,Y", "R,");
    Set(panel, "1,1,SET,1");
    Set(panel, "2,1,SET,2");
    Set(panel, "3,1,SET,hidden");  // not shown, not copied
    EXPECT_EQ(MenuCopyData(panel), " \tX\tY\t\r\nR\t1\t2\t\r\n");
}

TEST(Grid, CopyDataIgnoresScrollingAndCutsLongNames) {
    ICPanel panel;
    AddGrid(panel, kExampleP2, "Time,abcdefghijklmnopqrstuvwxyz0123456789", "a,b,c,d");
    SendScroll(panel, WM_HSCROLL, SB_THUMBPOSITION, 100);
    SendScroll(panel, WM_VSCROLL, SB_THUMBPOSITION, 100);
    Set(panel, "3,4,SET,z");
    EXPECT_EQ(MenuCopyData(panel),
              " \tTime\tabcdefghijklmnopqrstuvwxyz01234\t\t\r\n"
              "a\t\t\t\t\r\nb\t\t\t\t\r\nc\t\t\t\t\r\nd\t\t\tz\t\r\n");
}

TEST(Grid, ScreenCopyIsTheClientArea) {
    ICPanel panel;
    AddGrid(panel);
    Set(panel, "2,2,SET,42");
    panel.display().QueueMenuAnswer(kGridMenuScreenCopy);
    panel.Click(kId, 10, 10);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    int w, h;
    std::vector<COLORREF> copy = ClipboardBitmapPixels(&w, &h);
    RECT client{};
    GetClientRect(panel.IC(kId), &client);
    ASSERT_EQ(w, client.right);
    ASSERT_EQ(h, client.bottom);
    EXPECT_EQ(copy, panel.Grab(kId).pixels);
}

TEST(Grid, MenuClickGoesOnToCommitAndHideTheEditBox) {
    ICPanel panel;
    AddGrid(panel);
    panel.Click(kId, 60, 30);
    TypeIntoEdit(panel, "typed");
    const DWORD before = GetClipboardSequence();
    panel.display().QueueMenuDismiss();
    panel.Click(kId, 10, 10);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(GetClipboardSequence(), before);  // dismissed: nothing copied
    EXPECT_EQ(Get(panel, 1001), "typed");
    EXPECT_FALSE(EditShown(panel));
}

TEST(Grid, MenuOpensAtTheCornerEvenWithoutItsButton) {
    ICPanel panel;
    AddGrid(panel, "0,2,20,22,18,1,9", "X,Y", "R,");
    for (POINT p : {POINT{5, 5}, POINT{19, 19}, POINT{10, 10}}) {
        panel.display().QueueMenuAnswer(kGridMenuCopyData);
        SetClipboardTextFromDesktop("old");
        panel.Click(kId, p.x, p.y);
        EXPECT_EQ(panel.display().PendingAnswers(), 0u) << p.x << "," << p.y;
        EXPECT_EQ(GetClipboardText().value_or(""), " \tX\tY\t\r\nR\t\t\t\r\n");
    }
    // Outside the strict square no menu runs.
    panel.display().QueueMenuAnswer(kGridMenuCopyData);
    panel.Click(kId, 4, 10);
    panel.Click(kId, 10, 20);
    EXPECT_EQ(panel.display().PendingAnswers(), 1u);
    panel.display().ClearAnswers();
}

// ---- Editing -------------------------------------------------------------------------------

TEST(Grid, ClickOpensTheEditBoxOverTheCellWithItsText) {
    ICPanel panel;
    AddGrid(panel);
    EXPECT_FALSE(EditShown(panel));
    Set(panel, "2,3,SET,12.5");
    panel.Click(kId, 150, 65);  // column 2 (120..200), row 3 (58..76)
    ASSERT_TRUE(EditShown(panel));
    EXPECT_EQ(EditText(panel), "12.5");
    RECT rc = EditRect(panel);
    EXPECT_EQ(rc.left, 119);
    EXPECT_EQ(rc.top, 57);
    EXPECT_EQ(rc.right - rc.left, 82);
    EXPECT_EQ(rc.bottom - rc.top, 20);
    // The edit box stays on the screen over the grid when the grid repaints.
    const COLORREF edge = panel.Grab(kId).at(119, 65);
    EXPECT_NE(edge, kWhite);
    Set(panel, "1,1,SET,other");
    EXPECT_EQ(panel.Grab(kId).at(119, 65), edge);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

TEST(Grid, OneClickGivesTheBoxTheKeyboardAndTheTextReachesTheCell) {
    ICPanel panel;
    AddGrid(panel);
    Set(panel, "1,1,SET,1.5");
    panel.Click(kId, 60, 30);  // cell (1, 1), once
    EXPECT_EQ(GetFocus(), Edit(panel));
    panel.display().Text("25");  // after the cell's text
    panel.Click(kId, 230, 85);   // cell (3, 4)
    EXPECT_EQ(Get(panel, 1001), "1.525");
    EXPECT_EQ(GetFocus(), Edit(panel));
    panel.display().Text("v");
    panel.Click(kId, 150, 10);  // the name row
    EXPECT_EQ(Get(panel, 3004), "v");
}

TEST(Grid, TypedTextReachesTheCellAtTheNextClick) {
    ICPanel panel;
    AddGrid(panel);
    panel.Click(kId, 60, 30);  // cell (1, 1)
    TypeIntoEdit(panel, "3.14");
    panel.display().Key(VK_RETURN);  // nothing special
    EXPECT_EQ(Get(panel, 1001), "");
    panel.Click(kId, 230, 85);  // cell (3, 4)
    EXPECT_EQ(Get(panel, 1001), "3.14");
    EXPECT_TRUE(EditShown(panel));
    EXPECT_EQ(EditText(panel), "");
    EXPECT_EQ(EditRect(panel).left, 199);
    // The committed cell is painted.
    EXPECT_GT(Inked(panel, 41, 22, 120, 39), 0);

    // A click on the name row commits and hides the box.
    TypeIntoEdit(panel, "volts");
    panel.Click(kId, 150, 10);
    EXPECT_EQ(Get(panel, 3004), "volts");
    EXPECT_FALSE(EditShown(panel));
    EXPECT_EQ(EditText(panel), "");
    RECT rc = EditRect(panel);
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.right, 40);

    // So does a click on the name column.
    panel.Click(kId, 60, 30);
    EXPECT_EQ(EditText(panel), "3.14");
    TypeIntoEdit(panel, "0");
    panel.Click(kId, 20, 60);
    EXPECT_EQ(Get(panel, 1001), "3.140");
    EXPECT_FALSE(EditShown(panel));
    // The grid never runs a command.
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

TEST(Grid, ScrollingDropsTheTypedText) {
    ICPanel panel;
    AddGrid(panel);
    Set(panel, "1,1,SET,kept");
    panel.Click(kId, 60, 30);
    TypeIntoEdit(panel, "lost");
    SendScroll(panel, WM_VSCROLL, SB_ENDSCROLL);
    EXPECT_FALSE(EditShown(panel));
    EXPECT_EQ(EditText(panel), "");
    panel.Click(kId, 150, 30);  // the next click has nothing to commit
    EXPECT_EQ(Get(panel, 1001), "kept");
}

TEST(Grid, LongTypedTextIsCutToTheCell) {
    ICPanel panel;
    AddGrid(panel);
    panel.Click(kId, 60, 30);
    TypeIntoEdit(panel, std::string(300, 'x'));
    panel.Click(kId, 150, 10);
    EXPECT_EQ(Get(panel, 1001), std::string(kGridTextSize - 1, 'x'));
}

TEST(Grid, ClicksOutsideEveryCellOpenNone) {
    ICPanel panel;
    // 16 shown columns of 10 pixels (40 .. 200) and 16 rows of 10 (22 .. 182).
    AddGrid(panel, "0,16,40,22,10,16,9", "", "", "10,10,10,10,10,10,10,10,10,10,10,10,10,10,10,10",
            "10,10,300,250");
    struct Case {
        int x, y;
        bool opens;
    };
    for (Case c : {Case{45, 25, true}, Case{195, 175, true}, Case{50, 25, false},  // an edge
                   Case{205, 25, false},     // right of the sixteenth column
                   Case{45, 185, false}}) {  // below the sixteenth row
        panel.Click(kId, 125, 105);          // another cell opened first
        ASSERT_TRUE(EditShown(panel));
        panel.Click(kId, c.x, c.y);
        EXPECT_EQ(EditShown(panel), c.opens) << c.x << "," << c.y;
    }
    panel.Click(kId, 195, 175);
    RECT rc = EditRect(panel);
    EXPECT_EQ(rc.left, 189);
    EXPECT_EQ(rc.top, 171);
}

TEST(Grid, HiddenCellsOpenToo) {
    ICPanel panel;
    AddGrid(panel, "0,3,40,22,18,4,9", "A,B,C", "a", "", "10,10,600,200");
    Set(panel, "5,6,SET,hidden");
    // Column 5 (0-based 4) starts at 40 + 4 x 80; row 6 at 22 + 5 x 18.
    panel.Click(kId, 40 + 4 * 80 + 10, 22 + 5 * 18 + 5);
    ASSERT_TRUE(EditShown(panel));
    EXPECT_EQ(EditText(panel), "hidden");
    TypeIntoEdit(panel, "!");
    panel.Click(kId, 5, 100);
    EXPECT_EQ(Get(panel, 5006), "hidden!");
}

TEST(Grid, RowsWithoutHeightOpenNoCell) {
    for (const char* p2 : {"0,3,40,22,0,4,9", "0,3,40,22,-5,4,9"}) {
        ICPanel panel;
        AddGrid(panel, p2);
        panel.Click(kId, 60, 30);
        EXPECT_FALSE(EditShown(panel)) << p2;
    }
}

// ---- Scrolling -----------------------------------------------------------------------------

// Opens the first shown cell and reads its text: which cell is first shown.
std::string FirstShownCell(ICPanel& panel, int rowNameWidth = 40, int headerHeight = 22) {
    panel.Click(kId, rowNameWidth + 3, headerHeight + 3);
    return EditText(panel);
}

TEST(Grid, ScrollPositionPicksTheFirstColumnAndRow) {
    ICPanel panel;
    AddGrid(panel, "1,10,40,22,18,10,9", "", "", "", "10,10,600,300");
    for (int c = 1; c <= 10; ++c)
        for (int r = 1; r <= 10; ++r) {
            std::string t = std::to_string(c) + "," + std::to_string(r) + ",SET,c" +
                            std::to_string(c) + "r" + std::to_string(r);
            Set(panel, t.c_str());
        }
    EXPECT_EQ(FirstShownCell(panel), "c1r1");
    struct Case {
        int h, v;
        const char* first;
    };
    for (Case c : {Case{50, 0, "c6r1"}, Case{100, 0, "c10r1"}, Case{100, 100, "c10r10"},
                   Case{19, 29, "c2r3"}, Case{9, 10, "c1r2"}}) {
        SendScroll(panel, WM_HSCROLL, SB_THUMBPOSITION, c.h);
        SendScroll(panel, WM_VSCROLL, SB_THUMBPOSITION, c.v);
        EXPECT_EQ(GetScrollPos(panel.IC(kId), SB_HORZ), c.h);
        EXPECT_EQ(GetScrollPos(panel.IC(kId), SB_VERT), c.v);
        EXPECT_EQ(FirstShownCell(panel), c.first) << c.h << "," << c.v;
    }
}

TEST(Grid, ScrollCodesMoveByLinesAndPagesWithinTheRange) {
    ICPanel panel;
    AddGrid(panel);
    struct Step {
        int code, pos, expected;
    };
    const Step steps[] = {{SB_LINEDOWN, 0, 2},
                          {SB_PAGEDOWN, 0, 12},
                          {SB_LINEUP, 0, 10},
                          {SB_PAGEUP, 0, 0},
                          {SB_LINEUP, 0, 0},
                          {SB_THUMBPOSITION, 95, 95},
                          {SB_PAGEDOWN, 0, 100},
                          {SB_THUMBTRACK, 10, 100},
                          {SB_TOP, 0, 100},
                          {SB_ENDSCROLL, 0, 100},
                          {SB_THUMBPOSITION, 150, 100},
                          {SB_THUMBPOSITION, -5, 0}};
    for (UINT msg : {WM_HSCROLL, WM_VSCROLL}) {
        const int bar = msg == WM_HSCROLL ? SB_HORZ : SB_VERT;
        for (const Step& s : steps) {
            SendScroll(panel, msg, s.code, s.pos);
            EXPECT_EQ(GetScrollPos(panel.IC(kId), bar), s.expected) << msg << " " << s.code;
        }
    }
}

TEST(Grid, ScrollBarsOfTheWindowScrollTheTable) {
    ICPanel panel;
    AddGrid(panel, "1,10,40,22,18,10,9", "", "", "10,20,30,40,50,60,70,80,90,100", "10,10,600,300");
    RECT wr{};
    GetWindowRect(panel.IC(kId), &wr);
    auto press = [&](const RECT& part) {
        panel.display().AdvanceTime(1000);
        panel.display().Click(wr.left + (part.left + part.right) / 2,
                              wr.top + (part.top + part.bottom) / 2);
    };
    ScrollBarGeometry g;
    ASSERT_TRUE(GetScrollBarGeometry(panel.IC(kId), SB_HORZ, &g));
    press(g.arrowDown);
    EXPECT_EQ(GetScrollPos(panel.IC(kId), SB_HORZ), 2);
    ASSERT_TRUE(GetScrollBarGeometry(panel.IC(kId), SB_HORZ, &g));
    press(g.pageDown);
    EXPECT_EQ(GetScrollPos(panel.IC(kId), SB_HORZ), 12);
    // firstCol = 12 x 10 / 100 = 1: the column of width 20 comes first, so
    // the next edge is at 40 + 20.
    EXPECT_EQ(panel.Pixel(kId, 60, 100), PaletteColor(8));
    EXPECT_EQ(panel.Pixel(kId, 50, 100), kWhite);

    // Dragging the box moves the table only at the release.
    ASSERT_TRUE(GetScrollBarGeometry(panel.IC(kId), SB_VERT, &g));
    const int x = wr.left + (g.thumb.left + g.thumb.right) / 2;
    const int y = wr.top + (g.thumb.top + g.thumb.bottom) / 2;
    panel.display().AdvanceTime(1000);
    panel.display().MouseDown(x, y);
    panel.display().MouseMove(x, y + 60);
    panel.display().MouseMove(x, y + 120);
    EXPECT_EQ(GetScrollPos(panel.IC(kId), SB_VERT), 0);
    panel.display().MouseUp(x, y + 120);
    EXPECT_GT(GetScrollPos(panel.IC(kId), SB_VERT), 0);
}

// ---- Bad parameters -----------------------------------------------------------------------

TEST(Grid, ColumnAndRowCountsAreHeldToOneToSixteen) {
    struct Case {
        const char* p2;
        int cols, rows;
    };
    for (Case c : {Case{"0,0,40,22,18,0,9", 1, 1}, Case{"0,-3,40,22,18,-7,9", 1, 1},
                   Case{"0,40,40,22,18,99,9", 16, 16}, Case{"0", 1, 1}}) {
        ICPanel panel;
        AddGrid(panel, c.p2, "", "");
        const std::string text = MenuCopyData(panel);
        int lines = 0, tabs = 0;
        for (char ch : text) {
            lines += ch == '\n';
            tabs += ch == '\t';
        }
        EXPECT_EQ(lines, c.rows + 1) << c.p2;
        EXPECT_EQ(tabs, (c.rows + 1) * (c.cols + 1)) << c.p2;
        // Scrolled to the end, the last column and row are still shown.
        SendScroll(panel, WM_HSCROLL, SB_THUMBPOSITION, 100);
        SendScroll(panel, WM_VSCROLL, SB_THUMBPOSITION, 100);
        panel.Click(kId, 1, 1);
    }
}

TEST(Grid, ExtremeWidthsAndSizesStayDefined) {
    ICPanel panel;
    AddGrid(panel, "1,3,2147483647,-2147483648,2147483647,4,2147483647", "A,B,C", "a",
            "1e300,-5,nan,inf");
    panel.Click(kId, 150, 100);
    panel.Click(kId, 10, 10);
    SendScroll(panel, WM_HSCROLL, SB_THUMBPOSITION, 100);
    Set(panel, "1,1,SET,x");
    EXPECT_EQ(Get(panel, 1001), "x");

    ICPanel widths;
    widths.Add("Gird", kId, "10,10,400,200", "0,4,40,22,18,2,9", "", "", "-5,nan,1e300,0");
    // -5 and NaN read as 80; 1e300 is cut far beyond the window.
    for (int x : {40, 120, 200}) EXPECT_EQ(widths.Pixel(kId, x, 100), PaletteColor(8)) << x;
    EXPECT_EQ(widths.Pixel(kId, 350, 100), kWhite);
    widths.Click(kId, 300, 30);
    RECT rc = EditRect(widths);
    EXPECT_EQ(rc.left, 199);
    // The box asks for kGridMaxExtent + 2; the window layer holds sizes to 16 bits.
    EXPECT_EQ(rc.right - rc.left, 32767);
}

TEST(Grid, RightButtonShowsTheAboutBox) {
    ICPanel panel;
    AddGrid(panel);
    panel.display().QueueDialogAnswer(IDOK);
    POINT p = panel.Screen(kId, 60, 30);
    panel.display().RightClick(p.x, p.y);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_FALSE(EditShown(panel));
}

}  // namespace
