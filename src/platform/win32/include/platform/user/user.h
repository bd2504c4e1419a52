// The Win32 USER operations: the system's own, with the same names in
// namespace win as the project's window layer offers on Linux, plus the few
// names of that layer's surface that are not Win32's (the standard class
// names, the module's instance handle).
#pragma once

#include "platform/gdi/gdi.h"

namespace win {

using ::AppendMenuA;
using ::ATOM;
using ::BeginPaint;
using ::CallWindowProcA;
using ::ClientToScreen;
using ::CloseClipboard;
using ::CreatePopupMenu;
using ::CREATESTRUCTA;
using ::CreateWindowExA;
using ::DefWindowProcA;
using ::DestroyMenu;
using ::DestroyWindow;
using ::DispatchMessageA;
using ::DrawIcon;
using ::EmptyClipboard;
using ::EnableWindow;
using ::EndPaint;
using ::FreeLibrary;
using ::GetActiveWindow;
using ::GetAncestor;
using ::GetCapture;
using ::GetClassInfoA;
using ::GetClassNameA;
using ::GetClientRect;
using ::GetClipboardData;
using ::GetCursorPos;
using ::GetDC;
using ::GetDlgCtrlID;
using ::GetDlgItem;
using ::GetDoubleClickTime;
using ::GetFocus;
using ::GetKeyState;
using ::GetLastError;
using ::GetMenuItemCount;
using ::GetMessageA;
using ::GetParent;
using ::GetProcAddress;
using ::GetPropA;
using ::GetScrollPos;
using ::GetScrollRange;
using ::GetSystemMetrics;
using ::GetTickCount;
using ::GetUpdateRect;
using ::GetUpdateRgn;
using ::GetWindow;
using ::GetWindowDC;
using ::GetWindowLongA;
using ::GetWindowLongPtrA;
using ::GetWindowRect;
using ::GetWindowRgn;
using ::GetWindowTextA;
using ::GetWindowTextLengthA;
using ::GlobalAlloc;
using ::GlobalFree;
using ::GlobalLock;
using ::GlobalSize;
using ::GlobalUnlock;
using ::InvalidateRect;
using ::InvalidateRgn;
using ::IsChild;
using ::IsClipboardFormatAvailable;
using ::IsWindow;
using ::IsWindowEnabled;
using ::IsWindowVisible;
using ::KillTimer;
using ::LoadBitmapA;
using ::LoadIconA;
using ::LoadLibraryA;
using ::LoadStringA;
using ::LONG_PTR;
using ::MapWindowPoints;
using ::MessageBoxA;
using ::MoveWindow;
using ::MSG;
using ::OpenClipboard;
using ::PAINTSTRUCT;
using ::PeekMessageA;
using ::PostMessageA;
using ::PostQuitMessage;
using ::RedrawWindow;
using ::RegisterClassA;
using ::ReleaseCapture;
using ::ReleaseDC;
using ::RemovePropA;
using ::ScreenToClient;
using ::SendDlgItemMessageA;
using ::SendMessageA;
using ::SetActiveWindow;
using ::SetCapture;
using ::SetClipboardData;
using ::SetCursorPos;
using ::SetFocus;
using ::SetLastError;
using ::SetPropA;
using ::SetScrollPos;
using ::SetScrollRange;
using ::SetTimer;
using ::SetWindowLongA;
using ::SetWindowLongPtrA;
using ::SetWindowPos;
using ::SetWindowRgn;
using ::SetWindowTextA;
using ::ShowScrollBar;
using ::ShowWindow;
using ::Sleep;
using ::TIMERPROC;
using ::TrackPopupMenu;
using ::TranslateMessage;
using ::UpdateWindow;
using ::ValidateRect;
using ::WindowFromPoint;
using ::WINDOWPOS;
using ::WNDCLASSA;
using ::WNDPROC;

// The window layer takes a timer procedure as an untyped pointer.
inline UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT ms, void* proc) {
    return ::SetTimer(hwnd, id, ms, reinterpret_cast<TIMERPROC>(proc));
}

constexpr const char* kEditClass = "EDIT";
constexpr const char* kStaticClass = "STATIC";
constexpr const char* kButtonClass = "BUTTON";
constexpr const char* kTooltipClass = TOOLTIPS_CLASSA;
// The class library's default window class (CS_DBLCLKS | CS_HREDRAW |
// CS_VREDRAW), registered by the module on first use.
constexpr const char* kDefaultWindowClass = "AfxWnd";
constexpr UINT kToolInfoSize = sizeof(TTTOOLINFOA);
constexpr int kMaxFramebufferSide = 16384;

// The instance handle of the module these sources are linked into (the
// control's DLL, or the program itself).
HINSTANCE GetModuleInstance();
// The last failure in words ("" after success), from FormatMessage.
const char* GetLastErrorText();

}  // namespace win
