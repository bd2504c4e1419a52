// The single-line edit control.
#include "platform/user/edit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/user/afx.h"
#include "platform/user/dialog.h"
#include "platform/user/picture_retention.h"

namespace win {
namespace {

// Pixels between a border (drawn or a client edge) and the text on every
// side; a box without either has none.
constexpr int kBorderInset = 1;
constexpr char kPasswordChar = '*';
// The client width taken for the margins' rule while the box has none.
constexpr int kUnsizedClientWidth = 80;

struct EditState {
    std::string text;
    int anchor = 0;  // the fixed end of the selection
    int caret = 0;   // the moving end, where the caret is
    int limit = kEditDefaultLimit;
    HFONT font = nullptr;
    int scrollX = 0;
    bool border = false;  // WS_BORDER, drawn by the control inside its client area
    bool focused = false;
    bool tracking = false;  // selecting with the mouse
    // Space between the format rectangle's inset and the text, EM_SETMARGINS.
    int leftMargin = 0;
    int rightMargin = 0;
    // The single level of undo: the text the last edit removed, where it
    // was, and how many characters the edit put there instead. Undoing puts
    // the removed text back in place of those characters, and is itself
    // recorded, so a second undo redoes.
    std::string undoText;
    int undoPos = 0;
    int undoInsertCount = 0;
    // Layout cache: x of every character boundary from the text's start.
    bool layoutValid = false;
    std::vector<int> pos;
    int lineHeight = 0;
    int aveCharWidth = 0;  // the font's tmAveCharWidth
    int charWidth[256] = {};
    bool widthsValid = false;
};

std::unordered_map<HWND, std::unique_ptr<EditState>>& Edits() {
    static auto* edits = new std::unordered_map<HWND, std::unique_ptr<EditState>>();
    return *edits;
}

EditState* Find(HWND hwnd) {
    auto it = Edits().find(hwnd);
    return it == Edits().end() ? nullptr : it->second.get();
}

EditState* FindOrCreate(HWND hwnd) {
    if (EditState* s = Find(hwnd)) return s;
    // Forget the state of windows that went without WM_NCDESTROY reaching us.
    for (auto it = Edits().begin(); it != Edits().end();) {
        it = IsWindow(it->first) ? std::next(it) : Edits().erase(it);
    }
    auto& slot = Edits()[hwnd];
    slot = std::make_unique<EditState>();
    return slot.get();
}

DWORD Style(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

int SelMin(const EditState& s) {
    return std::min(s.anchor, s.caret);
}
int SelMax(const EditState& s) {
    return std::max(s.anchor, s.caret);
}

HFONT FontOf(const EditState& s) {
    return s.font ? s.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

char Shown(DWORD style, char c) {
    return (style & ES_PASSWORD) ? kPasswordChar : c;
}

void Layout(HWND hwnd, EditState& s) {
    if (s.layoutValid) return;
    DWORD style = Style(hwnd);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc ? SelectObject(dc, FontOf(s)) : nullptr;
    if (!s.widthsValid) {
        TEXTMETRICA tm{};
        if (dc && GetTextMetricsA(dc, &tm)) {
            s.lineHeight = tm.tmHeight;
            s.aveCharWidth = tm.tmAveCharWidth;
        } else {
            s.lineHeight = 13;
            s.aveCharWidth = 0;
        }
        for (int c = 0; c < 256; ++c) {
            char ch = static_cast<char>(c);
            SIZE sz{0, 0};
            s.charWidth[c] = (dc && GetTextExtentPoint32A(dc, &ch, 1, &sz)) ? sz.cx : 0;
        }
        s.widthsValid = true;
    }
    if (dc) {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    s.pos.resize(s.text.size() + 1);
    s.pos[0] = 0;
    for (std::size_t i = 0; i < s.text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(Shown(style, s.text[i]));
        s.pos[i + 1] = s.pos[i] + s.charWidth[c];
    }
    s.layoutValid = true;
}

bool HasClientEdge(HWND hwnd) {
    return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

// The rectangle the text lives in, client coordinates (EM_GETRECT): inside
// the border, then the margins; at least an average character wide.
RECT FormatRect(HWND hwnd, const EditState& s) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    if (s.border) InflateRect(&rc, -1, -1);
    if (s.border || HasClientEdge(hwnd)) {
        rc.left += kBorderInset;
        rc.right -= kBorderInset;
        if (rc.bottom - rc.top >= s.lineHeight + 2 * kBorderInset) rc.top += kBorderInset;
    }
    rc.left += s.leftMargin;
    rc.right -= s.rightMargin;
    if (rc.right - rc.left < s.aveCharWidth) rc.right = rc.left + s.aveCharWidth;
    if (rc.right < rc.left) rc.right = rc.left;
    // One line of text.
    if (rc.bottom - rc.top > s.lineHeight) rc.bottom = rc.top + s.lineHeight;
    return rc;
}

// The margins EC_USEFONTINFO stands for: half the font's average character
// width on each side for an outline font, none for a bitmap font or the
// system's default. A box too narrow for both margins and two average
// characters keeps the margins it has.
void UseFontMargins(HWND hwnd, EditState& s, bool left, bool right) {
    int leftMargin = 0, rightMargin = 0;
    if (s.font) {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = dc ? SelectObject(dc, s.font) : nullptr;
        TEXTMETRICA tm{};
        SIZE letters{0, 0};
        static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        constexpr BYTE kOutline = 0x02 | 0x04;  // TMPF_VECTOR | TMPF_TRUETYPE
        if (dc && GetTextMetricsA(dc, &tm) && (tm.tmPitchAndFamily & kOutline) &&
            GetTextExtentPoint32A(dc, kLetters, 52, &letters)) {
            // The average of the letters, rounded, as dialog units measure it.
            const int average = static_cast<int>((letters.cx / 26 + 1) / 2);
            leftMargin = rightMargin = average / 2;
            RECT client{};
            GetClientRect(hwnd, &client);
            int width = client.right - client.left;
            if (width <= 0 || client.bottom <= client.top) width = kUnsizedClientWidth;
            if (width < leftMargin + rightMargin + 2 * average) {
                leftMargin = s.leftMargin;
                rightMargin = s.rightMargin;
            }
        }
        if (dc) {
            SelectObject(dc, old);
            DeleteDC(dc);
        }
    }
    if (left) s.leftMargin = leftMargin;
    if (right) s.rightMargin = rightMargin;
}

// x (client) of the text's first character before scrolling.
int TextOriginX(HWND hwnd, const EditState& s, const RECT& fr) {
    DWORD style = Style(hwnd);
    int textW = s.pos.back();
    int formatW = fr.right - fr.left;
    if (textW < formatW) {
        if (style & ES_RIGHT) return fr.right - 1 - textW;
        if (style & ES_CENTER) return fr.left + (formatW - textW) / 2;
    }
    return fr.left;
}

void EnsureCaretVisible(HWND hwnd, EditState& s) {
    Layout(hwnd, s);
    RECT fr = FormatRect(hwnd, s);
    int formatW = fr.right - fr.left;
    int textW = s.pos.back();
    if (!(Style(hwnd) & ES_AUTOHSCROLL) || textW < formatW) {
        s.scrollX = 0;
        return;
    }
    int cx = s.pos[static_cast<std::size_t>(s.caret)];
    // Keep one pixel for the caret itself at the right edge.
    if (cx - s.scrollX > formatW - 1) s.scrollX = cx - (formatW - 1);
    if (cx < s.scrollX) s.scrollX = cx;
    s.scrollX = std::clamp(s.scrollX, 0, std::max(0, textW - (formatW - 1)));
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

int CharFromX(HWND hwnd, EditState& s, int x) {
    Layout(hwnd, s);
    RECT fr = FormatRect(hwnd, s);
    int tx = x - TextOriginX(hwnd, s, fr) + s.scrollX;
    // The boundary nearest to the point.
    auto it = std::lower_bound(s.pos.begin(), s.pos.end(), tx);
    if (it == s.pos.end()) return static_cast<int>(s.text.size());
    int i = static_cast<int>(it - s.pos.begin());
    if (i > 0 && tx - s.pos[static_cast<std::size_t>(i - 1)] < *it - tx) --i;
    return i;
}

void SetSelection(HWND hwnd, EditState& s, int anchor, int caret) {
    int len = static_cast<int>(s.text.size());
    anchor = std::clamp(anchor, 0, len);
    caret = std::clamp(caret, 0, len);
    if (anchor == s.anchor && caret == s.caret) return;
    s.anchor = anchor;
    s.caret = caret;
    EnsureCaretVisible(hwnd, s);
    Redraw(hwnd);
}

// How a replacement is made. Typing and pasting come from the user; a set
// text comes from the program and is taken whole.
struct Replacement {
    bool userInput = true;       // refused when read-only
    bool honourLimit = true;     // the text limit and, without ES_AUTOHSCROLL, the width
    bool firstLineOnly = false;  // cut at the first line break (pasting)
    bool undoable = true;        // recorded for undo; otherwise the undo is forgotten
};

void EmptyUndo(EditState& s) {
    s.undoText.clear();
    s.undoPos = 0;
    s.undoInsertCount = 0;
}

bool CanUndo(const EditState& s) {
    return s.undoInsertCount > 0 || !s.undoText.empty();
}

// Records that `removed` went from [start, start + removed.size()) and
// `inserted` characters took its place. Consecutive typing, Backspace or
// Delete at the same place grow the one record.
void RecordUndo(EditState& s, int start, const std::string& removed, int inserted) {
    if (!removed.empty()) {
        const int end = start + static_cast<int>(removed.size());
        const bool pendingRemoval = s.undoInsertCount == 0 && !s.undoText.empty();
        if (pendingRemoval && start == s.undoPos) {
            s.undoText += removed;  // Delete again at the same place
        } else if (pendingRemoval && end == s.undoPos) {
            s.undoText.insert(0, removed);  // Backspace again
            s.undoPos = start;
        } else {
            s.undoText = removed;
            s.undoPos = start;
        }
        s.undoInsertCount = 0;
    }
    if (inserted > 0) {
        if (start == s.undoPos ||
            (s.undoInsertCount > 0 && start == s.undoPos + s.undoInsertCount)) {
            s.undoInsertCount += inserted;
        } else {
            s.undoText.clear();
            s.undoPos = start;
            s.undoInsertCount = inserted;
        }
    }
}

// Replaces the selection with `insert`. Returns whether the text changed; the
// state may be gone after it returns (the notifications are sent).
bool ReplaceSelection(HWND hwnd, EditState* s, std::string insert, Replacement how) {
    DWORD style = Style(hwnd);
    if (how.userInput && (style & ES_READONLY)) return false;
    if (how.firstLineOnly) {
        std::size_t cut = insert.find_first_of("\r\n");
        if (cut != std::string::npos) insert.resize(cut);
    }
    int start = SelMin(*s);
    int end = SelMax(*s);
    int len = static_cast<int>(s->text.size());
    bool overflow = false;
    std::size_t room = static_cast<std::size_t>(std::max(0, s->limit - (len - (end - start))));
    if (how.honourLimit && insert.size() > room) {
        insert.resize(room);
        overflow = true;
    }
    // Whatever sets it, the text stays within the largest limit (positions are ints).
    std::size_t most = static_cast<std::size_t>(kEditMaxLimit - (len - (end - start)));
    if (insert.size() > most) insert.resize(most);
    std::string removed =
        s->text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    s->text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), insert);
    s->layoutValid = false;
    if (how.honourLimit && !(style & ES_AUTOHSCROLL)) {
        // Without automatic scrolling the typed text must fit the box.
        Layout(hwnd, *s);
        RECT fr = FormatRect(hwnd, *s);
        int formatW = fr.right - fr.left;
        while (!insert.empty() && s->pos.back() > formatW - 1) {
            insert.pop_back();
            s->text.erase(static_cast<std::size_t>(start) + insert.size(), 1);
            s->layoutValid = false;
            Layout(hwnd, *s);
            overflow = true;
        }
    }
    s->anchor = s->caret = start + static_cast<int>(insert.size());
    s->layoutValid = false;
    EnsureCaretVisible(hwnd, *s);
    bool changed = end > start || !insert.empty();
    if (changed) {
        if (how.undoable) {
            RecordUndo(*s, start, removed, static_cast<int>(insert.size()));
        } else {
            EmptyUndo(*s);
        }
    }
    if (changed) Redraw(hwnd);
    if (changed) {
        Notify(hwnd, EN_UPDATE);
        if (Find(hwnd)) Notify(hwnd, EN_CHANGE);
    }
    if (overflow && Find(hwnd)) Notify(hwnd, EN_MAXTEXT);
    return changed;
}

bool ShiftDown() {
    return GetKeyState(VK_SHIFT) < 0;
}
bool ControlDown() {
    return GetKeyState(VK_CONTROL) < 0;
}

bool IsWordChar(char c) {
    return c != ' ' && c != '\t';
}

int WordLeft(const std::string& t, int i) {
    while (i > 0 && !IsWordChar(t[static_cast<std::size_t>(i - 1)])) --i;
    while (i > 0 && IsWordChar(t[static_cast<std::size_t>(i - 1)])) --i;
    return i;
}

int WordRight(const std::string& t, int i) {
    int n = static_cast<int>(t.size());
    while (i < n && IsWordChar(t[static_cast<std::size_t>(i)])) ++i;
    while (i < n && !IsWordChar(t[static_cast<std::size_t>(i)])) ++i;
    return i;
}

void CopySelection(HWND hwnd, const EditState& s) {
    if (Style(hwnd) & ES_PASSWORD) return;  // a password is never copied out
    int a = SelMin(s), b = SelMax(s);
    if (a == b) return;
    std::string piece = s.text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a));
    if (!OpenClipboard(hwnd)) return;
    EmptyClipboard();
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, piece.size() + 1);
    if (char* p = mem ? static_cast<char*>(GlobalLock(mem)) : nullptr) {
        std::memcpy(p, piece.c_str(), piece.size() + 1);
        GlobalUnlock(mem);
        SetClipboardData(CF_TEXT, mem);
    } else if (mem) {
        GlobalFree(mem);
    }
    CloseClipboard();
}

std::string ClipboardText(HWND hwnd) {
    std::string out;
    if (!OpenClipboard(hwnd)) return out;
    HANDLE h = GetClipboardData(CF_TEXT);
    HGLOBAL mem = static_cast<HGLOBAL>(h);
    if (const char* p = mem ? static_cast<const char*>(GlobalLock(mem)) : nullptr) {
        std::size_t size = GlobalSize(mem);
        out.assign(p, strnlen(p, size));
        GlobalUnlock(mem);
    }
    CloseClipboard();
    return out;
}

void Paste(HWND hwnd, EditState* s) {
    ReplaceSelection(hwnd, s, ClipboardText(hwnd), Replacement{true, true, true});
}

void Cut(HWND hwnd, EditState* s) {
    if (Style(hwnd) & (ES_READONLY | ES_PASSWORD)) return;
    CopySelection(hwnd, *s);
    if (SelMin(*s) != SelMax(*s)) ReplaceSelection(hwnd, s, std::string(), Replacement{});
}

// Puts back what the last edit removed, selected; a read-only box keeps its
// text. The undo is recorded in turn, so undoing twice redoes.
void Undo(HWND hwnd, EditState* s) {
    if (Style(hwnd) & ES_READONLY) return;
    const std::string text = s->undoText;
    const int pos = s->undoPos;
    const int count = s->undoInsertCount;
    const int len = static_cast<int>(s->text.size());
    s->anchor = std::clamp(pos, 0, len);
    s->caret = std::clamp(pos + count, 0, len);
    EmptyUndo(*s);
    ReplaceSelection(hwnd, s, text, Replacement{false, true, false, true});
    if (EditState* again = Find(hwnd)) {
        SetSelection(hwnd, *again, again->undoPos, again->undoPos + again->undoInsertCount);
    }
}

// The box's own menu: Undo, Cut, Copy, Paste, Delete and Select All, each
// offered only where it can act. (x, y) is on the screen; -1, -1 (from the
// keyboard) puts it at the box's centre.
void ShowContextMenu(HWND hwnd, int x, int y) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    EditState* s = Find(hwnd);
    if (!s) return;
    const DWORD style = Style(hwnd);
    const bool readOnly = (style & ES_READONLY) != 0;
    const bool password = (style & ES_PASSWORD) != 0;
    const bool selected = SelMin(*s) != SelMax(*s);
    const int len = static_cast<int>(s->text.size());
    auto item = [](bool enabled) { return MF_STRING | (enabled ? 0u : MF_GRAYED); };
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    AppendMenuA(menu, item(CanUndo(*s) && !readOnly), EM_UNDO, "&Undo");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, item(selected && !password && !readOnly), WM_CUT, "Cu&t");
    AppendMenuA(menu, item(selected && !password), WM_COPY, "&Copy");
    AppendMenuA(menu, item(IsClipboardFormatAvailable(CF_TEXT) && !readOnly), WM_PASTE, "&Paste");
    AppendMenuA(menu, item(selected && !readOnly), WM_CLEAR, "&Delete");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, item(SelMin(*s) != 0 || SelMax(*s) != len), EM_SETSEL, "Select &All");
    if (x == -1 && y == -1) {
        RECT rc{};
        GetClientRect(hwnd, &rc);
        POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ClientToScreen(hwnd, &centre);
        x = centre.x;
        y = centre.y;
    }
    const UINT command = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y,
                       0, hwnd, nullptr));
    DestroyMenu(menu);
    if (!IsWindow(hwnd) || command == 0) return;
    if (command == EM_SETSEL) {
        SendMessageA(hwnd, EM_SETSEL, 0, -1);
    } else {
        SendMessageA(hwnd, command == EM_UNDO ? WM_UNDO : command, 0, 0);
    }
}

void OnKeyDown(HWND hwnd, EditState* s, int vk) {
    bool shift = ShiftDown();
    bool control = ControlDown();
    int len = static_cast<int>(s->text.size());
    int target = -1;
    switch (vk) {
        case VK_LEFT:
            if (control) {
                target = WordLeft(s->text, s->caret);
            } else if (!shift && s->anchor != s->caret) {
                target = SelMin(*s);
            } else {
                target = s->caret - 1;
            }
            break;
        case VK_RIGHT:
            if (control) {
                target = WordRight(s->text, s->caret);
            } else if (!shift && s->anchor != s->caret) {
                target = SelMax(*s);
            } else {
                target = s->caret + 1;
            }
            break;
        case VK_HOME:
            target = 0;
            break;
        case VK_END:
            target = len;
            break;
        case VK_DELETE:
            if (shift) {
                Cut(hwnd, s);
            } else if (!(Style(hwnd) & ES_READONLY)) {
                if (s->anchor == s->caret) {
                    if (s->caret >= len) return;
                    s->anchor = s->caret + 1;
                }
                ReplaceSelection(hwnd, s, std::string(), Replacement{});
            }
            return;
        case 0x2D:  // VK_INSERT: Ctrl copies, Shift pastes
            if (control) CopySelection(hwnd, *s);
            if (shift) Paste(hwnd, s);
            return;
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_TAB:
            // Inside a dialog these keys belong to the dialog.
            DialogHandleKey(hwnd, static_cast<UINT>(vk));
            return;
        default:
            return;
    }
    target = std::clamp(target, 0, len);
    SetSelection(hwnd, *s, shift ? s->anchor : target, target);
}

void OnChar(HWND hwnd, EditState* s, unsigned ch) {
    switch (ch) {
        case 1:  // Ctrl+A
            SetSelection(hwnd, *s, 0, static_cast<int>(s->text.size()));
            return;
        case 3:  // Ctrl+C
            CopySelection(hwnd, *s);
            return;
        case 22:  // Ctrl+V
            Paste(hwnd, s);
            return;
        case 24:  // Ctrl+X
            Cut(hwnd, s);
            return;
        case 26:  // Ctrl+Z
            Undo(hwnd, s);
            return;
        case 8:  // Backspace
            if (Style(hwnd) & ES_READONLY) return;
            if (s->anchor == s->caret) {
                if (s->caret == 0) return;
                s->anchor = s->caret - 1;
            }
            ReplaceSelection(hwnd, s, std::string(), Replacement{});
            return;
        default:
            break;
    }
    if (ch < 32 || ch == 127 || ch > 255) return;  // other control characters type nothing
    ReplaceSelection(hwnd, s, std::string(1, static_cast<char>(ch)), Replacement{});
}

HBRUSH BackgroundBrush(HWND hwnd, HDC dc) {
    DWORD style = Style(hwnd);
    bool grey = (style & (WS_DISABLED | ES_READONLY)) != 0;
    SetTextColor(dc, GetSysColor((style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(grey ? COLOR_BTNFACE : COLOR_WINDOW));
    HBRUSH brush = GetSysColorBrush(grey ? COLOR_BTNFACE : COLOR_WINDOW);
    if (HWND parent = GetParent(hwnd)) {
        // The parent may choose the colours (WM_CTLCOLOR...); 0 keeps ours.
        LRESULT r = SendMessageA(parent, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                 reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd));
        HBRUSH given = reinterpret_cast<HBRUSH>(r);
        if (given && GetObjectType(given) == OBJ_BRUSH) brush = given;
    }
    return brush;
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    HBRUSH brush = BackgroundBrush(hwnd, dc);
    EditState* s = Find(hwnd);  // the parent's answer may have destroyed us
    if (!s) {
        EndPaint(hwnd, &ps);
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
    if (s->border) {
        FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&client, -1, -1);
    }
    Layout(hwnd, *s);
    DWORD style = Style(hwnd);
    RECT fr = FormatRect(hwnd, *s);
    int x0 = TextOriginX(hwnd, *s, fr) - s->scrollX;
    int top = fr.top;
    HGDIOBJ oldFont = SelectObject(dc, FontOf(*s));
    COLORREF textColour = GetTextColor(dc);
    int len = static_cast<int>(s->text.size());
    // Only the characters in view are drawn.
    int first = 0;
    while (first < len && x0 + s->pos[static_cast<std::size_t>(first) + 1] <= fr.left) ++first;
    int last = first;
    while (last < len && x0 + s->pos[static_cast<std::size_t>(last)] < fr.right) ++last;
    std::string shown =
        s->text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
    if (style & ES_PASSWORD) std::fill(shown.begin(), shown.end(), kPasswordChar);
    std::vector<INT> dx(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        dx[i] = s->pos[first + i + 1] - s->pos[first + i];
    }
    bool showSel = s->focused || (style & ES_NOHIDESEL);
    int a = showSel ? std::clamp(SelMin(*s), first, last) : last;
    int b = showSel ? std::clamp(SelMax(*s), first, last) : last;
    RECT clip{fr.left, top, fr.right, std::min<LONG>(client.bottom, top + s->lineHeight)};
    auto segment = [&](int from, int to, bool highlighted) {
        if (from >= to) return;
        int x = x0 + s->pos[static_cast<std::size_t>(from)];
        const char* str = shown.c_str() + (from - first);
        const INT* widths = dx.data() + (from - first);
        if (highlighted) {
            RECT box{std::max<LONG>(fr.left, x), clip.top,
                     std::min<LONG>(fr.right, x0 + s->pos[static_cast<std::size_t>(to)]),
                     clip.bottom};
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            ExtTextOutA(dc, x, top, ETO_OPAQUE | ETO_CLIPPED, &box, str,
                        static_cast<UINT>(to - from), widths);
        } else {
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, textColour);
            ExtTextOutA(dc, x, top, ETO_CLIPPED, &clip, str, static_cast<UINT>(to - from), widths);
        }
    };
    segment(first, a, false);
    segment(a, b, true);
    segment(b, last, false);
    if (s->focused && s->anchor == s->caret) {
        int cx = std::clamp<int>(x0 + s->pos[static_cast<std::size_t>(s->caret)], fr.left,
                                 std::max<int>(fr.left, fr.right - 1));
        RECT caret{cx, clip.top, cx + 1, clip.bottom};
        HBRUSH caretBrush = CreateSolidBrush(textColour);
        FillRect(dc, &caret, caretBrush);
        DeleteObject(caretBrush);
    }
    SelectObject(dc, oldFont);
    // The fill covered the client area with opaque pixels (unless the parent
    // chose a hollow brush): the picture depends on nothing beneath.
    LOGBRUSH lb{};
    if (GetObjectA(brush, sizeof lb, &lb) == static_cast<int>(sizeof lb) && lb.lbStyle != BS_NULL)
        NotePaintCovered(dc);
    EndPaint(hwnd, &ps);
}

LRESULT GetSel(const EditState& s, WPARAM wParam, LPARAM lParam) {
    int a = SelMin(s), b = SelMax(s);
    if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
    if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
    if (a > 0xFFFF || b > 0xFFFF) return -1;
    return static_cast<LRESULT>(MAKELPARAM(a, b)) & 0xFFFFFFFF;
}

}  // namespace

LRESULT EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        Edits().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    EditState* s = FindOrCreate(hwnd);
    switch (msg) {
        case WM_NCCREATE: {
            // A plain border belongs to the control: it is drawn inside the
            // client area, which stays the size of the window. With a client
            // edge the border stays in the frame.
            DWORD style = Style(hwnd);
            if ((style & WS_BORDER) && !(GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) {
                s->border = true;
                SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style & ~WS_BORDER));
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
        case WM_CREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            if (cs && cs->lpszName) {
                // The window's text is taken whole, as WM_SETTEXT takes it.
                s->text = cs->lpszName;
                s->layoutValid = false;
            }
            return 0;
        }
        case WM_SETTEXT: {
            const char* t = reinterpret_cast<const char*>(lParam);
            s->anchor = 0;
            s->caret = static_cast<int>(s->text.size());
            ReplaceSelection(hwnd, s, t ? std::string(t) : std::string(),
                             Replacement{false, false, false, false});
            if (EditState* again = Find(hwnd)) EmptyUndo(*again);
            if (EditState* again = Find(hwnd)) {
                again->anchor = again->caret = 0;
                again->scrollX = 0;
                Redraw(hwnd);
            }
            return TRUE;
        }
        case WM_GETTEXT: {
            char* out = reinterpret_cast<char*>(lParam);
            if (!out || wParam == 0) return 0;
            std::size_t n = std::min<std::size_t>(s->text.size(), wParam - 1);
            std::memcpy(out, s->text.data(), n);
            out[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(s->text.size());
        case WM_SETFONT:
            s->font = reinterpret_cast<HFONT>(wParam);
            s->widthsValid = false;
            s->layoutValid = false;
            UseFontMargins(hwnd, *s, true, true);
            EnsureCaretVisible(hwnd, *s);
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s->font);
        case EM_GETSEL:
            return GetSel(*s, wParam, lParam);
        case EM_SETSEL: {
            int len = static_cast<int>(s->text.size());
            auto clampEnd = [len](WPARAM v) {
                // Negative values and values past the end mean the end.
                auto i = static_cast<std::intptr_t>(static_cast<std::int32_t>(v));
                return (i < 0 || i > len) ? len : static_cast<int>(i);
            };
            if (static_cast<std::int32_t>(wParam) == -1) {
                SetSelection(hwnd, *s, s->caret, s->caret);  // deselect, caret stays
            } else {
                SetSelection(hwnd, *s, clampEnd(wParam), clampEnd(static_cast<WPARAM>(lParam)));
            }
            return 0;
        }
        case EM_REPLACESEL: {
            const char* t = reinterpret_cast<const char*>(lParam);
            // The program's replacement: also in a read-only box, within the
            // limit; undoable when wParam says so.
            ReplaceSelection(hwnd, s, t ? std::string(t) : std::string(),
                             Replacement{false, true, false, wParam != 0});
            return 0;
        }
        case EM_LIMITTEXT: {
            auto n = static_cast<std::intptr_t>(wParam);
            s->limit = (n <= 0 || n > kEditMaxLimit) ? kEditMaxLimit : static_cast<int>(n);
            return 0;
        }
        case EM_GETLIMITTEXT:
            return s->limit;
        case EM_CANUNDO:
            return CanUndo(*s) ? TRUE : FALSE;
        case EM_UNDO:
        case WM_UNDO:
            Undo(hwnd, s);
            return TRUE;
        case EM_EMPTYUNDOBUFFER:
            EmptyUndo(*s);
            return 0;
        case EM_SETMARGINS: {
            const WORD left = LOWORD(static_cast<std::uintptr_t>(lParam));
            const WORD right = HIWORD(static_cast<std::uintptr_t>(lParam));
            const bool useLeft = (wParam & EC_LEFTMARGIN) && left == EC_USEFONTINFO;
            const bool useRight = (wParam & EC_RIGHTMARGIN) && right == EC_USEFONTINFO;
            if (useLeft || useRight) UseFontMargins(hwnd, *s, useLeft, useRight);
            if ((wParam & EC_LEFTMARGIN) && !useLeft) s->leftMargin = left;
            if ((wParam & EC_RIGHTMARGIN) && !useRight) s->rightMargin = right;
            EnsureCaretVisible(hwnd, *s);
            Redraw(hwnd);
            return 0;
        }
        case EM_SETREADONLY: {
            DWORD style = Style(hwnd);
            style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
            Redraw(hwnd);
            return TRUE;
        }
        case EM_GETMARGINS:
            return static_cast<LRESULT>(MAKELPARAM(s->leftMargin, s->rightMargin)) & 0xFFFFFFFF;
        case EM_GETRECT: {
            auto* out = reinterpret_cast<RECT*>(lParam);
            if (!out) return 0;
            Layout(hwnd, *s);
            *out = FormatRect(hwnd, *s);
            return 0;
        }
        case WM_CONTEXTMENU:
            ShowContextMenu(hwnd, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            return 0;
        case EM_SCROLLCARET:
            EnsureCaretVisible(hwnd, *s);
            Redraw(hwnd);
            return TRUE;
        case WM_CUT:
            Cut(hwnd, s);
            return 0;
        case WM_COPY:
            CopySelection(hwnd, *s);
            return 0;
        case WM_PASTE:
            Paste(hwnd, s);
            return 0;
        case WM_CLEAR:
            if (!(Style(hwnd) & ES_READONLY))
                ReplaceSelection(hwnd, s, std::string(), Replacement{});
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_KEYDOWN:
            OnKeyDown(hwnd, s, static_cast<int>(wParam));
            return 0;
        case WM_CHAR:
            OnChar(hwnd, s, static_cast<unsigned>(wParam));
            return 1;
        case WM_SETFOCUS:
            s->focused = true;
            EnsureCaretVisible(hwnd, *s);
            Redraw(hwnd);
            Notify(hwnd, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            s->focused = false;
            s->tracking = false;
            Redraw(hwnd);
            Notify(hwnd, EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN: {
            if (GetFocus() != hwnd) {
                SetFocus(hwnd);
                s = Find(hwnd);
                if (!s) return 0;
            }
            int i = CharFromX(hwnd, *s, GET_X_LPARAM(lParam));
            SetSelection(hwnd, *s, (wParam & MK_SHIFT) ? s->anchor : i, i);
            s->tracking = true;
            SetCapture(hwnd);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (s->tracking && GetCapture() == hwnd) {
                int i = CharFromX(hwnd, *s, GET_X_LPARAM(lParam));
                SetSelection(hwnd, *s, s->anchor, i);
            }
            return 0;
        case WM_LBUTTONUP:
            if (s->tracking) {
                s->tracking = false;
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            return 0;
        case WM_CAPTURECHANGED:
            s->tracking = false;
            return 0;
        case WM_LBUTTONDBLCLK: {
            int i = CharFromX(hwnd, *s, GET_X_LPARAM(lParam));
            SetSelection(hwnd, *s, WordLeft(s->text, std::min<int>(i + 1, s->text.size())),
                         WordRight(s->text, i));
            return 0;
        }
        case WM_SIZE:
            EnsureCaretVisible(hwnd, *s);
            Redraw(hwnd);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_ENABLE:
            Redraw(hwnd);
            return 0;
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            HBRUSH brush = BackgroundBrush(hwnd, dc);
            RECT rc{};
            GetClientRect(hwnd, &rc);
            FillRect(dc, &rc, brush);
            if (EditState* again = Find(hwnd); again && again->border)
                FrameRect(dc, &rc, GetSysColorBrush(COLOR_WINDOWFRAME));
            return 1;
        }
        case WM_PAINT:
            Paint(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void RegisterEditClass() {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, kEditClass, &existing)) return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditWndProc;
    wc.lpszClassName = kEditClass;
    RegisterClassA(&wc);
}

bool GetEditViewState(HWND hwnd, EditViewState* out) {
    EditState* s = IsWindow(hwnd) ? Find(hwnd) : nullptr;
    if (!s || !out) return false;
    Layout(hwnd, *s);
    RECT fr = FormatRect(hwnd, *s);
    out->text = s->text;
    out->selStart = SelMin(*s);
    out->selEnd = SelMax(*s);
    out->caret = s->caret;
    out->scrollX = s->scrollX;
    out->caretX =
        TextOriginX(hwnd, *s, fr) - s->scrollX + s->pos[static_cast<std::size_t>(s->caret)];
    out->focused = s->focused;
    return true;
}

}  // namespace win
