// Popup menus and their modal tracking.
#include "platform/user/menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <string>

#include "platform/user/modal.h"

namespace win {
namespace {

// Classic metrics: a raised 3-D frame, items in a column of text with room
// for a check mark on the left and a gap on the right.
constexpr int kFrame = 3;
constexpr int kCheckColumn = 18;
constexpr int kRightGap = 18;
constexpr int kAcceleratorGap = 12;
constexpr int kItemPad = 4;
constexpr int kMinItemHeight = 17;
constexpr int kSeparatorHeight = 9;

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::string text;
};

struct Menu {
    std::vector<MenuItem> items;
};

struct Registry {
    std::map<std::uintptr_t, Menu> menus;
    std::uintptr_t next = 1;
};

Registry& Menus() {
    static auto* r = new Registry();
    return *r;
}

// Handles are never reused: a destroyed menu's handle stays unknown.
constexpr std::uintptr_t kHandleBase = 0x4D000000;

Menu* Find(HMENU h) {
    auto key = reinterpret_cast<std::uintptr_t>(h);
    if (key < kHandleBase) return nullptr;
    auto it = Menus().menus.find(key - kHandleBase);
    return it == Menus().menus.end() ? nullptr : &it->second;
}

HFONT MenuFont() {
    static HFONT font = CreateFontA(-MulDiv(8, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                    DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    return font;
}

bool Selectable(const MenuItem& item) {
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// The text left of a tab and the accelerator text right of it.
std::pair<std::string, std::string> SplitText(const std::string& text) {
    std::size_t tab = text.find('\t');
    if (tab == std::string::npos) return {text, std::string()};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

int TextWidth(HDC dc, const std::string& text) {
    if (text.empty()) return 0;
    RECT rc{0, 0, 0, 0};
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, DT_SINGLELINE | DT_CALCRECT);
    return rc.right - rc.left;
}

// Item rectangles relative to the menu window, and the window's size.
SIZE LayoutItems(const Menu& menu, std::vector<RECT>* rects) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = dc ? SelectObject(dc, MenuFont()) : nullptr;
    TEXTMETRICA tm{};
    int textHeight = (dc && GetTextMetricsA(dc, &tm)) ? tm.tmHeight : 13;
    int itemHeight = std::max(kMinItemHeight, textHeight + kItemPad);
    int width = 0;
    for (const MenuItem& item : menu.items) {
        if (item.flags & MF_SEPARATOR) continue;
        auto [label, accel] = SplitText(item.text);
        int w = dc ? TextWidth(dc, label) : 0;
        if (!accel.empty() && dc) w += kAcceleratorGap + TextWidth(dc, accel);
        width = std::max(width, w);
    }
    if (dc) {
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    // No wider than the screen; longer texts are clipped.
    int widest = GetSystemMetrics(SM_CXSCREEN) - 2 * kFrame - kCheckColumn - kRightGap;
    width = std::min(width, std::max(0, widest));
    width += kCheckColumn + kRightGap;
    int y = kFrame;
    rects->clear();
    for (const MenuItem& item : menu.items) {
        int h = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : itemHeight;
        rects->push_back(RECT{kFrame, y, kFrame + width, y + h});
        y += h;
    }
    return SIZE{width + 2 * kFrame, y + kFrame};
}

POINT PlaceMenu(POINT pt, SIZE size, UINT flags) {
    int x = pt.x, y = pt.y;
    if (flags & TPM_RIGHTALIGN) {
        x -= size.cx;
    } else if (flags & TPM_CENTERALIGN) {
        x -= size.cx / 2;
    }
    if (flags & TPM_BOTTOMALIGN) {
        y -= size.cy;
    } else if (flags & TPM_VCENTERALIGN) {
        y -= size.cy / 2;
    }
    // A menu that would leave the screen opens the other way, then is kept on it.
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (x + size.cx > sw && x - size.cx >= 0) x -= size.cx;
    if (y + size.cy > sh && y - size.cy >= 0) y -= size.cy;
    x = std::clamp(x, 0, std::max(0, sw - static_cast<int>(size.cx)));
    y = std::clamp(y, 0, std::max(0, sh - static_cast<int>(size.cy)));
    return POINT{x, y};
}

// The menu being tracked (one at a time, as on the system).
struct Tracking {
    HWND window = nullptr;
    HWND owner = nullptr;
    Menu menu;  // a copy: the menu may be destroyed while it is shown
    std::vector<RECT> rects;
    int focus = -1;
    bool done = false;
    UINT_PTR chosen = 0;
    bool pressedInside = false;
    UINT flags = 0;
};
Tracking* g_tracking = nullptr;

int ItemAt(const Tracking& t, POINT screen) {
    RECT wr{};
    GetWindowRect(t.window, &wr);
    POINT p{screen.x - wr.left, screen.y - wr.top};
    for (std::size_t i = 0; i < t.rects.size(); ++i) {
        if (PtInRect(&t.rects[i], p)) return static_cast<int>(i);
    }
    return -1;
}

bool InsideMenu(const Tracking& t, POINT screen) {
    RECT wr{};
    GetWindowRect(t.window, &wr);
    return PtInRect(&wr, screen) != 0;
}

void SetFocusItem(Tracking& t, int index) {
    if (index >= 0 && (t.menu.items[static_cast<std::size_t>(index)].flags & MF_SEPARATOR)) {
        index = -1;
    }
    if (index == t.focus) return;
    t.focus = index;
    RedrawWindow(t.window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void Choose(Tracking& t, int index) {
    if (index < 0) return;
    const MenuItem& item = t.menu.items[static_cast<std::size_t>(index)];
    if (!Selectable(item)) return;  // a greyed item or a separator keeps the menu open
    t.chosen = item.id;
    t.done = true;
}

void Dismiss(Tracking& t) {
    t.chosen = 0;
    t.done = true;
}

void MoveFocus(Tracking& t, int step) {
    int n = static_cast<int>(t.menu.items.size());
    int i = t.focus;
    for (int k = 0; k < n; ++k) {
        i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
        if (!(t.menu.items[static_cast<std::size_t>(i)].flags & MF_SEPARATOR)) {
            SetFocusItem(t, i);
            return;
        }
    }
}

char Mnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] == '&') {
                ++i;
                continue;
            }
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        }
    }
    return 0;
}

POINT ScreenPointOf(const MSG& msg) {
    if (msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCRBUTTONUP) {
        return POINT{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    }
    POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    ClientToScreen(msg.hwnd, &p);
    return p;
}

// Everything the user does while the menu is up goes to the menu.
bool FilterMessage(Tracking& t, MSG& msg) {
    switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: {
            POINT p = ScreenPointOf(msg);
            int i = ItemAt(t, p);
            if (i >= 0 || InsideMenu(t, p)) SetFocusItem(t, i);
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_NCLBUTTONDBLCLK: {
            POINT p = ScreenPointOf(msg);
            if (!InsideMenu(t, p)) {
                Dismiss(t);  // the click outside only closes the menu
            } else {
                t.pressedInside = true;
                SetFocusItem(t, ItemAt(t, p));
            }
            return true;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP: {
            bool right = msg.message == WM_RBUTTONUP || msg.message == WM_NCRBUTTONUP;
            if (right && !(t.flags & TPM_RIGHTBUTTON) && !t.pressedInside) return true;
            POINT p = ScreenPointOf(msg);
            int i = ItemAt(t, p);
            if (i >= 0) Choose(t, i);
            return true;
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            switch (static_cast<int>(msg.wParam)) {
                case VK_UP:
                    MoveFocus(t, -1);
                    break;
                case VK_DOWN:
                    MoveFocus(t, +1);
                    break;
                case VK_HOME:
                    t.focus = -1;
                    MoveFocus(t, +1);
                    break;
                case VK_END:
                    t.focus = -1;
                    MoveFocus(t, -1);
                    break;
                case VK_RETURN:
                    if (t.focus >= 0) Choose(t, t.focus);
                    break;
                case VK_ESCAPE:
                case 0x12:  // VK_MENU
                    Dismiss(t);
                    break;
                default:
                    break;
            }
            return true;
        case WM_CHAR: {
            auto c = static_cast<char>(std::tolower(static_cast<int>(msg.wParam & 0xFF)));
            for (std::size_t i = 0; i < t.menu.items.size() && c > ' '; ++i) {
                if (Mnemonic(t.menu.items[i].text) == c) {
                    SetFocusItem(t, static_cast<int>(i));
                    Choose(t, static_cast<int>(i));
                    break;
                }
            }
            return true;
        }
        case WM_KEYUP:
        case WM_SYSKEYUP:
            return true;
        default:
            return false;
    }
}

void DrawEmbossedText(HDC dc, const std::string& text, RECT rc, UINT format) {
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT shifted = rc;
    OffsetRect(&shifted, 1, 1);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rc, format);
}

void FillSolid(HDC dc, int l, int t, int r, int b, int colour) {
    RECT rc{l, t, r, b};
    FillRect(dc, &rc, GetSysColorBrush(colour));
}

void PaintMenu(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT rc{};
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_MENU));
    // Raised frame: light and highlight on the top and left, dark shadow and
    // shadow on the bottom and right.
    int w = rc.right, h = rc.bottom;
    FillSolid(dc, 0, 0, w - 1, 1, COLOR_3DLIGHT);
    FillSolid(dc, 0, 0, 1, h - 1, COLOR_3DLIGHT);
    FillSolid(dc, 0, h - 1, w, h, COLOR_3DDKSHADOW);
    FillSolid(dc, w - 1, 0, w, h, COLOR_3DDKSHADOW);
    FillSolid(dc, 1, 1, w - 2, 2, COLOR_BTNHIGHLIGHT);
    FillSolid(dc, 1, 1, 2, h - 2, COLOR_BTNHIGHLIGHT);
    FillSolid(dc, 1, h - 2, w - 1, h - 1, COLOR_BTNSHADOW);
    FillSolid(dc, w - 2, 1, w - 1, h - 1, COLOR_BTNSHADOW);
    const Tracking* t = g_tracking && g_tracking->window == hwnd ? g_tracking : nullptr;
    if (t) {
        HGDIOBJ old = SelectObject(dc, MenuFont());
        SetBkMode(dc, TRANSPARENT);
        for (std::size_t i = 0; i < t->menu.items.size(); ++i) {
            const MenuItem& item = t->menu.items[i];
            RECT ir = t->rects[i];
            if (item.flags & MF_SEPARATOR) {
                int mid = (ir.top + ir.bottom) / 2 - 1;
                FillSolid(dc, ir.left, mid, ir.right, mid + 1, COLOR_BTNSHADOW);
                FillSolid(dc, ir.left, mid + 1, ir.right, mid + 2, COLOR_BTNHIGHLIGHT);
                continue;
            }
            bool focused = static_cast<int>(i) == t->focus;
            bool grey = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
            if (focused) FillRect(dc, &ir, GetSysColorBrush(COLOR_HIGHLIGHT));
            COLORREF colour = GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
            if (grey && focused) colour = GetSysColor(COLOR_GRAYTEXT);
            if (item.flags & MF_CHECKED) {
                // A check mark: a short and a long stroke.
                HPEN pen = CreatePen(PS_SOLID, 1, colour);
                HGDIOBJ oldPen = SelectObject(dc, pen);
                int cx = ir.left + 5, cy = (ir.top + ir.bottom) / 2;
                for (int k = 0; k < 3; ++k) {
                    MoveToEx(dc, cx, cy - 1 + k, nullptr);
                    LineTo(dc, cx + 2, cy + 1 + k);
                    LineTo(dc, cx + 7, cy - 4 + k);
                }
                SelectObject(dc, oldPen);
                DeleteObject(pen);
            }
            auto [label, accel] = SplitText(item.text);
            RECT tr{ir.left + kCheckColumn, ir.top, ir.right - kRightGap, ir.bottom};
            UINT format = DT_SINGLELINE | DT_VCENTER;
            if (grey && !focused) {
                DrawEmbossedText(dc, label, tr, format | DT_LEFT);
                if (!accel.empty()) DrawEmbossedText(dc, accel, tr, format | DT_RIGHT);
            } else {
                SetTextColor(dc, colour);
                DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &tr, format | DT_LEFT);
                if (!accel.empty()) {
                    DrawTextA(dc, accel.c_str(), static_cast<int>(accel.size()), &tr,
                              format | DT_RIGHT);
                }
            }
        }
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

HMENU CreatePopupMenu() {
    Registry& r = Menus();
    std::uintptr_t key = r.next++;
    r.menus.emplace(key, Menu());
    return reinterpret_cast<HMENU>(kHandleBase + key);
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* m = Find(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Sub-menus, bitmaps and owner-drawn items are not offered.
    if ((flags & (MF_POPUP | MF_BITMAP | MF_OWNERDRAW)) ||
        m->items.size() >= static_cast<std::size_t>(kMaxMenuItems)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    MenuItem item;
    item.flags = flags;
    item.id = (flags & MF_SEPARATOR) ? 0 : id;
    if (!(flags & MF_SEPARATOR) && text) item.text.assign(text, strnlen(text, kMaxMenuItemText));
    m->items.push_back(std::move(item));
    return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
    auto key = reinterpret_cast<std::uintptr_t>(menu);
    if (!Find(menu)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Menus().menus.erase(key - kHandleBase);
    return TRUE;
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = Find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

bool GetPopupMenuLayout(HMENU menu, POINT pt, UINT flags, PopupMenuLayout* out) {
    Menu* m = Find(menu);
    if (!m || !out) return false;
    std::vector<RECT> rects;
    SIZE size = LayoutItems(*m, &rects);
    POINT at = PlaceMenu(pt, size, flags);
    out->window = RECT{at.x, at.y, at.x + size.cx, at.y + size.cy};
    out->items = rects;
    for (RECT& r : out->items) OffsetRect(&r, at.x, at.y);
    return true;
}

HWND GetTrackedMenuWindow() {
    return g_tracking ? g_tracking->window : nullptr;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner,
                    const RECT* /*rc*/) {
    Menu* m = Find(menu);
    if (!m) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (m->items.empty() || g_tracking) return FALSE;  // nothing to show, or one is up
    auto finish = [&](UINT_PTR chosen) -> BOOL {
        if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
        if (chosen) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(static_cast<int>(chosen), 0), 0);
        return chosen != 0;
    };
    if (std::optional<ModalAnswer> answer = TakeModalAnswer(ModalKind::kMenu)) {
        // A queued command is chosen only when the menu offers it enabled.
        for (const MenuItem& item : m->items) {
            if (answer->result != 0 && Selectable(item) &&
                item.id == static_cast<UINT_PTR>(answer->result)) {
                return finish(item.id);
            }
        }
        return finish(0);
    }
    RegisterMenuClass();
    Tracking t;
    t.owner = owner;
    t.menu = *m;
    t.flags = flags;
    SIZE size = LayoutItems(t.menu, &t.rects);
    POINT at = PlaceMenu(POINT{x, y}, size, flags);
    g_tracking = &t;
    t.window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kMenuClass, nullptr, WS_POPUP,
                               at.x, at.y, size.cx, size.cy, nullptr, nullptr, nullptr, nullptr);
    if (!t.window) {
        g_tracking = nullptr;
        return FALSE;
    }
    SetWindowPos(t.window, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    RedrawWindow(t.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HWND previousCapture = SetCapture(t.window);
    (void)previousCapture;
    bool finished =
        RunModalLoop([&] { return t.done || !IsWindow(t.owner) || !IsWindow(t.window); },
                     [&](MSG& msg) { return FilterMessage(t, msg); });
    if (!finished || !t.done) t.chosen = 0;
    if (GetCapture() == t.window) ReleaseCapture();
    g_tracking = nullptr;
    if (IsWindow(t.window)) DestroyWindow(t.window);
    return finish(t.chosen);
}

LRESULT MenuWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            PaintMenu(hwnd);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_CAPTURECHANGED:
        case WM_CANCELMODE:
            // Losing the mouse to someone else closes the menu.
            if (g_tracking && g_tracking->window == hwnd && !g_tracking->done &&
                (msg == WM_CANCELMODE || reinterpret_cast<HWND>(lParam) != hwnd)) {
                Dismiss(*g_tracking);
            }
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void RegisterMenuClass() {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, kMenuClass, &existing)) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = MenuWndProc;
    wc.lpszClassName = kMenuClass;
    RegisterClassA(&wc);
}

}  // namespace win
