// Input as a page sends it: one WebSocket binary message per event.
//
// Pointer, wheel and key events are 16-byte records, little-endian:
//   byte 0 kind, byte 1 argument, bytes 2-3 zero,
//   bytes 4-7 x, bytes 8-11 y (int32, page pixels from the control window's
//   top-left corner), bytes 12-15 value (int32).
//   kMove:  argument 0.                       kWheel: value the wheel delta.
//   kDown, kUp: argument 0 left, 2 right.     kKey:   argument 1 down, 0 up;
//                                                     value a virtual key.
// kText is byte 0 followed by 1 to kMaxWebText bytes of UTF-8: the characters
// typed. Anything else is malformed and closes the connection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/user/display_port.h"

namespace win {

constexpr std::size_t kWebInputRecord = 16;
constexpr std::size_t kMaxWebText = 256;
// Page coordinates further than this from the control window are refused.
constexpr int kMaxWebCoordinate = 1 << 16;
// Largest wheel delta of one event (a few notches).
constexpr int kMaxWebWheel = 120 * 16;

struct WebInput {
    enum Kind : std::uint8_t { kMove = 1, kDown = 2, kUp = 3, kWheel = 4, kKey = 5, kText = 6 };
    Kind kind = kMove;
    int x = 0, y = 0;
    MouseButton button = MouseButton::kLeft;
    bool down = false;
    int value = 0;     // virtual key or wheel delta
    std::string text;  // kText: Windows-1252 bytes, no NUL
};

// The event in the message, or none when the message is malformed.
std::optional<WebInput> ParseWebInput(const std::uint8_t* data, std::size_t size);

// Window texts are Windows-1252; pages speak UTF-8. A character without a
// place in Windows-1252 becomes '?'; malformed UTF-8 yields none.
std::optional<std::string> PageTextToWindowText(const std::uint8_t* data, std::size_t size);
std::string WindowTextToPageText(const std::string& text);

}  // namespace win
