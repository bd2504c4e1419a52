// Dialog windows from templates, the dialog keys and CDialog.
#include "platform/user/dialog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "platform/user/edit.h"
#include "platform/user/menu.h"
#include "platform/user/modal.h"
#include "platform/user/scrollbar.h"
#include "platform/user/tooltip.h"

namespace win {
namespace {

constexpr int kClassNameSize = 64;

struct DialogInfo {
    HFONT font = nullptr;  // owned
    SIZE baseUnits{};
    int defId = 0;  // set by DM_SETDEFID
    bool modal = false;
    HWND lastFocus = nullptr;
};

std::unordered_map<HWND, DialogInfo>& Dialogs() {
    static auto* dialogs = new std::unordered_map<HWND, DialogInfo>();
    return *dialogs;
}

DialogInfo* FindInfo(HWND hwnd) {
    auto it = Dialogs().find(hwnd);
    return it == Dialogs().end() ? nullptr : &it->second;
}

std::map<UINT, DialogTemplate>& Templates() {
    static auto* templates = new std::map<UINT, DialogTemplate>();
    return *templates;
}

bool HasClass(HWND hwnd, const char* name) {
    char buffer[kClassNameSize] = {};
    return GetClassNameA(hwnd, buffer, kClassNameSize) > 0 && strcasecmp(buffer, name) == 0;
}

DWORD Style(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

bool IsPushButton(HWND hwnd) {
    return HasClass(hwnd, kButtonClass) && (Style(hwnd) & 0x0F) <= BS_DEFPUSHBUTTON;
}

std::string Bounded(const std::string& text) {
    return text.substr(0, kMaxDialogText);
}

// The dialog's items that take the focus by Tab, in z-order.
std::vector<HWND> TabStops(HWND dialog) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        DWORD style = Style(c);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
            out.push_back(c);
        }
    }
    return out;
}

void FocusItem(HWND item) {
    if (!item) return;
    SetFocus(item);
    // An edit control entered by the keyboard selects its whole text.
    if (HasClass(item, kEditClass)) SendMessageA(item, EM_SETSEL, 0, -1);
}

void RedrawButtons(HWND dialog) {
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (IsPushButton(c)) InvalidateRect(c, nullptr, FALSE);
    }
}

// A dialog without a class-library object ends through its record.
void EndPlainDialog(HWND hwnd, int result) {
    (void)result;
    if (DialogInfo* info = FindInfo(hwnd); info && !info->modal) ShowWindow(hwnd, SW_HIDE);
}

CDialog* DialogObject(HWND hwnd) {
    return dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
}

// IsDialogMessage's part that a modal dialog's loop needs: the dialog keys
// for any window of the dialog, unless that window wants the key itself.
bool FilterDialogMessage(HWND dialog, MSG& msg) {
    if (msg.message != WM_KEYDOWN) return false;
    if (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)) return false;
    auto vk = static_cast<UINT>(msg.wParam);
    if (vk != VK_RETURN && vk != VK_ESCAPE && vk != VK_TAB) return false;
    LRESULT code = msg.hwnd != dialog ? SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, 0) : 0;
    if (code & DLGC_WANTALLKEYS) return false;
    if (vk == VK_TAB && (code & DLGC_WANTTAB)) return false;
    return DialogHandleKey(msg.hwnd, vk);
}

}  // namespace

// ---- Templates and units --------------------------------------------------------

void RegisterDialogTemplate(UINT id, DialogTemplate tmpl) {
    Templates()[id] = std::move(tmpl);
}

const DialogTemplate* FindDialogTemplate(UINT id) {
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : &it->second;
}

SIZE GetDialogBaseUnits(HFONT font) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE units{8, 16};  // the system font's, when nothing can be measured
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return units;
    HGDIOBJ f = (font && GetObjectType(font) == OBJ_FONT) ? static_cast<HGDIOBJ>(font)
                                                          : GetStockObject(SYSTEM_FONT);
    HGDIOBJ old = SelectObject(dc, f);
    SIZE size{};
    TEXTMETRICA tm{};
    if (GetTextExtentPoint32A(dc, kAlphabet, 52, &size) && GetTextMetricsA(dc, &tm) &&
        tm.tmHeight > 0) {
        units.cx = (size.cx / 26 + 1) / 2;
        units.cy = tm.tmHeight;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return units;
}

HFONT CreateDialogFont(const DialogTemplate& tmpl) {
    bool named = !tmpl.face.empty() && tmpl.pointSize > 0;
    // Sizes beyond any screen are outside the domain: keep them sane.
    int points = named ? std::min(tmpl.pointSize, 1000) : kDefaultDialogPointSize;
    std::string face = named ? tmpl.face.substr(0, LF_FACESIZE - 1) : kDefaultDialogFace;
    return CreateFontA(-MulDiv(points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       face.c_str());
}

RECT DialogUnitsToPixels(const RECT& dlu, SIZE base) {
    return RECT{MulDiv(dlu.left, base.cx, 4), MulDiv(dlu.top, base.cy, 8),
                MulDiv(dlu.right, base.cx, 4), MulDiv(dlu.bottom, base.cy, 8)};
}

BOOL MapDialogRect(HWND dialog, LPRECT rc) {
    DialogInfo* info = FindInfo(dialog);
    if (!info || !rc) return FALSE;
    *rc = DialogUnitsToPixels(*rc, info->baseUnits);
    return TRUE;
}

// ---- Creation ---------------------------------------------------------------------

HWND CreateDialogWindow(const DialogTemplate& tmpl, HWND parent, bool child, CWnd* object) {
    RegisterStandardControls();
    if (child && !IsWindow(parent)) return nullptr;
    HFONT font = CreateDialogFont(tmpl);
    SIZE base = GetDialogBaseUnits(font);
    RECT client = DialogUnitsToPixels(RECT{0, 0, std::max(0, tmpl.cx), std::max(0, tmpl.cy)}, base);
    DWORD style = tmpl.style & ~WS_VISIBLE;
    DWORD exStyle = (tmpl.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    if (child) {
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME)) | WS_CHILD;
    } else {
        style = (style & ~WS_CHILD) | WS_POPUP;
    }
    std::string caption = Bounded(tmpl.caption);
    int w = std::min<int>(client.right, kMaxFramebufferSide);
    int h = std::min<int>(client.bottom, kMaxFramebufferSide);
    HWND hwnd = nullptr;
    if (object) {
        if (object->CreateEx(exStyle, kDialogClass, caption.c_str(), style, 0, 0, w, h, parent,
                             nullptr)) {
            hwnd = object->m_hWnd;
        }
    } else {
        hwnd = CreateWindowExA(exStyle, kDialogClass, caption.c_str(), style, 0, 0, w, h, parent,
                               nullptr, nullptr, nullptr);
    }
    if (!hwnd) {
        DeleteObject(font);
        return nullptr;
    }
    DialogInfo& info = Dialogs()[hwnd];
    info.font = font;
    info.baseUnits = base;
    // The template gives the client area; the frame comes on top of it.
    RECT wr{}, cr{};
    GetWindowRect(hwnd, &wr);
    GetClientRect(hwnd, &cr);
    int fw = std::min<int>(w + (wr.right - wr.left) - cr.right, kMaxFramebufferSide);
    int fh = std::min<int>(h + (wr.bottom - wr.top) - cr.bottom, kMaxFramebufferSide);
    int x = 0, y = 0;
    if (!child) {
        RECT over{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (parent && IsWindow(parent)) GetWindowRect(parent, &over);
        x = over.left + ((over.right - over.left) - fw) / 2;
        y = over.top + ((over.bottom - over.top) - fh) / 2;
        x = std::max(0, std::min<int>(x, GetSystemMetrics(SM_CXSCREEN) - fw));
        y = std::max(0, std::min<int>(y, GetSystemMetrics(SM_CYSCREEN) - fh));
    }
    MoveWindow(hwnd, x, y, fw, fh, FALSE);
    for (const DialogItemTemplate& item : tmpl.items) {
        RECT r = DialogUnitsToPixels(
            RECT{item.x, item.y, item.x + std::max(0, item.cx), item.y + std::max(0, item.cy)},
            base);
        const char* cls =
            item.kind == DialogItemTemplate::kPushButton ? kButtonClass : kStaticClass;
        DWORD itemStyle = item.style | WS_CHILD | WS_VISIBLE;
        std::string text =
            item.kind == DialogItemTemplate::kIcon ? std::string() : Bounded(item.text);
        if (item.kind == DialogItemTemplate::kIcon) itemStyle = (itemStyle & ~0x1Fu) | SS_ICON;
        HWND c = CreateWindowExA(
            0, cls, text.c_str(), itemStyle, r.left, r.top, r.right - r.left, r.bottom - r.top,
            hwnd, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), nullptr, nullptr);
        if (!c) continue;
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (item.kind == DialogItemTemplate::kIcon) {
            int iconId = std::atoi(item.text.c_str());
            HICON icon = LoadIconA(GetModuleInstance(), MAKEINTRESOURCEA(iconId));
            SendMessageA(c, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        }
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// ---- Keys -----------------------------------------------------------------------------

HWND FindDialogOf(HWND hwnd) {
    for (int depth = 0; hwnd && depth < 64; ++depth) {
        if (FindInfo(hwnd)) return hwnd;
        if (!(Style(hwnd) & WS_CHILD)) return nullptr;  // not past a top-level window
        hwnd = GetParent(hwnd);
    }
    return nullptr;
}

int GetDefaultButtonId(HWND dialog) {
    DialogInfo* info = FindInfo(dialog);
    if (!info) return 0;
    HWND focus = GetFocus();
    if (focus && GetParent(focus) == dialog && IsPushButton(focus)) return GetDlgCtrlID(focus);
    if (info->defId) return info->defId;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (HasClass(c, kButtonClass) && (Style(c) & 0x0F) == BS_DEFPUSHBUTTON) {
            return GetDlgCtrlID(c);
        }
    }
    return 0;
}

bool DialogHandleKey(HWND from, UINT vk) {
    HWND dialog = FindDialogOf(from);
    if (!dialog) return false;
    switch (vk) {
        case VK_RETURN: {
            int id = GetDefaultButtonId(dialog);
            HWND button = id ? GetDlgItem(dialog, id) : nullptr;
            if (button && !IsWindowEnabled(button)) return true;
            if (!id) id = IDOK;
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                         reinterpret_cast<LPARAM>(button));
            return true;
        }
        case VK_ESCAPE:
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return true;
        case VK_TAB: {
            std::vector<HWND> stops = TabStops(dialog);
            if (stops.empty()) return true;
            HWND focus = GetFocus();
            auto it = std::find(stops.begin(), stops.end(), focus);
            bool back = GetKeyState(VK_SHIFT) < 0;
            std::size_t n = stops.size();
            std::size_t i =
                it == stops.end()
                    ? (back ? n - 1 : 0)
                    : (static_cast<std::size_t>(it - stops.begin()) + (back ? n - 1 : 1)) % n;
            FocusItem(stops[i]);
            RedrawButtons(dialog);
            return true;
        }
        default:
            return false;
    }
}

// ---- The dialog class ---------------------------------------------------------------

LRESULT DialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT rc{};
            GetClientRect(hwnd, &rc);
            FillRect(reinterpret_cast<HDC>(wParam), &rc, GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (id == IDOK || id == IDCANCEL) {
                if (CDialog* dlg = DialogObject(hwnd)) {
                    if (id == IDOK) {
                        dlg->OnOK();
                    } else {
                        dlg->OnCancel();
                    }
                } else {
                    EndPlainDialog(hwnd, id);
                }
            }
            return 0;
        }
        case WM_CLOSE:
            SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return 0;
        case WM_KEYDOWN:
            DialogHandleKey(hwnd, static_cast<UINT>(wParam));
            return 0;
        case WM_GETDLGCODE:
            return 0;
        case DM_GETDEFID: {
            int id = GetDefaultButtonId(hwnd);
            return id ? static_cast<LRESULT>(MAKELPARAM(id, DC_HASDEFID)) : 0;
        }
        case DM_SETDEFID:
            if (DialogInfo* info = FindInfo(hwnd)) info->defId = static_cast<int>(wParam);
            RedrawButtons(hwnd);
            return TRUE;
        case WM_GETFONT: {
            DialogInfo* info = FindInfo(hwnd);
            return reinterpret_cast<LRESULT>(info ? info->font : nullptr);
        }
        case WM_SETFOCUS: {
            // The dialog hands the focus on to its first item.
            std::vector<HWND> stops = TabStops(hwnd);
            if (!stops.empty()) FocusItem(stops.front());
            return 0;
        }
        case WM_NCDESTROY: {
            if (DialogInfo* info = FindInfo(hwnd)) {
                HFONT font = info->font;
                Dialogs().erase(hwnd);
                if (font) DeleteObject(font);
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        }
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void RegisterDialogClasses() {
    WNDCLASSA existing{};
    if (!GetClassInfoA(nullptr, kDialogClass, &existing)) {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = DialogWndProc;
        wc.lpszClassName = kDialogClass;
        RegisterClassA(&wc);
    }
    if (!GetClassInfoA(nullptr, kStaticClass, &existing)) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = StaticWndProc;
        wc.lpszClassName = kStaticClass;
        RegisterClassA(&wc);
    }
    if (!GetClassInfoA(nullptr, kButtonClass, &existing)) {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ButtonWndProc;
        wc.lpszClassName = kButtonClass;
        RegisterClassA(&wc);
    }
}

void RegisterStandardControls() {
    static bool registering = false;
    if (registering) return;
    registering = true;
    RegisterEditClass();
    RegisterTooltipClass();
    RegisterMenuClass();
    RegisterScrollBars();
    RegisterDialogClasses();
    registering = false;
}

// ---- CDialog ----------------------------------------------------------------------------

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parentWnd(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    const DialogTemplate* tmpl = FindDialogTemplate(m_templateId);
    if (!tmpl || m_hWnd) return -1;
    HWND owner = m_parentWnd ? m_parentWnd->m_hWnd : ::win::GetActiveWindow();
    if (owner && ::win::IsWindow(owner)) {
        if (HWND root = ::win::GetAncestor(owner, GA_ROOT)) owner = root;
    } else {
        owner = nullptr;
    }
    m_ended = false;
    m_result = IDCANCEL;
    DialogTemplate copy = *tmpl;  // the registry may change while the dialog runs
    HWND hwnd = CreateDialogWindow(copy, owner, false, this);
    if (!hwnd) return -1;
    if (DialogInfo* info = FindInfo(hwnd)) info->modal = true;
    // The owner takes no input while the dialog is up.
    bool disabledOwner = owner && ::win::IsWindowEnabled(owner);
    if (disabledOwner) ::win::EnableWindow(owner, FALSE);
    if (OnInitDialog() && ::win::IsWindow(hwnd)) {
        std::vector<HWND> stops = TabStops(hwnd);
        if (!stops.empty()) FocusItem(stops.front());
    }
    if (!m_ended && ::win::IsWindow(hwnd)) {
        ::win::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        ::win::SetActiveWindow(hwnd);
        if (!::win::GetFocus() ||
            (::win::GetFocus() != hwnd && !::win::IsChild(hwnd, ::win::GetFocus())))
            ::win::SetFocus(hwnd);
        ::win::UpdateWindow(hwnd);
    }
    if (!m_ended && ::win::IsWindow(hwnd)) {
        if (std::optional<ModalAnswer> answer = TakeModalAnswer(ModalKind::kDialog)) {
            // The queued answer presses the button of that id, as a user would.
            HWND button = ::win::GetDlgItem(hwnd, answer->result);
            ::win::SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(answer->result, BN_CLICKED),
                                reinterpret_cast<LPARAM>(button));
            if (!m_ended) EndDialog(answer->result);
        } else {
            bool done = RunModalLoop([&] { return m_ended || !::win::IsWindow(hwnd); },
                                     [hwnd](MSG& msg) { return FilterDialogMessage(hwnd, msg); });
            if (!done && !m_ended && ::win::IsWindow(hwnd)) {
                OnCancel();  // no input can come: dismissed
                if (!m_ended) EndDialog(IDCANCEL);
            }
        }
    }
    if (disabledOwner && ::win::IsWindow(owner)) ::win::EnableWindow(owner, TRUE);
    if (::win::IsWindow(hwnd)) {
        ::win::ShowWindow(hwnd, SW_HIDE);
        if (owner && ::win::IsWindow(owner)) ::win::SetActiveWindow(owner);
        DestroyWindow();
    }
    m_hWnd = nullptr;
    return m_result;
}

BOOL CDialog::CreateIndirectChild(CWnd* parent) {
    const DialogTemplate* tmpl = FindDialogTemplate(m_templateId);
    if (!tmpl || !parent || !::win::IsWindow(parent->m_hWnd) || m_hWnd) return FALSE;
    DialogTemplate copy = *tmpl;
    HWND hwnd = CreateDialogWindow(copy, parent->m_hWnd, true, this);
    if (!hwnd) return FALSE;
    m_ended = false;
    OnInitDialog();
    if (::win::IsWindow(hwnd)) ShowWindow(SW_SHOW);
    return ::win::IsWindow(hwnd);
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    DialogInfo* info = m_hWnd ? FindInfo(m_hWnd) : nullptr;
    if (info && !info->modal) ::win::ShowWindow(m_hWnd, SW_HIDE);
}

}  // namespace win
