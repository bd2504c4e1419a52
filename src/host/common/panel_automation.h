// What the hosts' automation functions do once they have read their
// arguments: pictures of a control's client area, and one action of the user
// (a click, a drag, typed text, a key) delivered at a client point as the
// display in use delivers input. Each host reads and checks its own
// arguments and words its own errors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/wintypes.h"

// The client area of hwnd as it is composed in its top-level window's
// framebuffer (the IC windows in place, after what is pending has painted),
// clipped to that framebuffer. Pixels are 0x00RRGGBB, row after row.
struct ClientPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};
bool CaptureClientArea(win::HWND hwnd, ClientPicture* picture);
// The same picture written to a PNG file; false when there is none or the
// file cannot be written.
bool SnapshotClientArea(win::HWND hwnd, const std::string& path);

enum class InputKind {
    kButtonDown,   // "lbuttondown"
    kButtonUp,     // "lbuttonup"
    kMouseMove,    // "mousemove"
    kDoubleClick,  // "lbuttondblclk"
    kRightDown,    // "rbuttondown"
    kRightUp,      // "rbuttonup"
    kClick,        // "click": down and up
    kDrag,         // "drag": down, moves to the end point, up there
    kText,         // "text": characters typed into the focused window
    kKey,          // "key": a named key pressed and released
    kClose,        // "close": the user closes the control's window (its
                   // frame's close button); the point is not used
};

// False for a name that is none of the kinds above (in any case).
bool InputKindFromName(const std::string& name, InputKind* kind);
// The virtual-key code of a key name ("return", "tab", "escape", "backspace",
// "delete", "left", "right", "up", "down", "home", "end", "pageup",
// "pagedown", "space", and "enter" for "return"), in any case; 0 for any
// other name.
int KeyCodeFromName(const std::string& name);

struct InputAction {
    InputKind kind = InputKind::kClick;
    win::POINT at{0, 0};   // client coordinates of the control's window
    win::POINT end{0, 0};  // kDrag: the end point, client coordinates
    std::string text;      // kText
    int key = 0;           // kKey: a virtual-key code
};

// Delivers the action to the window under the point (or the one that has
// captured the mouse) and handles what it leads to before returning. On the
// headless display each call is a separate action of the user: its clock
// first moves past the double-click time.
void DeliverInputAction(win::HWND hwnd, const InputAction& action);
