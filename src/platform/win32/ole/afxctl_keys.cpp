// The keys a container hands its active object (IOleInPlaceActiveObject::
// TranslateAccelerator) before its own accelerators and dialog keys: inside
// the control, Tab and Shift+Tab move the focus between its tab stops (the
// EDITs; leaving one runs its command, as a click away does) and Enter goes
// to the focused instrument (an EDIT notifies), as on Linux. Every other key,
// and every key while the focus is elsewhere, is the container's.
#include "platform/ole/afxctl.h"

namespace win {

HRESULT STDMETHODCALLTYPE COleControl::TranslateAccelerator(LPMSG msg) {
    if (!msg || !m_hWnd) return S_FALSE;
    HWND focus = ::GetFocus();
    if (!focus || (focus != m_hWnd && !::IsChild(m_hWnd, focus))) return S_FALSE;
    const bool control = ::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && !control) {
        const bool back = ::GetKeyState(VK_SHIFT) < 0;
        // From a window that is not a tab stop, the first (or last) one.
        HWND from = focus != m_hWnd && (::GetWindowLongA(focus, GWL_STYLE) & WS_TABSTOP) &&
                            ::GetParent(focus) == m_hWnd
                        ? focus
                        : nullptr;
        HWND next = ::GetNextDlgTabItem(m_hWnd, from, back);
        if (!next || next == m_hWnd || !(::GetWindowLongA(next, GWL_STYLE) & WS_TABSTOP))
            return S_FALSE;  // nowhere to go inside: the container's Tab
        if (next != focus) ::SetFocus(next);
        return S_OK;
    }
    if (msg->message == WM_CHAR && msg->wParam == '\t' && !control) return S_OK;  // moved above
    if ((msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN) ||
        (msg->message == WM_CHAR && msg->wParam == '\r')) {
        // Not the container's default button: the instrument's own Enter.
        ::TranslateMessage(msg);
        ::DispatchMessageA(msg);
        return S_OK;
    }
    return S_FALSE;
}

}  // namespace win
