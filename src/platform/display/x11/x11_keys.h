// Keyboard and text conversions between X11 and the window layer.
#pragma once

#include <string>

namespace win {

// The virtual key of a key that acts rather than types (Enter, Tab,
// Backspace, Escape, Delete, arrows, Home, End, Page Up/Down, Shift,
// Control); 0 for keys that type characters, which reach the window layer as
// the characters themselves.
int VirtualKeyFromKeysym(unsigned long keysym);

// Window texts are Windows-1252 bytes; X11 speaks UTF-8 and Latin-1.
// Characters that have no place in the target become '?'.
std::string Cp1252ToUtf8(const std::string& text);
std::string Utf8ToCp1252(const std::string& text);
std::string Cp1252ToLatin1(const std::string& text);

}  // namespace win
