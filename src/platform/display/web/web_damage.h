// The parts of one window a viewer has yet to receive. Rectangles are
// merged as they come: one inside another disappears, and past
// kMaxDamageRects they collapse into their bounding box, so a viewer that
// cannot keep up costs a fixed amount of memory and later gets the newest
// pixels of the whole area in one go.
#pragma once

#include <vector>

#include "platform/gdi/wintypes.h"

namespace win {

constexpr std::size_t kMaxDamageRects = 16;

class WebDamage {
  public:
    // Adds a rectangle (empty ones are ignored).
    void Add(const RECT& r);
    bool Empty() const { return m_rects.empty(); }
    std::size_t Count() const { return m_rects.size(); }
    // The rectangles clipped to 0,0-width,height, and clears them.
    std::vector<RECT> Take(int width, int height);
    void Clear() { m_rects.clear(); }

  private:
    std::vector<RECT> m_rects;
};

}  // namespace win
