// What passes between the window layer and the display that shows its
// windows. The window layer owns every window, its framebuffer and its
// messages; a display (headless memory screen, X11) decides where top-level
// windows appear, presents the pixels the window layer reports as damaged,
// feeds input back in through the Deliver* calls below, and tells modal loops
// how to wait.
//
// The interface lives here, in the window layer, so that the layer can call
// the display without knowing any display: displays derive from DisplayPort
// (through win::Display, platform/display/display.h) and install themselves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/gdi/surface.h"
#include "platform/user/modal.h"
#include "platform/user/user.h"

namespace win {

// What happened to a top-level window (a window without a parent).
enum class TopLevelChange {
    kCreated,   // exists, maybe not yet visible
    kShown,     // became visible
    kHidden,    // became invisible
    kMoved,     // position or size changed (the framebuffer follows the size)
    kZOrder,    // its place among the top-level windows changed
    kRegion,    // its window region changed
    kText,      // its title changed
    kDestroyed  // gone; the handle is no longer valid after this call
};

class DisplayPort {
  public:
    virtual ~DisplayPort() = default;

    // The screen's size in pixels (GetSystemMetrics(SM_CXSCREEN/SM_CYSCREEN)).
    virtual SIZE ScreenSize() const = 0;
    virtual void TopLevelChanged(HWND hwnd, TopLevelChange change) = 0;
    // Pixels of hwnd's framebuffer changed inside `rect` (window coordinates).
    virtual void Present(HWND hwnd, const RECT& rect) = 0;
    // Waits for display input for at most timeoutMs (0xFFFFFFFF: no limit)
    // and delivers what arrives through the Deliver* calls. Returns false
    // when no input can come (a headless display with nothing queued): a
    // modal loop then ends as dismissed and GetMessage returns FALSE.
    virtual bool WaitForInput(DWORD timeoutMs) = 0;
    // Milliseconds, monotonic: GetTickCount, message times, timers and the
    // double-click time all run on this clock.
    virtual DWORD TickCount() const = 0;
    // The answer queued for the next modal UI of this kind, consumed; none
    // when nothing is queued (the modal UI then runs on real input).
    virtual std::optional<ModalAnswer> TakeModalAnswer(ModalKind kind) = 0;
    // The in-process clipboard changed (see platform/user/clipboard.h).
    virtual void ClipboardChanged() {}
};

// The display windows are shown on. Null uninstalls: the window layer then
// runs on a built-in display of 1024 x 768 that shows nothing, has no input
// and a real clock. The caller keeps ownership.
void SetDisplayPort(DisplayPort* port);
DisplayPort* GetDisplayPort();  // never null

// ---- Input, as a display delivers it ---------------------------------------------
//
// Each call turns one piece of device input into window messages exactly as
// the system does: hit-testing through the top-level z-order, child z-order
// and window regions, capture, double-clicks (CS_DBLCLKS classes, the
// double-click time and rectangle), focus on click, Tab between WS_TABSTOP
// windows. The messages are put in the input queue and dispatched by the
// message pump (PeekMessage/GetMessage, modal loops, PumpPendingMessages).
// `time` is the event's time on the display clock.

enum class MouseButton { kLeft, kRight };
void DeliverMouseMove(POINT screen, DWORD time);
void DeliverMouseButton(MouseButton button, bool down, POINT screen, DWORD time);
void DeliverMouseWheel(int delta, POINT screen, DWORD time);
// Key down/up with its virtual key; keys that produce characters (letters,
// digits, space, Enter, Backspace, Tab, Escape) also produce WM_CHAR on
// TranslateMessage, as typed.
void DeliverKey(int vk, bool down, DWORD time);
// A typed character without a key (text input from an input method or a
// paste): one WM_CHAR to the focus window.
void DeliverChar(unsigned char ch, DWORD time);
// The keyboard left the process's windows (the desktop activated another
// application, a page lost its focus): the focus window loses the focus
// (WM_KILLFOCUS, no window gets it) and is remembered.
void DeliverFocusLost();
// The keyboard came back: the window that lost the focus gets it again, if
// it still exists and no window took the focus meanwhile.
void DeliverFocusGained();

// Dispatches everything pending (posted and input messages, timers due,
// paints) until nothing is left or `maxRounds` rounds of paints have run (a
// paint that keeps invalidating its own window cannot hang the caller).
// Returns the number of messages dispatched.
int PumpPendingMessages(int maxRounds = 16);
// Paints every window with a non-empty update region now (WM_NCPAINT,
// WM_ERASEBKGND, WM_PAINT), parents before children.
void UpdateAllWindows();

// ---- Top-level windows and their pixels ------------------------------------------

// Visible and hidden top-level windows, top of the z-order first (topmost
// windows before the others).
std::vector<HWND> GetTopLevelWindows();
// The framebuffer of a top-level window (its whole window rectangle, 32 bpp,
// window coordinates). False for a child or unknown window.
bool GetWindowFramebuffer(HWND hwnd, PixelView* out);
HBITMAP GetWindowFramebufferBitmap(HWND hwnd);
// The window's region in window coordinates copied into `out` (an existing
// region); false when the window has none.
bool CopyWindowRegion(HWND hwnd, HRGN out);
// Where the pointer is (kept by the Deliver* calls and SetCursorPos).
POINT GetCursorPosition();

}  // namespace win
