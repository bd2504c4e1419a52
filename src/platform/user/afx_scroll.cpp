// CWnd's wrappers of the window scroll-bar calls (kept apart so that a
// program that uses no scroll bars does not need them).
#include "platform/user/afx.h"

namespace win {

BOOL CWnd::ShowScrollBar(UINT bar, BOOL show) {
    return ::win::ShowScrollBar(m_hWnd, static_cast<int>(bar), show);
}
void CWnd::SetScrollRange(int bar, int min, int max, BOOL redraw) {
    ::win::SetScrollRange(m_hWnd, bar, min, max, redraw);
}
int CWnd::SetScrollPos(int bar, int pos, BOOL redraw) {
    return ::win::SetScrollPos(m_hWnd, bar, pos, redraw);
}
int CWnd::GetScrollPos(int bar) const {
    return ::win::GetScrollPos(m_hWnd, bar);
}

}  // namespace win
