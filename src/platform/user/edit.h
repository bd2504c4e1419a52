// The standard single-line "EDIT" control: text with a caret and a
// selection, typing, mouse and keyboard selection, clipboard keys, automatic
// horizontal scrolling, alignment, a bounded text length and the EN_
// notifications to the parent.
//
// The control keeps its state per window, not in a class-library object, so
// a CEdit (or a class derived from it) that subclasses the window reaches it
// through Default(): EditWndProc is the class's own procedure.
#pragma once

#include <string>

#include "platform/user/user.h"

namespace win {

// Messages and codes of the edit control not declared in user.h.
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr UINT EM_GETRECT = 0x00B2;
constexpr UINT EM_CANUNDO = 0x00C6;
constexpr UINT EM_UNDO = 0x00C7;
constexpr UINT EM_EMPTYUNDOBUFFER = 0x00CD;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_SETMARGINS = 0x00D3;
constexpr UINT EM_GETMARGINS = 0x00D4;
constexpr UINT WM_UNDO = 0x0304;
constexpr WPARAM EC_LEFTMARGIN = 0x0001;
constexpr WPARAM EC_RIGHTMARGIN = 0x0002;
constexpr WORD EC_USEFONTINFO = 0xFFFF;
constexpr WORD EN_UPDATE = 0x0400;
constexpr WORD EN_MAXTEXT = 0x0501;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Default and largest text lengths of a single-line edit control.
constexpr int kEditDefaultLimit = 30000;
constexpr int kEditMaxLimit = 0x7FFFFFFE;

// The procedure of the "EDIT" class.
LRESULT EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Registers the "EDIT" class (idempotent).
void RegisterEditClass();

// What the control shows, for tests and snapshots: the text, the selection
// (start <= end), the caret, the horizontal scroll offset in pixels and the
// caret's x in client coordinates. False for a window that is not an edit
// control.
struct EditViewState {
    std::string text;
    int selStart = 0;
    int selEnd = 0;
    int caret = 0;
    int scrollX = 0;
    int caretX = 0;
    bool focused = false;
};
bool GetEditViewState(HWND hwnd, EditViewState* out);

}  // namespace win
