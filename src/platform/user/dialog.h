// Dialog windows built from templates in dialog units: the dialog class,
// the dialog items ("STATIC" texts and icons, "BUTTON" push buttons), the
// dialog keys (Enter = the default button, Escape = IDCANCEL, Tab = next
// item) and the conversion of dialog units to pixels from the template's
// font, as the system computes it. CDialog (afx.h) runs on top of these.
//
// RegisterStandardControls() (below) registers every standard control of
// the window layer; the window layer calls it once at start-up from
// RegisterStandardControlClasses() (standard_classes.cpp).
#pragma once

#include <string>

#include "platform/user/afx.h"

namespace win {

constexpr const char* kDialogClass = "#32770";
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr UINT STM_SETICON = 0x0170;
constexpr UINT STM_GETICON = 0x0171;
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

// A dialog's font when its template names none: 8-point "MS Sans Serif".
constexpr int kDefaultDialogPointSize = 8;
constexpr const char* kDefaultDialogFace = "MS Sans Serif";
// Longest caption or item text a dialog keeps (longer ones are cut).
constexpr std::size_t kMaxDialogText = 4096;

// The dialog base units of a font: cx the average width of "A".."Z" and
// "a".."z" rounded as the system rounds it ((width / 26 + 1) / 2), cy the
// font's character height (tmHeight). Falls back to the system font's units
// for a null or unknown font.
SIZE GetDialogBaseUnits(HFONT font);
// The font of a template: its face and point size at 96 dots per inch
// (height -MulDiv(points, 96, 72)), or the default dialog font. The caller
// deletes it.
HFONT CreateDialogFont(const DialogTemplate& tmpl);
// Dialog units to pixels with the given base units:
// x * cx / 4 and y * cy / 8, each rounded (MulDiv).
RECT DialogUnitsToPixels(const RECT& dlu, SIZE baseUnits);
// Converts a rectangle of dialog units of a dialog window to pixels.
BOOL MapDialogRect(HWND dialog, LPRECT rc);

// Creates a dialog window from a template: the window of the dialog class
// (bound to `object` when given, through CWnd::CreateEx) with a client area
// of the template's size, its items and its font. `child` makes it a child
// of `parent` at (0, 0) (property pages); otherwise a popup owned by
// `parent`, centred over it (or over the screen). Null on failure.
HWND CreateDialogWindow(const DialogTemplate& tmpl, HWND parent, bool child, CWnd* object);

// The dialog keys for a key that went down in `from` (an item of a dialog or
// the dialog itself): Enter presses the default push button (or the focused
// one), Escape sends IDCANCEL, Tab and Shift+Tab move the focus between
// WS_TABSTOP items. False when `from` is in no dialog or the key is none of
// these.
bool DialogHandleKey(HWND from, UINT vk);
// The dialog window `hwnd` belongs to (itself or an ancestor), or null.
HWND FindDialogOf(HWND hwnd);
// The id of the dialog's current default push button (the focused push
// button, else the BS_DEFPUSHBUTTON item); 0 when none.
int GetDefaultButtonId(HWND dialog);

// The procedures of the dialog class and its items.
LRESULT DialogWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers the dialog class, "STATIC" and "BUTTON" (idempotent).
void RegisterDialogClasses();

// Registers every standard control of the window layer: "EDIT",
// "tooltips_class32", the popup-menu window, the scroll-bar tracker and
// hooks, the dialog class, "STATIC" and "BUTTON". Called once by the window
// layer at start-up (RegisterStandardControlClasses); safe to call again.
void RegisterStandardControls();

}  // namespace win
