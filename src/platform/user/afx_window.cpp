// The class library's windows: message dispatch to the virtual handlers with
// default processing, and the wrappers of the USER calls; CStatic. How an
// object is bound to its window is the window layer's own (afx_binding.cpp).
#include <string>

#include "platform/user/afx.h"

namespace win {

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void* context) {
    return CreateEx(0, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), context);
}

BOOL CWnd::Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, HWND parent,
                  UINT id) {
    return CreateEx(0, className, windowName, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent,
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)));
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
    return CreateEx(exStyle, className, windowName, style, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), param);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::win::DestroyWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_COMMAND:
            if (OnCommand(wParam, lParam)) return 1;
            return DefWindowProc(msg, wParam, lParam);
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        case WM_PRINTCLIENT:
            OnPrintClient(CDC::FromHandle(reinterpret_cast<HDC>(wParam)),
                          static_cast<UINT>(lParam));
            return 0;
        case WM_SIZE:
            OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                   HIWORD(static_cast<std::uintptr_t>(lParam)));
            return 0;
        case WM_LBUTTONDOWN:
            OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
            return 0;
        case WM_LBUTTONDBLCLK:
            OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam));
            return 0;
        case WM_RBUTTONDOWN:
            OnRButtonDown(static_cast<UINT>(wParam), CPoint(lParam));
            return 0;
        case WM_RBUTTONUP:
            OnRButtonUp(static_cast<UINT>(wParam), CPoint(lParam));
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(static_cast<UINT>(wParam), CPoint(lParam));
            return 0;
        case WM_CHAR:
            OnChar(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                   HIWORD(static_cast<std::uintptr_t>(lParam)));
            return 0;
        case WM_KEYDOWN:
            OnKeyDown(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                      HIWORD(static_cast<std::uintptr_t>(lParam)));
            return 0;
        case WM_KEYUP:
            OnKeyUp(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                    HIWORD(static_cast<std::uintptr_t>(lParam)));
            return 0;
        case WM_SETFOCUS:
            OnSetFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
            return 0;
        case WM_KILLFOCUS:
            OnKillFocus(FromHandle(reinterpret_cast<HWND>(wParam)));
            return 0;
        case WM_HSCROLL:
            OnHScroll(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)),
                      FromHandle(reinterpret_cast<HWND>(lParam)));
            return 0;
        case WM_VSCROLL:
            OnVScroll(LOWORD(wParam), static_cast<std::int16_t>(HIWORD(wParam)),
                      FromHandle(reinterpret_cast<HWND>(lParam)));
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case WM_CREATE:
            return OnCreate(reinterpret_cast<CREATESTRUCTA*>(lParam));
        case WM_DESTROY:
            OnDestroy();
            return 0;
        case WM_NCDESTROY:
            OnNcDestroy();
            return 0;
        default:
            return DefWindowProc(msg, wParam, lParam);
    }
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (m_superProc) return CallWindowProcA(m_superProc, m_hWnd, msg, wParam, lParam);
    return ::win::DefWindowProcA(m_hWnd, msg, wParam, lParam);
}

LRESULT CWnd::Default() {
    return DefWindowProc(m_currentMsg, m_currentWParam, m_currentLParam);
}

BOOL CWnd::OnCommand(WPARAM, LPARAM) {
    return FALSE;
}
void CWnd::OnPaint() {
    Default();
}
BOOL CWnd::OnEraseBkgnd(CDC*) {
    return static_cast<BOOL>(Default());
}
void CWnd::OnPrintClient(CDC*, UINT) {
    Default();
}
void CWnd::OnSize(UINT, int, int) {
    Default();
}
void CWnd::OnLButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnLButtonDblClk(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonDown(UINT, CPoint) {
    Default();
}
void CWnd::OnRButtonUp(UINT, CPoint) {
    Default();
}
void CWnd::OnMouseMove(UINT, CPoint) {
    Default();
}
void CWnd::OnChar(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnKeyUp(UINT, UINT, UINT) {
    Default();
}
void CWnd::OnSetFocus(CWnd*) {
    Default();
}
void CWnd::OnKillFocus(CWnd*) {
    Default();
}
void CWnd::OnHScroll(UINT, UINT, CWnd*) {
    Default();
}
void CWnd::OnVScroll(UINT, UINT, CWnd*) {
    Default();
}
void CWnd::OnTimer(UINT_PTR) {
    Default();
}
int CWnd::OnCreate(CREATESTRUCTA*) {
    return static_cast<int>(Default());
}
void CWnd::OnDestroy() {
    Default();
}

LRESULT CWnd::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::win::SendMessageA(m_hWnd, msg, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::win::PostMessageA(m_hWnd, msg, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return ::win::SendDlgItemMessageA(m_hWnd, id, msg, wParam, lParam);
}
CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::win::GetDlgItem(m_hWnd, id));
}
int CWnd::GetDlgCtrlID() const {
    return ::win::GetDlgCtrlID(m_hWnd);
}
CWnd* CWnd::GetParent() const {
    return FromHandle(::win::GetParent(m_hWnd));
}
BOOL CWnd::ShowWindow(int cmd) {
    return ::win::ShowWindow(m_hWnd, cmd);
}
BOOL CWnd::MoveWindow(int x, int y, int w, int h, BOOL repaint) {
    return ::win::MoveWindow(m_hWnd, x, y, w, h, repaint);
}
BOOL CWnd::MoveWindow(const RECT* rc, BOOL repaint) {
    if (!rc) return FALSE;
    return ::win::MoveWindow(m_hWnd, rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top,
                             repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* after, int x, int y, int w, int h, UINT flags) {
    return ::win::SetWindowPos(m_hWnd, after ? after->m_hWnd : HWND_TOP, x, y, w, h, flags);
}
void CWnd::GetWindowRect(LPRECT rc) const {
    ::win::GetWindowRect(m_hWnd, rc);
}
void CWnd::GetClientRect(LPRECT rc) const {
    ::win::GetClientRect(m_hWnd, rc);
}
void CWnd::ClientToScreen(LPPOINT pt) const {
    ::win::ClientToScreen(m_hWnd, pt);
}
void CWnd::ClientToScreen(LPRECT rc) const {
    if (!rc) return;
    ::win::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rc->left));
    ::win::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rc->right));
}
void CWnd::ScreenToClient(LPPOINT pt) const {
    ::win::ScreenToClient(m_hWnd, pt);
}
void CWnd::ScreenToClient(LPRECT rc) const {
    if (!rc) return;
    ::win::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rc->left));
    ::win::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rc->right));
}
BOOL CWnd::RedrawWindow(const RECT* rc, CRgn* rgn, UINT flags) {
    return ::win::RedrawWindow(m_hWnd, rc, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr,
                               flags);
}
void CWnd::Invalidate(BOOL erase) {
    ::win::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(const RECT* rc, BOOL erase) {
    ::win::InvalidateRect(m_hWnd, rc, erase);
}
void CWnd::UpdateWindow() {
    ::win::UpdateWindow(m_hWnd);
}
int CWnd::SetWindowRgn(HRGN rgn, BOOL redraw) {
    return ::win::SetWindowRgn(m_hWnd, rgn, redraw);
}
void CWnd::SetWindowText(LPCSTR text) {
    ::win::SetWindowTextA(m_hWnd, text);
}
int CWnd::GetWindowText(LPSTR out, int max) const {
    return ::win::GetWindowTextA(m_hWnd, out, max);
}
std::string CWnd::GetWindowText() const {
    int n = ::win::GetWindowTextLengthA(m_hWnd);
    if (n <= 0) return std::string();
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    int got = ::win::GetWindowTextA(m_hWnd, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(std::max(got, 0)));
    return s;
}
int CWnd::GetWindowTextLength() const {
    return ::win::GetWindowTextLengthA(m_hWnd);
}
void CWnd::SetFont(CFont* font, BOOL redraw) {
    ::win::SendMessageA(m_hWnd, WM_SETFONT,
                        reinterpret_cast<WPARAM>(font ? font->m_hObject : nullptr), redraw);
}
CWnd* CWnd::SetFocus() {
    return FromHandle(::win::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::win::GetFocus());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::win::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::win::GetCapture());
}
CDC* CWnd::GetDC() {
    HDC hdc = ::win::GetDC(m_hWnd);
    if (!hdc) return nullptr;
    auto* dc = new CDC();
    dc->Attach(hdc);
    return dc;
}
CDC* CWnd::GetWindowDC() {
    HDC hdc = ::win::GetWindowDC(m_hWnd);
    if (!hdc) return nullptr;
    auto* dc = new CDC();
    dc->Attach(hdc);
    return dc;
}
int CWnd::ReleaseDC(CDC* dc) {
    if (!dc) return 0;
    int r = ::win::ReleaseDC(m_hWnd, dc->Detach());
    delete dc;
    return r;
}
DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}
BOOL CWnd::IsWindowVisible() const {
    return ::win::IsWindowVisible(m_hWnd);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT ms, void* proc) {
    return ::win::SetTimer(m_hWnd, id, ms, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::win::KillTimer(m_hWnd, id);
}

BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(nullptr, text, style, rect, parent, id);
}
BOOL CStatic::Create(LPCSTR text, DWORD style, const RECT& rect, HWND parent, UINT id) {
    return CWnd::Create(nullptr, text, style, rect, parent, id);
}

}  // namespace win
