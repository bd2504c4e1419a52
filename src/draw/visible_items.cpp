#include "draw/visible_items.h"

#include <algorithm>
#include <climits>

#include "draw/draw_context.h"

using namespace win;

namespace {

int Saturate(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

}  // namespace

ItemSpan VisibleItems(bool vertical, std::int64_t origin, std::int64_t step, int count) {
    if (count <= 0 || step <= 0) return {};
    RECT box{};
    if (GetClipBox(g_drawDC, &box) == ERROR) return {0, count};
    const std::int64_t lo = vertical ? box.top : box.left;
    const std::int64_t hi = vertical ? box.bottom : box.right;
    // Cell i covers origin + i * step .. origin + (i + 1) * step.
    const std::int64_t first = std::max<std::int64_t>(0, (lo - origin) / step - 1);
    const std::int64_t last = std::min<std::int64_t>(count, (hi - origin) / step + 2);
    if (first >= last) return {};
    return {static_cast<int>(first), static_cast<int>(last)};
}

void BeginCellClip(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) {
    SaveDC(g_drawDC);
    IntersectClipRect(g_drawDC, Saturate(l), Saturate(t), Saturate(r), Saturate(b));
}

void EndCellClip() {
    RestoreDC(g_drawDC, -1);
}
