// CICGrid: the "Gird" IC, a small spreadsheet of at most 16 columns by 16
// rows of short texts under a row of column names and beside a column of row
// names. Scripts set and read cells with setICString / getICString; the user
// types into a cell through an edit box laid over the clicked cell, which
// reaches the cell at the next click; optional scroll bars scroll the table
// by whole columns and rows; the table button in the top-left corner copies
// the data as tab-separated text, or the picture, to the clipboard. The grid
// runs no MATLAB command and has no numeric values.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "container/codecs.h"
#include "ics/ic_base.h"

// Storage always holds this many columns and rows; at most this many are shown.
constexpr int kGridSize = 16;
// Bytes of a cell text and of a name: at most 31 characters and the NUL.
// Longer texts, typed or set by script, and longer names are cut.
constexpr int kGridTextSize = 32;
// Name tables as the name-list codec fills them (only the first 16 are used).
constexpr int kGridNameCount = 32;
// The edit box's text is read up to this many characters.
constexpr int kGridEditReadSize = 256;
// Child id of the edit box.
constexpr int kGridEditId = 100;
// Scroll positions run over 0..100; the arrows move by 2, the trough by 10.
constexpr int kGridScrollMax = 100;
constexpr int kGridScrollLine = 2;
constexpr int kGridScrollPage = 10;
// Room taken by the scroll bars from the drawn grid (any non-zero flag).
constexpr int kGridScrollBarRoom = 16;
// Positions, sizes, widths and heights beyond this many pixels either way
// are cut to it: nothing on a screen is that large, and every sum of them
// then stays inside int's range.
constexpr int kGridMaxExtent = 1 << 20;
// Width of a column whose given width is 0, missing, negative or not a number.
constexpr double kGridDefaultColumnWidth = 80.0;
// Commands of the table button's menu.
constexpr int kGridMenuCopyData = 1;
constexpr int kGridMenuScreenCopy = 2;

// The table button at the top left: drawn when the row header is wide
// enough to hold it, and taken by a press strictly inside its square whether
// drawn or not. Paint and press read it from here.
struct GridTableButton {
    static constexpr int kLeft = 4;
    static constexpr int kTop = 4;
    static constexpr int kSide = 16;
    static bool Drawn(int rowHeaderWidth) { return rowHeaderWidth > 20; }
    static bool Takes(int x, int y) { return PointInRectStrict(x, y, kLeft, kTop, kSide, kSide); }
};

class CICGrid : public CICBase {
  public:
    CICGrid();
    ~CICGrid() override;

    // p1 "x,y,x,y,w,h,scrollBars", p2 "cols,rowNameWidth,-1,headerHeight,
    // rowHeight,rows,fontSize", p3 the column names, p4 the row names, p5
    // the column widths. Creates the window and its edit box; always 1.
    virtual int CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                         const char* p5, win::HWND hParent, int id);

    win::BOOL OnCommand(win::WPARAM wParam, win::LPARAM lParam) override;
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;
    void OnHScroll(win::UINT code, win::UINT pos, win::CWnd* scrollBar) override;
    void OnVScroll(win::UINT code, win::UINT pos, win::CWnd* scrollBar) override;

    // col and row are 1-based; a cell outside 1..16 is not touched. The text
    // is cut to 31 characters. Repaints after a change.
    void SetCellText(int col, int row, const char* text);
    // The cell's text into dst (dstSize bytes, cut and terminated); the empty
    // text for a cell outside 1..16.
    void GetCellText(int col, int row, char* dst, std::size_t dstSize) const;

    // The "Copy Data" text: every shown column and row, whatever the scroll
    // positions, tab-separated, each line ending in a tab and CR LF.
    std::string CopyDataText() const;

    // The first column and row shown at the current scroll positions.
    int FirstColumn() const;
    int FirstRow() const;

    int m_rows = 1;
    int m_cols = 1;
    int m_rowHeaderWidth = 0;
    int m_scrollBars = 0;
    int m_headerHeight = 0;
    int m_rowHeight = 0;
    int m_fontSize = 0;
    char m_colNames[kGridNameCount][kGridTextSize] = {};
    char m_rowNames[kGridNameCount][kGridTextSize] = {};
    char m_cells[kGridSize][kGridSize][kGridTextSize] = {};  // [column][row]
    std::unique_ptr<win::CEdit> m_pEdit;
    int m_editCol = -1;
    int m_editRow = -1;
    int m_hScrollPos = 0;
    int m_vScrollPos = 0;
    double m_colWidths[kGridSize] = {};
    win::CFont m_font;

  protected:
    void PaintIC(win::CDC& dc) override;

  private:
    // Left edges of the columns laid out from `first`: edges[j] for
    // first <= j <= 16, where edges[j + 1] = trunc(edges[j] + width j).
    void ColumnEdges(int first, int edges[kGridSize + 1]) const;
    int GridWidth() const;
    int GridHeight() const;
    void ShowTableMenu();
    void CommitEdit();
    void HideEdit();
    void Scroll(int bar, int* position, win::UINT code, win::UINT pos);
};
