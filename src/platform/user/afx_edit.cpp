// The class library's wrapper of the standard single-line "EDIT" control.
#include <algorithm>

#include "platform/user/afx.h"

namespace win {

// Maps edit-control calls onto window messages: creation hands the standard edit class to the CWnd
// creators, and the other methods send EM_ messages to m_hWnd, so text and selection live in the
// control.
BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(kEditClass, nullptr, style, rect, parent, id);
}

BOOL CEdit::CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::CreateEx(exStyle, kEditClass, nullptr, style, rect, parent, id);
}

void CEdit::SetSel(int start, int end, BOOL noScroll) {
    ::win::SendMessageA(m_hWnd, EM_SETSEL, static_cast<WPARAM>(start), end);
    if (!noScroll) ::win::SendMessageA(m_hWnd, EM_SCROLLCARET, 0, 0);
}

DWORD CEdit::GetSel() const {
    return static_cast<DWORD>(::win::SendMessageA(m_hWnd, EM_GETSEL, 0, 0));
}

void CEdit::ReplaceSel(LPCSTR text) {
    ::win::SendMessageA(m_hWnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

// A negative max is raised to 0 before the cast, since WPARAM is unsigned and -1 would become a
// huge limit.
void CEdit::LimitText(int max) {
    ::win::SendMessageA(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, max)), 0);
}

}  // namespace win
