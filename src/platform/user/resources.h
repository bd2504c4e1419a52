// The module's resources as data: the module registers its bitmaps, icons
// and strings by id at start-up, and LoadBitmapA / LoadIconA / LoadStringA /
// DrawIcon serve them. Pixels are 0x00RRGGBB (bitmaps) or 0xAARRGGBB (icons,
// alpha 0 is transparent, anything else is drawn opaque), rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/user/user.h"

namespace win {

// Largest resource bitmap or icon side accepted.
constexpr int kMaxResourceSide = 4096;
// Longest resource string kept (longer ones are cut).
constexpr std::size_t kMaxResourceString = 4096;

// Each registration replaces an earlier one with the same id. False (and
// nothing registered) for a zero size, a side beyond kMaxResourceSide or a
// pixel count that does not match.
bool RegisterBitmapResource(UINT id, int width, int height, std::vector<std::uint32_t> pixels);
bool RegisterIconResource(UINT id, int width, int height, std::vector<std::uint32_t> argb);
void RegisterStringResource(UINT id, std::string text);
// Forgets every registered resource (icons already loaded stay drawable
// until then; their handles become unknown afterwards).
void ClearResources();

}  // namespace win
