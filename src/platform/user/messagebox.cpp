// MessageBoxA: a modal, topmost box with the caption, the text and its
// buttons' meaning on the keyboard (Enter answers the first button, Escape
// the cancelling one, a click on the box the first). A queued dialog answer
// of the display answers it at once; with no input it ends as dismissed.
#include <algorithm>
#include <string>

#include "platform/user/modal.h"
#include "platform/user/window_impl.h"

namespace win {

namespace {

constexpr const char* kMessageBoxClass = "VelmoraMessageBox";
constexpr int kBoxWidth = 320;
constexpr int kBoxHeight = 120;

struct BoxState {
    std::string caption;
    std::string text;
    int result = 0;
    int first = IDOK;
    int cancel = IDOK;
};

BoxState* StateOf(HWND hwnd) {
    return reinterpret_cast<BoxState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

LRESULT BoxProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    BoxState* st = StateOf(hwnd);
    switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            if (hdc && st) {
                RECT rc;
                GetClientRect(hwnd, &rc);
                FillRect(hdc, &rc, GetSysColorBrush(COLOR_BTNFACE));
                FrameRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                SetBkMode(hdc, TRANSPARENT);
                SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
                RECT cap{8, 6, rc.right - 8, 24};
                DrawTextA(hdc, st->caption.c_str(), static_cast<int>(st->caption.size()), &cap,
                          DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
                RECT body{8, 30, rc.right - 8, rc.bottom - 8};
                DrawTextA(hdc, st->text.c_str(), static_cast<int>(st->text.size()), &body,
                          DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
            }
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_GETDLGCODE:
            return DLGC_WANTALLKEYS;
        case WM_KEYDOWN:
            if (st && wp == static_cast<WPARAM>(VK_RETURN)) st->result = st->first;
            if (st && wp == static_cast<WPARAM>(VK_ESCAPE)) st->result = st->cancel;
            return 0;
        case WM_LBUTTONUP:
            if (st) st->result = st->first;
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    UINT kind = type & 0xF;
    int first = kind == MB_YESNO ? IDYES : IDOK;
    int cancel = kind == MB_YESNO ? IDNO : kind == MB_OKCANCEL ? IDCANCEL : IDOK;
    if (auto answer = TakeModalAnswer(ModalKind::kDialog)) return answer->result;

    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = BoxProc;
        wc.lpszClassName = kMessageBoxClass;
        RegisterClassA(&wc);
        registered = true;
    }
    BoxState st;
    st.caption = caption ? std::string(caption).substr(0, 1024) : "Error";
    st.text = text ? std::string(text).substr(0, 8192) : "";
    st.first = first;
    st.cancel = cancel;
    SIZE screen = GetDisplayPort()->ScreenSize();
    HWND box =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_DLGMODALFRAME, kMessageBoxClass, st.caption.c_str(),
                        WS_POPUP, (screen.cx - kBoxWidth) / 2, (screen.cy - kBoxHeight) / 2,
                        kBoxWidth, kBoxHeight, owner, nullptr, nullptr, nullptr);
    if (!box) return 0;
    SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&st));
    HWND previousFocus = GetFocus();
    bool ownerEnabled = owner && IsWindowEnabled(owner);
    if (ownerEnabled) EnableWindow(owner, FALSE);  // modal: the owner takes no input meanwhile
    ShowWindow(box, SW_SHOW);
    SetFocus(box);
    bool answered = RunModalLoop([&] { return st.result != 0 || !IsWindow(box); });
    int result = st.result != 0 ? st.result : cancel;
    (void)answered;
    if (IsWindow(box)) {
        SetWindowLongPtrA(box, GWLP_USERDATA, 0);
        DestroyWindow(box);
    }
    if (ownerEnabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(previousFocus)) SetFocus(previousFocus);
    return result;
}

}  // namespace win
