// A region as GDI keeps it: y-x banded rectangles (rows of equal top and
// bottom, sorted by left, never touching inside a row, equal neighbouring
// rows merged), so equal areas always have equal rectangle lists.
#pragma once

#include <vector>

#include "platform/gdi/wintypes.h"

namespace win::gdi {

class Region {
  public:
    Region() = default;
    static Region FromRect(int l, int t, int r, int b);  // corners in any order
    // GDI's rounded rectangle region (also the ellipse region with w, h = box size).
    static Region FromRoundRect(int l, int t, int r, int b, int w, int h);
    // Scan conversion of polygons (ALTERNATE or WINDING); polygons of fewer than
    // 2 points add nothing.
    // `rows`, when given, limits the result to those rows (drawing needs only
    // the rows of its clip), which bounds the work for huge polygons.
    static Region FromPolygons(const POINT* pts, const int* counts, int polygons, int mode,
                               const RECT* rows = nullptr);

    // GDI combine: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a minus b), RGN_COPY (a).
    static Region Combine(const Region& a, const Region& b, int mode);
    // The same into *out, reusing its storage; out may be a or b.
    static void CombineInto(const Region& a, const Region& b, int mode, Region* out);

    // The part of `r`, moved by (dx, dy), that lies inside `box`: the work
    // is that of the rows inside the box, however large `r` is.
    static Region MovedPartIn(const Region& r, int dx, int dy, const RECT& box);

    void Offset(int dx, int dy);
    void AddRect(const RECT& rc);  // union with one rectangle
    bool Contains(int x, int y) const;
    bool Overlaps(const RECT& rc) const;
    bool Empty() const { return rects_.empty(); }
    int Type() const;  // NULLREGION, SIMPLEREGION, COMPLEXREGION
    const RECT& Box() const { return box_; }
    const std::vector<RECT>& Rects() const { return rects_; }
    bool operator==(const Region& o) const;

    // Builds a region from rows of (top, bottom, sorted disjoint x spans);
    // used by the constructors above.
    static Region FromBandedRects(std::vector<RECT> rects);

  private:
    void Normalize();    // merge rows, compute the box
    void ComputeBox();   // box of rects_
    void CheckBanded();  // sets banded_ from rects_
    static void CombineGeneric(const Region& a, const Region& b, int mode, Region* out);
    // One rectangle a row (empty ones skipped), rows top-down.
    static Region FromRows(const std::vector<RECT>& rows);
    // FromPolygons of one 3-point polygon.
    static Region FromTriangle(const POINT* pts, const RECT* rows);
    std::vector<RECT> rects_;
    RECT box_{0, 0, 0, 0};
    // Rows in strict top-down order, spans sorted and apart, equal rows merged:
    // what every constructor gives. Only an Offset that wraps coordinates
    // breaks it; such regions take the general (slower) combine.
    bool banded_ = true;
};

}  // namespace win::gdi
