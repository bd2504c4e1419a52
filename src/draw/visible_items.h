// Rows and columns of many items (button bars, check lists) paint only what
// can be seen: the items whose cells meet the visible part of the surface,
// each with its caption cut to its own cell. A paint then costs what the
// window shows, whatever the count of items or the size of their text.
#pragma once

#include <cstdint>

#include "platform/user/user.h"

// Items first .. last - 1 are the ones to paint.
struct ItemSpan {
    int first = 0;
    int last = 0;
};

// Of `count` cells `step` pixels long, the first at `origin`, laid along x
// (or along y when `vertical`), those that meet the visible box of g_drawDC.
// Cells of no positive length cover nothing and are not seen.
ItemSpan VisibleItems(bool vertical, std::int64_t origin, std::int64_t step, int count);

// Draws with `draw` while g_drawDC's clip is cut to the cell (l, t) - (r, b),
// and puts the clip back after.
template <class Draw>
void DrawInCell(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, Draw draw);

// ---- implementation ----------------------------------------------------------------

void BeginCellClip(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);
void EndCellClip();

template <class Draw>
void DrawInCell(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b, Draw draw) {
    BeginCellClip(l, t, r, b);
    draw();
    EndCellClip();
}
