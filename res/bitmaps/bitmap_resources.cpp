#include "res/bitmaps/bitmap_resources.h"

#include "platform/user/resources.h"

// The grids' texts, generated from the .txt files at configure time.
extern const char* const kCheckBox362Grid;
extern const char* const kCheckBox363Grid;

namespace {

// Letters of the standard 16-colour palette used by the grids.
bool LetterColour(char c, std::uint32_t* out) {
    switch (c) {
        case 'K':
            *out = 0x000000;
            return true;  // black
        case 'G':
            *out = 0x808080;
            return true;  // grey
        case 'S':
            *out = 0xC0C0C0;
            return true;  // silver
        case 'W':
            *out = 0xFFFFFF;
            return true;  // white
        case 'R':
            *out = 0xFF0000;
            return true;  // red
        case 'L':
            *out = 0x00FF00;
            return true;  // lime
        case 'B':
            *out = 0x0000FF;
            return true;  // blue
        case 'Y':
            *out = 0xFFFF00;
            return true;  // yellow
        case 'M':
            *out = 0x800000;
            return true;  // maroon
        case 'N':
            *out = 0x000080;
            return true;  // navy
        default:
            return false;
    }
}

bool RegisterGrid(unsigned id, const char* text) {
    GridBitmap grid;
    return ParseBitmapGrid(text, &grid) &&
           win::RegisterBitmapResource(id, grid.width, grid.height, std::move(grid.pixels));
}

}  // namespace

bool ParseBitmapGrid(std::string_view text, GridBitmap* out) {
    GridBitmap grid;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (grid.height > 0 && static_cast<int>(line.size()) != grid.width) return false;
        grid.width = static_cast<int>(line.size());
        for (char c : line) {
            std::uint32_t colour;
            if (!LetterColour(c, &colour)) return false;
            grid.pixels.push_back(colour);
        }
        ++grid.height;
    }
    if (grid.height == 0) return false;
    *out = std::move(grid);
    return true;
}

bool RegisterCheckBoxBitmaps() {
    bool empty = RegisterGrid(kCheckBoxEmptyBitmap, kCheckBox362Grid);
    bool crossed = RegisterGrid(kCheckBoxCrossedBitmap, kCheckBox363Grid);
    return empty && crossed;
}
