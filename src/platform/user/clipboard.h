// The display side of the in-process clipboard: a display that publishes the
// clipboard to a desktop (X11) reads what the application put there, learns
// of changes through DisplayPort::ClipboardChanged (and the hook below), and
// can bring in text that the desktop offers. The application side is the
// Win32 clipboard of user.h (OpenClipboard ... CloseClipboard).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/user/user.h"

namespace win {

// Largest block GlobalAlloc hands out; larger requests fail.
constexpr std::size_t kMaxGlobalBlock = std::size_t{256} << 20;

// Called after every CloseClipboard that changed the contents and after
// SetClipboardTextFromDesktop, in addition to DisplayPort::ClipboardChanged.
// An empty function removes the hook.
void SetClipboardChangedHook(std::function<void()> hook);
// Counts changes of the contents (GetClipboardSequenceNumber).
DWORD GetClipboardSequence();
// The CF_TEXT contents up to its first NUL (bounded by the block's size).
std::optional<std::string> GetClipboardText();
// The CF_BITMAP contents (owned by the clipboard; do not delete).
HBITMAP GetClipboardBitmap();
// Replaces the contents with text from outside the process (a paste from
// the desktop). Fails while the application has the clipboard open.
bool SetClipboardTextFromDesktop(const std::string& text);

}  // namespace win
