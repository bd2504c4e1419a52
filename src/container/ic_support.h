// The small handlers every IC shares: the notice to the container that the
// user operated an input IC, the right-button handler that shows the About
// box, the command handler of ICs without values, and the IC's own repaint.
#pragma once

#include <cstddef>

#include "platform/user/afx.h"

// RedrawWindow flags of every repaint: an immediate, complete redraw.
constexpr win::UINT kRepaintFlags = win::RDW_INVALIDATE | win::RDW_ERASE | win::RDW_UPDATENOW;

// SendMessage(hParent, WM_COMMAND, id, ICNOTIFY_OPERATED), then
// SendMessage(hParent, WM_SIZE, SIZE_RESTORED, 400).
void NotifyContainer(win::HWND hParent, int id);

// The WM_RBUTTONDOWN handler of every IC: shows the About box modally and,
// once it is closed, passes the message on to default processing. The point
// and flags are not used.
void OnICRButtonDown(win::CWnd* ic, win::UINT flags, win::CPoint pt);

// The OnCommand of ICs without values: repaints the IC on a refresh (wParam
// and lParam both 9999), then passes the code on to the default command
// handling with lParam 0 and returns its result.
win::BOOL OnCommandNoValues(win::CWnd* ic, win::WPARAM wParam, win::LPARAM lParam);

// The OnCommand of ICs whose one value answers every channel: GETVALUE
// writes it into all four values, SETVALUE stores values[0] and repaints,
// a refresh repaints; then the code goes on to the default command handling
// with lParam 0, whose result is returned.
win::BOOL OnCommandOneValue(win::CWnd* ic, win::WPARAM wParam, win::LPARAM lParam, double* value);

// The same for ICs whose value is an int (a state, a selection): SETVALUE
// stores values[0] truncated toward zero (NaN reads as 0, values beyond int
// saturate).
win::BOOL OnCommandIntValue(win::CWnd* ic, win::WPARAM wParam, win::LPARAM lParam, int* value);

// Copies src into dst (size bytes), cut to size - 1 characters and always
// terminated; a null src reads as the empty text. The ICs' labels and
// commands are kept this way.
void CopyBoundedText(char* dst, std::size_t size, const char* src);

// The window rectangle (x, y, x + w, y + h) of an IC; far edges beyond
// int's range saturate rather than overflow.
win::RECT ICWindowRect(int x, int y, int w, int h);

// RedrawWindow(ic, NULL, NULL, kRepaintFlags).
void RepaintIC(win::CWnd* ic);

// The About box lives with the control module, above the ICs: the module
// installs the operation that shows it. Until then a right click shows
// nothing.
using AboutBoxFunction = void (*)();
void SetAboutBoxFunction(AboutBoxFunction show);
void ShowICAboutBox();
