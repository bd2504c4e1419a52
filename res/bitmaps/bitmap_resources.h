// The module's check-box bitmaps (ids 362 and 363), kept as letter grids in
// res/bitmaps/checkbox_*.txt and registered with the window layer's
// resource registry at start-up.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

constexpr unsigned kCheckBoxEmptyBitmap = 362;
constexpr unsigned kCheckBoxCrossedBitmap = 363;

struct GridBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, rows from the top
};

// Reads a letter grid: one row a line, '#' lines are comments; letters of
// the standard 16-colour palette (W white, G grey, K black, S silver, ...).
// False for an unknown letter, rows of unequal length or no rows.
bool ParseBitmapGrid(std::string_view text, GridBitmap* out);

// Registers 362 and 363; false when one could not be registered.
bool RegisterCheckBoxBitmaps();
