// The binding of class-library objects to real Win32 windows: a CWnd is
// bound while CreateWindowEx creates its window (a CBT hook, so that even the
// first message reaches the object), standard controls are subclassed, and
// windows without an object get a temporary wrapper. The object lets go of
// its window at WM_NCDESTROY.
#include <memory>
#include <unordered_map>

#include "platform/user/afx.h"

// Every layer computes doubles as the Linux build does (IEEE double, no
// 80-bit x87 intermediates), or a 32-bit build's labels and positions drift
// from the 64-bit one's (windows/CMakeLists.txt gives -mfpmath=sse).
#if defined(__i386__) && !defined(__SSE2_MATH__)
#error "the 32-bit build needs -msse2 -mfpmath=sse"
#endif

namespace win {

namespace {

// Temporary wrappers of windows that were gone are dropped once there are
// more than this many.
constexpr std::size_t kTemporaryTrim = 256;

struct Binding {
    std::unordered_map<HWND, CWnd*> bound;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    CWnd* creating = nullptr;  // the object CWnd::CreateEx is creating
    HHOOK hook = nullptr;
};
Binding& B() {
    static Binding b;
    return b;
}

// The system calls window procedures as CALLBACK (__stdcall on 32-bit
// Windows); the class library's AfxWndProc has the layers' plain form.
LRESULT CALLBACK SystemWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return AfxWndProc(hwnd, msg, wParam, lParam);
}

void RegisterDefaultClass() {
    WNDCLASSA wc{};
    if (GetClassInfoA(GetModuleInstance(), kDefaultWindowClass, &wc)) return;
    // The common controls' classes (the tracking tooltip) come with them.
    INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = SystemWndProc;
    wc.hInstance = GetModuleInstance();
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = kDefaultWindowClass;
    RegisterClassA(&wc);
}

}  // namespace

struct CWndAccess {
    static void Bind(CWnd* obj, HWND hwnd) {
        obj->m_hWnd = hwnd;
        B().bound[hwnd] = obj;
        auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
        if (proc != SystemWndProc) {  // a standard control: its own procedure does the default
            obj->m_superProc = proc;
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SystemWndProc));
        }
    }
};

namespace {

LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && B().creating) {
        CWnd* obj = B().creating;
        B().creating = nullptr;
        CWndAccess::Bind(obj, reinterpret_cast<HWND>(wParam));
    }
    return CallNextHookEx(B().hook, code, wParam, lParam);
}

CWnd* BoundObject(HWND hwnd) {
    auto it = B().bound.find(hwnd);
    return it == B().bound.end() ? nullptr : it->second;
}

// A button press on a child window of our own class (not a standard control,
// not a dialog) that does not have the focus.
bool TakesFocusOnClick(bool standardControl, HWND hwnd, UINT msg) {
    const bool press = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_LBUTTONDBLCLK ||
                       msg == WM_RBUTTONDBLCLK;
    return press && !standardControl && ::GetFocus() != hwnd && ::IsWindowEnabled(hwnd) &&
           (::GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD);
}

}  // namespace

LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    CWnd* obj = BoundObject(hwnd);
    if (!obj) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (TakesFocusOnClick(obj->m_superProc != nullptr, hwnd, msg)) {
        // A click moves the focus to the window clicked, as on Linux (the
        // standard controls do so themselves): an EDIT left this way runs
        // its command, which may destroy the window clicked.
        ::SetFocus(hwnd);
        obj = BoundObject(hwnd);
        if (!obj) return 0;
    }
    UINT oldMsg = obj->m_currentMsg;
    WPARAM oldW = obj->m_currentWParam;
    LPARAM oldL = obj->m_currentLParam;
    obj->m_currentMsg = msg;
    obj->m_currentWParam = wParam;
    obj->m_currentLParam = lParam;
    LRESULT r = obj->WindowProc(msg, wParam, lParam);
    // The object may have let go of its window, or deleted itself.
    if (BoundObject(hwnd) == obj) {
        obj->m_currentMsg = oldMsg;
        obj->m_currentWParam = oldW;
        obj->m_currentLParam = oldL;
    }
    return r;
}

CWnd::~CWnd() {
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) ::DestroyWindow(m_hWnd);
    if (B().creating == this) B().creating = nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd)) return nullptr;
    if (CWnd* obj = BoundObject(hwnd)) return obj;
    auto& temporary = B().temporary;
    if (temporary.size() > kTemporaryTrim) {
        for (auto it = temporary.begin(); it != temporary.end();) {
            if (!IsWindow(it->first)) {
                it->second->m_hWnd = nullptr;
                it = temporary.erase(it);
            } else {
                ++it;
            }
        }
    }
    auto& slot = temporary[hwnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = hwnd;
    }
    return slot.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    return BoundObject(hwnd);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int w, int h, HWND parent, HMENU idOrMenu, LPVOID param) {
    if (m_hWnd && IsWindow(m_hWnd)) return FALSE;  // already has a window
    m_hWnd = nullptr;
    if (!className) RegisterDefaultClass();
    // Creation may nest (a window that creates children in WM_CREATE): the
    // hook is installed for the outermost call only.
    bool outermost = B().hook == nullptr;
    if (outermost)
        B().hook = SetWindowsHookExA(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
    B().creating = this;
    HWND hwnd = CreateWindowExA(exStyle, className ? className : kDefaultWindowClass, windowName,
                                style, x, y, w, h, parent, idOrMenu, GetModuleInstance(), param);
    if (outermost) {
        UnhookWindowsHookEx(B().hook);
        B().hook = nullptr;
    }
    if (B().creating == this) {  // no window came into being
        B().creating = nullptr;
        PostNcDestroy();
        return FALSE;
    }
    return hwnd ? TRUE : FALSE;
}

BOOL CWnd::Attach(HWND hwnd) {
    if (!hwnd || !IsWindow(hwnd) || BoundObject(hwnd) || m_hWnd) return FALSE;
    B().bound[hwnd] = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (BoundObject(h) == this) B().bound.erase(h);
    m_hWnd = nullptr;
    return h;
}

void CWnd::OnNcDestroy() {
    Default();
    // The object lets go of its window; PostNcDestroy may delete the object.
    HWND h = m_hWnd;
    if (BoundObject(h) == this) B().bound.erase(h);
    if (auto it = B().temporary.find(h); it != B().temporary.end()) {
        it->second->m_hWnd = nullptr;
        B().temporary.erase(it);
    }
    m_hWnd = nullptr;
    PostNcDestroy();
}

}  // namespace win
