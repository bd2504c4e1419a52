// The binding of class-library objects to the window layer's windows: a
// CWnd is bound from its window's first message to WM_NCDESTROY, standard
// controls are subclassed, and windows without an object get a temporary
// wrapper.
#include "platform/user/afx.h"
#include "platform/user/window_impl.h"

namespace win {

namespace {
// The object CWnd::CreateEx is creating, bound at the window's first message.
CWnd* g_creating = nullptr;
}  // namespace

struct CWndAccess {
    static void SetSuper(CWnd* obj, WNDPROC proc) { obj->m_superProc = proc; }

    // A message to the object bound to w (the default processing without one).
    static LRESULT Route(detail::Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
        CWnd* obj = w->bound;
        if (!obj) return DefWindowProcA(w->handle, msg, wParam, lParam);
        detail::WindowRef ref(w);
        UINT oldMsg = obj->m_currentMsg;
        WPARAM oldW = obj->m_currentWParam;
        LPARAM oldL = obj->m_currentLParam;
        obj->m_currentMsg = msg;
        obj->m_currentWParam = wParam;
        obj->m_currentLParam = lParam;
        LRESULT r = obj->WindowProc(msg, wParam, lParam);
        // The object may be gone (destroyed with its window during the message).
        if (w->bound == obj) {
            obj->m_currentMsg = oldMsg;
            obj->m_currentWParam = oldW;
            obj->m_currentLParam = oldL;
        }
        return r;
    }
};

namespace detail {

void BindCreatingObject(Window* w) {
    CWnd* obj = g_creating;
    if (!obj) return;
    g_creating = nullptr;
    obj->m_hWnd = w->handle;
    w->bound = obj;
    if (w->proc != AfxWndProc) {  // a standard control: its own procedure does the default
        CWndAccess::SetSuper(obj, w->proc);
        w->proc = AfxWndProc;
    }
}

void ReleaseWrappers(Window* w) {
    if (w->bound) {
        w->bound->m_hWnd = nullptr;
        w->bound = nullptr;
    }
    if (w->temporary) {
        w->temporary->m_hWnd = nullptr;
        delete w->temporary;
        w->temporary = nullptr;
    }
}

}  // namespace detail

using namespace detail;

LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    return CWndAccess::Route(w, msg, wParam, lParam);
}

LRESULT detail::AfxWindowProcOf(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    return CWndAccess::Route(w, msg, wParam, lParam);
}

CWnd::~CWnd() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) ::win::DestroyWindow(m_hWnd);
    if (g_creating == this) g_creating = nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) return nullptr;
    if (w->bound) return w->bound;
    if (!w->temporary) {
        w->temporary = new CWnd();
        w->temporary->m_hWnd = hwnd;
    }
    return w->temporary;
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    Window* w = Lookup(hwnd);
    return w ? w->bound : nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int w, int h, HWND parent, HMENU idOrMenu, LPVOID param) {
    if (m_hWnd && IsWindow(m_hWnd)) return FALSE;  // already has a window
    m_hWnd = nullptr;
    g_creating = this;
    HWND hwnd = CreateWindowExA(exStyle, className ? className : kDefaultWindowClass, windowName,
                                style, x, y, w, h, parent, idOrMenu, GetModuleInstance(), param);
    if (g_creating == this) {
        // Failed before the window existed: clean up as if it had been destroyed.
        g_creating = nullptr;
        PostNcDestroy();
        return FALSE;
    }
    return hwnd ? TRUE : FALSE;
}

BOOL CWnd::Attach(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w || w->bound || m_hWnd) return FALSE;
    w->bound = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (Window* w = Lookup(h); w && w->bound == this) w->bound = nullptr;
    m_hWnd = nullptr;
    return h;
}

void CWnd::OnNcDestroy() {
    Default();
    // The object lets go of its window; PostNcDestroy may delete the object.
    if (Window* w = Lookup(m_hWnd); w && w->bound == this) w->bound = nullptr;
    m_hWnd = nullptr;
    PostNcDestroy();
}

}  // namespace win
