/*
 * Works out where a button's caption goes from the face size, alignment and point size, then draws
 * it.
 */
#include "ics/button_caption.h"

#include <algorithm>
#include <cstdint>

#include "container/truncate.h"
#include "draw/toolkit.h"

void DrawButtonCaption(int w, int h, int align, int colour, int pointSize, int style,
                       const char* text) {
    // Subtracting in 64 bits cannot overflow; the clamp brings the result back into int range.
    const std::int64_t top =
        h / 2 - static_cast<std::int64_t>(TruncateToInt(pointSize * kTextCentring));
    const int y = static_cast<int>(std::clamp<std::int64_t>(top, INT32_MIN, INT32_MAX));
    int x = 0;
    // For w = 100, x becomes 6, 50 or 94.
    switch (align) {
        case 0:
            x = 6;
            break;
        case 1:
            x = w / 2;
            break;
        case 2:
            x = w - 6;
            break;
        default:
            return;
    }
    DrawTextAt(x, y, colour, align, pointSize, style, text);
}
