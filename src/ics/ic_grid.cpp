#include "ics/ic_grid.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "container/codecs.h"
#include "container/command_block.h"
#include "container/ic_factory.h"
#include "container/ic_support.h"
#include "container/truncate.h"
#include "draw/toolkit.h"

using namespace win;

namespace {

ICClassRegistration<CICGrid, 5> registration("CICGrid");

static_assert(kGridTextSize == kNameSize, "names come from the name-list codec");
static_assert(kGridNameCount == kNameListCount, "name tables are the codec's tables");

// Copies at most n bytes of src, stopping at a NUL, into dst (dstSize bytes),
// cut and always terminated.
void CopyBounded(char* dst, std::size_t dstSize, const char* src, std::size_t n) {
    if (dstSize == 0) return;
    const std::size_t len = src ? std::min(strnlen(src, n), dstSize - 1) : 0;
    if (len) std::memcpy(dst, src, len);
    dst[len] = '\0';
}

// A name of the codec's table (no terminator when it fills its 32 bytes) as
// a text.
std::string NameText(const char (&name)[kNameSize]) {
    return std::string(name, strnlen(name, kNameSize));
}

// The codec leaves a name of 32 characters or more without its terminator:
// such a name is cut to 31.
void TerminateNames(NameTable names) {
    for (int i = 0; i < kNameListCount; ++i) names[i][kNameSize - 1] = '\0';
}

int ClampExtent(int v) {
    return std::clamp(v, -kGridMaxExtent, kGridMaxExtent);
}

int ClampSize(int v) {
    return std::clamp(v, 0, kGridMaxExtent);
}

double SanitizeWidth(double w) {
    if (std::isnan(w) || w <= 0.0) return kGridDefaultColumnWidth;
    return std::min(w, static_cast<double>(kGridMaxExtent));
}

// firstCol / firstRow: position × count / 100, the count itself lowered by one.
int FirstShown(int position, int count) {
    const int first = position * count / kGridScrollMax;
    return first == count ? count - 1 : first;
}

}  // namespace

CICGrid::CICGrid() = default;

// The edit box's window went with the grid's (children first); the object
// and the font are released here.
CICGrid::~CICGrid() = default;

int CICGrid::CreateIC(const char* p1, const char* p2, const char* p3, const char* p4,
                      const char* p5, HWND hParent, int id) {
    ParseIntList(p1, &m_x, &m_y, nullptr, nullptr, &m_width, &m_height, &m_scrollBars);
    ParseIntList(p2, &m_cols, &m_rowHeaderWidth, nullptr, &m_headerHeight, &m_rowHeight, &m_rows,
                 &m_fontSize);
    m_x = ClampExtent(m_x);
    m_y = ClampExtent(m_y);
    m_width = ClampSize(m_width);
    m_height = ClampSize(m_height);
    // Storage and widths exist for sixteen columns and rows, and at least one
    // of each is shown.
    m_cols = std::clamp(m_cols, 1, kGridSize);
    m_rows = std::clamp(m_rows, 1, kGridSize);
    m_rowHeaderWidth = ClampExtent(m_rowHeaderWidth);
    m_headerHeight = ClampExtent(m_headerHeight);
    m_rowHeight = ClampExtent(m_rowHeight);

    double widths[kDoubleArrayCount];
    ParseDoubleArray(p5, widths);
    for (int j = 0; j < kGridSize; ++j) m_colWidths[j] = SanitizeWidth(widths[j]);

    SetPlacement(hParent, id);
    SplitNameList(p3, m_colNames, nullptr);
    SplitNameList(p4, m_rowNames, nullptr);
    TerminateNames(m_colNames);
    TerminateNames(m_rowNames);

    if (!CreateICWindow()) return 1;

    m_pEdit = std::make_unique<CEdit>();
    m_pEdit->CreateEx(WS_EX_CLIENTEDGE, WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL, CRect(0, 0, 40, 20),
                      this, kGridEditId);
    m_editCol = -1;
    m_editRow = -1;
    // The edit box's size is in pixels: a negative height asks for that
    // character height (INT_MIN has no negation).
    const int height = m_fontSize == INT_MIN ? INT_MAX : -m_fontSize;
    m_font.Attach(CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                              FF_ROMAN | VARIABLE_PITCH, "Times New Roman"));
    m_pEdit->SetFont(&m_font, FALSE);
    if (m_scrollBars == 1) {
        ShowScrollBar(SB_HORZ, TRUE);
        SetScrollRange(SB_HORZ, 0, kGridScrollMax, TRUE);
        ShowScrollBar(SB_VERT, TRUE);
        SetScrollRange(SB_VERT, 0, kGridScrollMax, TRUE);
    }
    return 1;
}

// ---- Cells --------------------------------------------------------------------

void CICGrid::SetCellText(int col, int row, const char* text) {
    if (col < 1 || col > kGridSize || row < 1 || row > kGridSize) return;
    char* cell = m_cells[col - 1][row - 1];
    CopyBounded(cell, kGridTextSize, text, kGridTextSize - 1);
    Repaint();
}

void CICGrid::GetCellText(int col, int row, char* dst, std::size_t dstSize) const {
    if (col < 1 || col > kGridSize || row < 1 || row > kGridSize) {
        CopyBounded(dst, dstSize, "", 0);
        return;
    }
    CopyBounded(dst, dstSize, m_cells[col - 1][row - 1], kGridTextSize);
}

std::string CICGrid::CopyDataText() const {
    std::string text = " \t";
    for (int c = 0; c < m_cols; ++c) {
        text += m_colNames[c];
        text += '\t';
    }
    text += "\r\n";
    for (int r = 0; r < m_rows; ++r) {
        text += m_rowNames[r];
        text += '\t';
        for (int c = 0; c < m_cols; ++c) {
            text += m_cells[c][r];
            text += '\t';
        }
        text += "\r\n";
    }
    return text;
}

// ---- Commands -----------------------------------------------------------------

BOOL CICGrid::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (wParam == ICCMD_GETSTRING) {
        double v;
        GetCommandValues(&v, nullptr, nullptr, nullptr);
        const int m = TruncateToInt(v);
        char text[kGridTextSize];
        GetCellText(m / 1000, m % 1000, text, sizeof text);
        SetCommandText(text);
    } else if (wParam == ICCMD_SETSTRING) {
        // "column,row,SET,text": split like a name list, so the text holds
        // no comma and fields after the fourth do not count.
        NameTable fields;
        SplitNameList(g_commandBlock.text, fields, nullptr);
        const std::string set = NameText(fields[2]);
        if (MatchTypeKey(set.c_str(), "SET") == 0) {
            const int col = ClassicAtoi(NameText(fields[0]).c_str());
            const int row = ClassicAtoi(NameText(fields[1]).c_str());
            SetCellText(col, row, NameText(fields[3]).c_str());
        }
        Repaint();
    } else if (wParam == ICCMD_REFRESH && lParam == ICCMD_REFRESH) {
        Repaint();
    }
    return CStatic::OnCommand(wParam, 0);
}

// ---- Geometry -------------------------------------------------------------------

int CICGrid::FirstColumn() const {
    return FirstShown(m_hScrollPos, m_cols);
}

int CICGrid::FirstRow() const {
    return FirstShown(m_vScrollPos, m_rows);
}

int CICGrid::GridWidth() const {
    return m_scrollBars != 0 ? m_width - kGridScrollBarRoom : m_width;
}

int CICGrid::GridHeight() const {
    return m_scrollBars != 0 ? m_height - kGridScrollBarRoom : m_height;
}

void CICGrid::ColumnEdges(int first, int edges[kGridSize + 1]) const {
    for (int j = 0; j < first; ++j) edges[j] = m_rowHeaderWidth;
    edges[first] = m_rowHeaderWidth;
    for (int j = first; j < kGridSize; ++j) edges[j + 1] = TruncateToInt(edges[j] + m_colWidths[j]);
}

// ---- Paint ------------------------------------------------------------------------

void CICGrid::PaintIC(CDC&) {
    const int firstCol = FirstColumn(), firstRow = FirstRow();
    const int gw = GridWidth(), gh = GridHeight();
    const int hh = m_headerHeight, rh = m_rowHeight, rw = m_rowHeaderWidth;
    int edges[kGridSize + 1];
    ColumnEdges(firstCol, edges);

    FillBox(0, 0, gw, gh, 15, 15);
    FillBox(0, 0, gw, hh, 7, 7);
    FillBox(0, 0, rw + 1, gh, 7, 7);

    for (int j = firstCol; j < m_cols; ++j) {
        const int L = edges[j];
        DrawTextInRect(1, -1, L, 0, edges[j + 1], hh, 0, m_fontSize, 0, m_colNames[j]);
        DrawLine(L, 0, L, gh, 8);
    }
    for (int r = firstRow; r < m_rows; ++r) {
        const int top = hh + (r - firstRow) * rh;
        DrawLine(0, top - 1, gw, top - 1, 8);
        DrawTextInRect(1, -1, 0, top, rw, top + rh, 0, m_fontSize, 0, m_rowNames[r]);
    }
    for (int j = firstCol; j < m_cols; ++j) {
        for (int r = firstRow; r < m_rows; ++r) {
            const int top = hh + (r - firstRow) * rh;
            DrawTextInRect(1, -1, edges[j], top, edges[j + 1], top + rh, 0, m_fontSize, 0,
                           m_cells[j][r]);
        }
    }

    DrawBevel(0, 0, gw, gh, kHighlightCode, kShadowCode);
    DrawBevel(1, 1, gw - 2, gh - 2, kHighlightCode, kShadowCode);
    if (GridTableButton::Drawn(rw))
        DrawGlyphButton(kGlyphTable, GridTableButton::kLeft, GridTableButton::kTop,
                        GridTableButton::kSide, GridTableButton::kSide);
}

// ---- Mouse ---------------------------------------------------------------------------

void CICGrid::ShowTableMenu() {
    POINT at{0, 0};
    GetCursorPos(&at);
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, kGridMenuCopyData, "Copy Data");
    AppendMenu(menu, MF_STRING, kGridMenuScreenCopy, "Screen Copy");
    const int choice =
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, m_hWnd, nullptr);
    DestroyMenu(menu);
    if (choice == kGridMenuScreenCopy) {
        CopyWindowToClipboard(m_hWnd, kCaptureClient);
    } else if (choice == kGridMenuCopyData) {
        CopyTextToClipboard(m_hWnd, CopyDataText());
    }
}

void CICGrid::CommitEdit() {
    if (m_editCol < 0 || !m_pEdit) return;
    char text[kGridEditReadSize];
    m_pEdit->GetWindowText(text, static_cast<int>(sizeof text));
    SetCellText(m_editCol + 1, m_editRow + 1, text);
}

void CICGrid::HideEdit() {
    m_editCol = -1;
    m_editRow = -1;
    if (!m_pEdit) return;
    m_pEdit->SetWindowText("");
    m_pEdit->SetWindowPos(nullptr, 0, 0, 40, 20, SWP_HIDEWINDOW);
}

void CICGrid::OnLButtonDown(UINT, CPoint pt) {
    const int x = pt.x, y = pt.y;
    if (GridTableButton::Takes(x, y)) {
        const HWND self = m_hWnd;
        ShowTableMenu();
        // The menu's modal loop keeps the application running: the grid may
        // have been destroyed (and this object with it) meanwhile.
        if (!ICStillStands(this, self)) return;
    }
    if (!m_pEdit) return;

    CommitEdit();
    if (y < m_headerHeight || x < m_rowHeaderWidth) {
        HideEdit();
        return;
    }

    // The cell under the point: the row from the row height, the column
    // among all sixteen stored ones from the first shown on. A point in no
    // cell (on a column's left edge, right of the sixteenth column, below the
    // sixteenth row, or with rows of no height) opens none.
    const int firstCol = FirstColumn(), firstRow = FirstRow();
    int row = -1;
    if (m_rowHeight > 0) {
        const int k = (y - m_headerHeight) / m_rowHeight;
        if (k < kGridSize) row = k + firstRow;
    }
    int edges[kGridSize + 1];
    ColumnEdges(firstCol, edges);
    int col = -1;
    for (int j = firstCol; j < kGridSize && col < 0; ++j) {
        if (edges[j] < x && x < edges[j] + m_colWidths[j]) col = j;
    }
    if (row < 0 || row >= kGridSize || col < 0) {
        HideEdit();
        Default();
        return;
    }

    char text[kGridTextSize];
    GetCellText(col + 1, row + 1, text, sizeof text);
    m_pEdit->SetWindowText(text);
    m_editCol = col;
    m_editRow = row;
    const int top = m_headerHeight + (row - firstRow) * m_rowHeight;
    m_pEdit->SetWindowPos(nullptr, edges[col] - 1, top - 1, TruncateToInt(m_colWidths[col] + 2),
                          m_rowHeight + 2, SWP_SHOWWINDOW);
    Default();
    // The box takes the keyboard at once, the caret after the cell's text:
    // what the user types next goes into the cell (the default handling
    // above may have focused the grid itself).
    m_pEdit->SetFocus();
    const int end = static_cast<int>(std::strlen(text));
    m_pEdit->SetSel(end, end);
}

// ---- Scrolling -----------------------------------------------------------------------

void CICGrid::Scroll(int bar, int* position, UINT code, UINT pos) {
    std::int64_t delta = 0;
    switch (static_cast<int>(code)) {
        case SB_LINEUP:
            delta = -kGridScrollLine;
            break;
        case SB_LINEDOWN:
            delta = kGridScrollLine;
            break;
        case SB_PAGEUP:
            delta = -kGridScrollPage;
            break;
        case SB_PAGEDOWN:
            delta = kGridScrollPage;
            break;
        case SB_THUMBPOSITION:
            // The position arrives as a sign-extended 16-bit value.
            delta = static_cast<std::int64_t>(static_cast<int>(pos)) - *position;
            break;
        default:
            break;  // the box being dragged moves the table only when released
    }
    *position = static_cast<int>(std::clamp<std::int64_t>(*position + delta, 0, kGridScrollMax));
    SetScrollPos(bar, *position, TRUE);
    // What was typed into the edit box is dropped.
    HideEdit();
    Repaint();
}

void CICGrid::OnHScroll(UINT code, UINT pos, CWnd*) {
    Scroll(SB_HORZ, &m_hScrollPos, code, pos);
    Default();
}

void CICGrid::OnVScroll(UINT code, UINT pos, CWnd*) {
    Scroll(SB_VERT, &m_vScrollPos, code, pos);
    Default();
}
