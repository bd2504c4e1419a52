// A balanced union of many regions (see region_union.h).
#include "platform/gdi/region_union.h"

#include <utility>

#include "platform/gdi/gdi.h"

namespace win::gdi {

void RegionUnion::Add(Region piece) {
    if (piece.Empty()) return;
    partials_.push_back({std::move(piece), 1});
    // Two neighbours of equal weight join, as the carries of a binary count:
    // at most log2(n) partials, each piece merged about log2(n) times.
    while (partials_.size() >= 2 &&
           partials_[partials_.size() - 2].pieces <= partials_.back().pieces) {
        Partial last = std::move(partials_.back());
        partials_.pop_back();
        Partial& into = partials_.back();
        Region::CombineInto(into.region, last.region, RGN_OR, &into.region);
        into.pieces += last.pieces;
    }
}

void RegionUnion::TakeInto(Region* out) {
    *out = Region();
    // Smallest first, so that each step is about the size of what it adds.
    for (auto it = partials_.rbegin(); it != partials_.rend(); ++it)
        Region::CombineInto(*out, it->region, RGN_OR, out);
    partials_.clear();
}

}  // namespace win::gdi
