// The dialog items: "STATIC" (texts and icons) and "BUTTON" (push buttons).
#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/user/dialog.h"
#include "platform/user/edit.h"

namespace win {
namespace {

constexpr int kColorWindowFrame = 6;
constexpr std::size_t kMaxItemText = 4096;

struct ItemState {
    HFONT font = nullptr;
    HICON icon = nullptr;
    bool pressed = false;   // drawn pushed
    bool tracking = false;  // the mouse button is held on it
    bool spaceDown = false;
    bool focused = false;
};

std::unordered_map<HWND, ItemState>& Items() {
    static auto* items = new std::unordered_map<HWND, ItemState>();
    return *items;
}

ItemState* Find(HWND hwnd) {
    auto it = Items().find(hwnd);
    return it == Items().end() ? nullptr : &it->second;
}

ItemState& StateOf(HWND hwnd) {
    if (ItemState* s = Find(hwnd)) return *s;
    for (auto it = Items().begin(); it != Items().end();) {
        it = IsWindow(it->first) ? std::next(it) : Items().erase(it);
    }
    return Items()[hwnd];
}

DWORD Style(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

std::string TextOf(HWND hwnd) {
    int n = std::clamp(GetWindowTextLengthA(hwnd), 0, static_cast<int>(kMaxItemText));
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    int got = GetWindowTextA(hwnd, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(std::clamp(got, 0, n)));
    return text;
}

HFONT FontOf(const ItemState& s) {
    return s.font ? s.font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void Fill(HDC dc, int l, int t, int r, int b, int colour) {
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, GetSysColorBrush(colour));
}

// Background colours from the parent (WM_CTLCOLORSTATIC), the face colour
// by default.
HBRUSH StaticBrush(HWND hwnd, HDC dc) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    if (HWND parent = GetParent(hwnd)) {
        auto given = reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(hwnd)));
        if (given && GetObjectType(given) == OBJ_BRUSH) brush = given;
    }
    return brush;
}

void PaintStatic(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    HBRUSH brush = StaticBrush(hwnd, dc);
    ItemState* s = Find(hwnd);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, brush);
    DWORD style = Style(hwnd);
    if ((style & 0x1F) == SS_ICON) {
        if (s && s->icon) DrawIcon(dc, 0, 0, s->icon);
    } else if (s) {
        std::string text = TextOf(hwnd);
        UINT format = DT_WORDBREAK | DT_EXPANDTABS;
        if ((style & 0x1F) == SS_CENTER) format |= DT_CENTER;
        if ((style & 0x1F) == SS_RIGHT) format |= DT_RIGHT;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
        HGDIOBJ old = SelectObject(dc, FontOf(*s));
        SetBkMode(dc, TRANSPARENT);
        if (style & WS_DISABLED) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

bool IsDefault(HWND hwnd) {
    if (HWND dialog = FindDialogOf(hwnd)) return GetDefaultButtonId(dialog) == GetDlgCtrlID(hwnd);
    return (Style(hwnd) & 0x0F) == BS_DEFPUSHBUTTON;
}

// The focus rectangle: every other pixel.
void DottedFrame(HDC dc, RECT rc, COLORREF c) {
    for (int x = rc.left; x < rc.right; x += 2) {
        SetPixelV(dc, x, rc.top, c);
        SetPixelV(dc, x, rc.bottom - 1, c);
    }
    for (int y = rc.top; y < rc.bottom; y += 2) {
        SetPixelV(dc, rc.left, y, c);
        SetPixelV(dc, rc.right - 1, y, c);
    }
}

void PaintButton(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    ItemState* s = Find(hwnd);
    RECT rc{};
    GetClientRect(hwnd, &rc);
    bool pressed = s && s->pressed;
    if (IsDefault(hwnd)) {
        // The default button's thick frame: a black line around the face.
        FrameRect(dc, &rc, GetSysColorBrush(kColorWindowFrame));
        InflateRect(&rc, -1, -1);
    }
    int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    Fill(dc, l, t, r, b, COLOR_BTNFACE);
    if (pressed) {
        FrameRect(dc, &rc, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        Fill(dc, l, t, r - 1, t + 1, COLOR_BTNHIGHLIGHT);
        Fill(dc, l, t, l + 1, b - 1, COLOR_BTNHIGHLIGHT);
        Fill(dc, l, b - 1, r, b, COLOR_3DDKSHADOW);
        Fill(dc, r - 1, t, r, b, COLOR_3DDKSHADOW);
        Fill(dc, l + 1, t + 1, r - 2, t + 2, COLOR_3DLIGHT);
        Fill(dc, l + 1, t + 1, l + 2, b - 2, COLOR_3DLIGHT);
        Fill(dc, l + 1, b - 2, r - 1, b - 1, COLOR_BTNSHADOW);
        Fill(dc, r - 2, t + 1, r - 1, b - 1, COLOR_BTNSHADOW);
    }
    if (s) {
        std::string text = TextOf(hwnd);
        RECT tr = rc;
        if (pressed) OffsetRect(&tr, 1, 1);
        HGDIOBJ old = SelectObject(dc, FontOf(*s));
        SetBkMode(dc, TRANSPARENT);
        UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (Style(hwnd) & WS_DISABLED) {
            RECT shifted = tr;
            OffsetRect(&shifted, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        }
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &tr, format);
        SelectObject(dc, old);
        if (s->focused) {
            RECT fr = rc;
            InflateRect(&fr, -3, -3);
            if (!IsRectEmpty(&fr)) DottedFrame(dc, fr, GetSysColor(COLOR_BTNTEXT));
        }
    }
    EndPaint(hwnd, &ps);
}

void Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The button was clicked: its parent hears of it. The parent may destroy it.
void Clicked(HWND hwnd) {
    if (HWND parent = GetParent(hwnd)) {
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

void SetPressed(HWND hwnd, bool pressed) {
    ItemState& s = StateOf(hwnd);
    if (s.pressed == pressed) return;
    s.pressed = pressed;
    Redraw(hwnd);
}

void RedrawSiblingButtons(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (c != hwnd && Find(c)) Redraw(c);
    }
}

}  // namespace

LRESULT StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        Items().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ItemState& s = StateOf(hwnd);
    switch (msg) {
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s.font);
        case STM_SETICON: {
            HICON previous = s.icon;
            s.icon = reinterpret_cast<HICON>(wParam);
            // An icon control takes the icon's size.
            if (s.icon) {
                SetWindowPos(hwnd, nullptr, 0, 0, GetSystemMetrics(SM_CXICON),
                             GetSystemMetrics(SM_CYICON),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
            Redraw(hwnd);
            return reinterpret_cast<LRESULT>(previous);
        }
        case STM_GETICON:
            return reinterpret_cast<LRESULT>(s.icon);
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            Redraw(hwnd);
            return r;
        }
        case WM_ENABLE:
            Redraw(hwnd);
            return 0;
        case WM_NCHITTEST:
            return HTTRANSPARENT;  // clicks go to the dialog
        case WM_GETDLGCODE:
            return DLGC_STATIC;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintStatic(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        Items().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ItemState& s = StateOf(hwnd);
    switch (msg) {
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s.font);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (GetFocus() != hwnd) SetFocus(hwnd);
            if (!Find(hwnd)) return 0;
            Find(hwnd)->tracking = true;
            SetCapture(hwnd);
            SetPressed(hwnd, true);
            return 0;
        case WM_MOUSEMOVE:
            if (s.tracking) {
                RECT rc{};
                GetClientRect(hwnd, &rc);
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                SetPressed(hwnd, PtInRect(&rc, p) != 0);
            }
            return 0;
        case WM_LBUTTONUP: {
            if (!s.tracking) return 0;
            s.tracking = false;
            bool wasPressed = s.pressed;
            SetPressed(hwnd, false);
            if (GetCapture() == hwnd) ReleaseCapture();
            if (wasPressed) Clicked(hwnd);
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (s.tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
                s.tracking = false;
                SetPressed(hwnd, false);
            }
            return 0;
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                s.spaceDown = true;
                SetPressed(hwnd, true);
                return 0;
            }
            if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) {
                DialogHandleKey(hwnd, static_cast<UINT>(wParam));
            }
            return 0;
        case WM_KEYUP:
            if (wParam == VK_SPACE && s.spaceDown) {
                s.spaceDown = false;
                SetPressed(hwnd, false);
                Clicked(hwnd);
            }
            return 0;
        case BM_CLICK:
            Clicked(hwnd);
            return 0;
        case BM_GETSTATE:
            return (s.pressed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0);
        case BM_SETSTATE:
            SetPressed(hwnd, wParam != 0);
            return 0;
        case BM_SETSTYLE: {
            DWORD style = (Style(hwnd) & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
            SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
            if (LOWORD(static_cast<std::uintptr_t>(lParam))) Redraw(hwnd);
            return 0;
        }
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            s.focused = msg == WM_SETFOCUS;
            if (msg == WM_KILLFOCUS) {
                s.spaceDown = false;
                s.pressed = false;
            }
            Redraw(hwnd);
            // The default frame follows the focus between push buttons.
            RedrawSiblingButtons(hwnd);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
        case WM_SETTEXT: {
            LRESULT r = DefWindowProcA(hwnd, msg, wParam, lParam);
            Redraw(hwnd);
            return r;
        }
        case WM_ENABLE:
            Redraw(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintButton(hwnd);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace win
