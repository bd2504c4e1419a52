// The modal-loop service of the window layer: popup menus, dialogs, the file
// dialog and message boxes run a nested message loop until they are done,
// while the rest of the application keeps painting and answering. A display
// may have answers queued for modal UI (the headless display does, for
// tests); a modal UI asks for one first. A loop that finds no input and no
// answer ends as dismissed, so nothing can hang a headless run.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/user/user.h"

namespace win {

enum class ModalKind {
    kMenu,    // TrackPopupMenu
    kFile,    // the file-open dialog
    kDialog,  // modal dialogs and message boxes
};

struct ModalAnswer {
    ModalKind kind = ModalKind::kDialog;
    // kMenu: the command chosen (0 = dismissed). kDialog: the result the
    // dialog ends with (IDOK, IDCANCEL, ...). kFile: IDOK or IDCANCEL.
    int result = 0;
    std::string path;  // kFile with IDOK: the path chosen
};

// The answer the display has queued for the next modal UI of this kind,
// consumed; none when nothing is queued.
std::optional<ModalAnswer> TakeModalAnswer(ModalKind kind);

// What a modal loop may do with each message before it is dispatched:
// return true when the loop consumed it (it is then not dispatched).
using ModalMessageFilter = std::function<bool(MSG& msg)>;

// Runs a nested message loop until done() returns true: posted messages,
// display input (through filter, then TranslateMessage/DispatchMessage),
// timers and paints. Returns true when done() became true; false when the
// loop ended because no input can come (the display said so), a WM_QUIT was
// taken (it is posted again for the outer loop) or the nesting is too deep
// (kMaxModalDepth); callers treat false as dismissal.
bool RunModalLoop(const std::function<bool()>& done, const ModalMessageFilter& filter = {});
constexpr int kMaxModalDepth = 32;
// How many modal loops are running now (0 outside any).
int GetModalDepth();

// The host's answer to whether the user has asked to stop what runs (Ctrl-C
// at the interpreter's terminal). A modal loop asks it at every round and
// ends as dismissed when it says yes, so that the call that opened the menu
// or dialog returns and the host can act on the request. Null (the default)
// never asks. Returns the previous check.
using InterruptCheck = bool (*)();
InterruptCheck SetInterruptCheck(InterruptCheck check);
bool InterruptRequested();

}  // namespace win
