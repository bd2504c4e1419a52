// The union of many small regions (a wide pen's segment bodies, caps and
// joins). Adding each piece to a growing whole costs the whole's size every
// time, n pieces O(n x total); here a piece joins one of about its own size
// first (a binary counter of partial unions), so n pieces cost about
// O(total log n). Banded regions are canonical, so the order of the unions
// changes nothing in the result.
#pragma once

#include <vector>

#include "platform/gdi/region.h"

namespace win::gdi {

class RegionUnion {
  public:
    void Add(Region piece);
    // The union of every piece added, into *out (which is replaced); the
    // pieces are gone afterwards.
    void TakeInto(Region* out);

  private:
    struct Partial {
        Region region;
        std::size_t pieces;  // how many pieces it joins
    };
    std::vector<Partial> partials_;  // pieces decreasing from the front
};

}  // namespace win::gdi
