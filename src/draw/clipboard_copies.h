// Copies for the clipboard: text, a window's picture in colour, and a
// two-colour version of it for printing.
#pragma once

#include <cstddef>
#include <string>

#include "platform/user/user.h"

// The text block the clipboard gets: zero-filled, text and terminator; a
// longer text gets a block of its own length plus the terminator.
constexpr std::size_t kClipboardTextBlockSize = 64535;

// CF_TEXT, up to the text's first NUL; hwnd owns the clipboard.
void CopyTextToClipboard(win::HWND hwnd, const std::string& text);
// Capture areas: the whole window with its frame, or the client area. Other
// values copy nothing and leave the clipboard as it is.
enum CaptureArea { kCaptureWindow = 0, kCaptureClient = 1 };
// CF_BITMAP of the window's area.
void CopyWindowToClipboard(win::HWND hwnd, int area);
// As CopyWindowToClipboard, with the colours found at the two key points
// made white and every other colour black.
void CopyWindowToClipboardMono(win::HWND hwnd, int area, int keyX1, int keyY1, int keyX2,
                               int keyY2);
