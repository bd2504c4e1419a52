// Merging a viewer's damaged rectangles.
#include "platform/display/web/web_damage.h"

#include <algorithm>

namespace win {

namespace {

bool IsEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlaps(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

}  // namespace

void WebDamage::Add(const RECT& r) {
    if (IsEmpty(r)) return;
    RECT add = r;
    // Overlapping rectangles join, so that no pixel is sent twice in a round.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto it = m_rects.begin(); it != m_rects.end(); ++it) {
            if (Contains(*it, add)) return;
            if (Contains(add, *it) || Overlaps(*it, add)) {
                add = Union(add, *it);
                m_rects.erase(it);
                merged = true;
                break;
            }
        }
    }
    if (m_rects.size() >= kMaxDamageRects) {
        for (const RECT& e : m_rects) add = Union(add, e);
        m_rects.clear();
    }
    m_rects.push_back(add);
}

std::vector<RECT> WebDamage::Take(int width, int height) {
    std::vector<RECT> out;
    for (RECT r : m_rects) {
        r.left = std::max(0, r.left);
        r.top = std::max(0, r.top);
        r.right = std::min(width, r.right);
        r.bottom = std::min(height, r.bottom);
        if (!IsEmpty(r)) out.push_back(r);
    }
    m_rects.clear();
    return out;
}

}  // namespace win
