// Region algebra over y-x banded rectangles, and GDI's scan conversion of
// rounded rectangles, ellipses and polygons into such rectangles.
#include "platform/gdi/region.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <list>

#include "platform/gdi/gdi.h"

namespace win::gdi {
namespace {

// Polygon scan conversion visits every row between the polygon's top and
// bottom; rows beyond this distance from the origin are never scanned, so a
// polygon with coordinates near 2^31 costs bounded time.
constexpr int kScanLimit = 1 << 20;

int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

struct Span {
    int left;
    int right;
};

// One band of a banded rectangle list: rects [begin, end) share top/bottom.
struct Band {
    int top;
    int bottom;
    std::size_t begin;
    std::size_t end;
};

std::vector<Band> BandsOf(const std::vector<RECT>& rects) {
    std::vector<Band> bands;
    std::size_t i = 0;
    while (i < rects.size()) {
        std::size_t j = i + 1;
        while (j < rects.size() && rects[j].top == rects[i].top) ++j;
        bands.push_back({rects[i].top, rects[i].bottom, i, j});
        i = j;
    }
    return bands;
}

bool Apply(int mode, bool a, bool b) {
    switch (mode) {
        case RGN_AND:
            return a && b;
        case RGN_OR:
            return a || b;
        case RGN_XOR:
            return a != b;
        case RGN_DIFF:
            return a && !b;
        default:
            return a;
    }
}

// Spans of one row combined by mode; inputs sorted and disjoint.
void CombineSpans(const RECT* a, const RECT* ae, const RECT* b, const RECT* be, int mode,
                  std::vector<Span>* out) {
    out->clear();
    std::vector<int> xs;
    xs.reserve(2 * ((ae - a) + (be - b)));
    for (const RECT* p = a; p != ae; ++p) xs.insert(xs.end(), {p->left, p->right});
    for (const RECT* p = b; p != be; ++p) xs.insert(xs.end(), {p->left, p->right});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    const RECT* pa = a;
    const RECT* pb = b;
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        int x = xs[i];
        while (pa != ae && pa->right <= x) ++pa;
        while (pb != be && pb->right <= x) ++pb;
        bool inA = pa != ae && pa->left <= x;
        bool inB = pb != be && pb->left <= x;
        if (!Apply(mode, inA, inB)) continue;
        if (!out->empty() && out->back().right == x)
            out->back().right = xs[i + 1];
        else
            out->push_back({x, xs[i + 1]});
    }
}

}  // namespace

Region Region::FromRect(int l, int t, int r, int b) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    Region rgn;
    if (l != r && t != b) {
        rgn.rects_.push_back({l, t, r, b});
        rgn.box_ = {l, t, r, b};
    }
    return rgn;
}

Region Region::FromBandedRects(std::vector<RECT> rects) {
    rects.erase(
        std::remove_if(rects.begin(), rects.end(),
                       [](const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }),
        rects.end());
    std::stable_sort(rects.begin(), rects.end(), [](const RECT& p, const RECT& q) {
        return p.top != q.top ? p.top < q.top : p.left < q.left;
    });
    Region rgn;
    // Merge touching or overlapping spans inside each row.
    for (const RECT& r : rects) {
        if (!rgn.rects_.empty()) {
            RECT& last = rgn.rects_.back();
            if (last.top == r.top && last.bottom == r.bottom && r.left <= last.right) {
                last.right = std::max(last.right, r.right);
                continue;
            }
        }
        rgn.rects_.push_back(r);
    }
    rgn.Normalize();
    return rgn;
}

void Region::Normalize() {
    // Coalesce vertically adjacent bands with identical spans.
    std::vector<RECT> out;
    out.reserve(rects_.size());
    std::size_t prevBegin = 0, prevEnd = 0;  // last band in out
    for (const Band& band : BandsOf(rects_)) {
        std::size_t n = band.end - band.begin;
        bool merge =
            prevEnd > prevBegin && out[prevBegin].bottom == band.top && prevEnd - prevBegin == n;
        for (std::size_t i = 0; merge && i < n; ++i) {
            const RECT& p = out[prevBegin + i];
            const RECT& q = rects_[band.begin + i];
            merge = p.left == q.left && p.right == q.right;
        }
        if (merge) {
            for (std::size_t i = prevBegin; i < prevEnd; ++i) out[i].bottom = band.bottom;
            continue;
        }
        prevBegin = out.size();
        out.insert(out.end(), rects_.begin() + band.begin, rects_.begin() + band.end);
        prevEnd = out.size();
    }
    rects_ = std::move(out);
    if (rects_.empty()) {
        box_ = {0, 0, 0, 0};
        return;
    }
    box_ = {rects_.front().left, rects_.front().top, rects_.front().right, rects_.back().bottom};
    for (const RECT& r : rects_) {
        box_.left = std::min(box_.left, r.left);
        box_.right = std::max(box_.right, r.right);
    }
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    if (mode == RGN_AND && (a.Empty() || b.Empty())) return Region();
    if (b.Empty() && mode != RGN_AND) return a;
    if (a.Empty() && (mode == RGN_OR || mode == RGN_XOR)) return b;
    if (a.Empty()) return Region();
    std::vector<Band> ba = BandsOf(a.rects_), bb = BandsOf(b.rects_);
    std::vector<RECT> out;
    std::vector<Span> spans;
    std::size_t ia = 0, ib = 0;
    int y = std::min(ba.front().top, bb.front().top);
    while (ia < ba.size() || ib < bb.size()) {
        bool coverA = ia < ba.size() && ba[ia].top <= y;
        bool coverB = ib < bb.size() && bb[ib].top <= y;
        int y1 = INT32_MAX;
        if (ia < ba.size()) y1 = std::min(y1, coverA ? ba[ia].bottom : ba[ia].top);
        if (ib < bb.size()) y1 = std::min(y1, coverB ? bb[ib].bottom : bb[ib].top);
        if (coverA || coverB) {
            const RECT* pa = coverA ? a.rects_.data() + ba[ia].begin : nullptr;
            const RECT* pae = coverA ? a.rects_.data() + ba[ia].end : nullptr;
            const RECT* pb = coverB ? b.rects_.data() + bb[ib].begin : nullptr;
            const RECT* pbe = coverB ? b.rects_.data() + bb[ib].end : nullptr;
            CombineSpans(pa, pae, pb, pbe, mode, &spans);
            for (const Span& s : spans) out.push_back({s.left, y, s.right, y1});
        }
        y = y1;
        while (ia < ba.size() && ba[ia].bottom <= y) ++ia;
        while (ib < bb.size() && bb[ib].bottom <= y) ++ib;
    }
    Region rgn;
    rgn.rects_ = std::move(out);
    rgn.Normalize();
    return rgn;
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left = WrapAdd(r.left, dx);
        r.right = WrapAdd(r.right, dx);
        r.top = WrapAdd(r.top, dy);
        r.bottom = WrapAdd(r.bottom, dy);
    }
    if (!rects_.empty()) {
        box_.left = WrapAdd(box_.left, dx);
        box_.right = WrapAdd(box_.right, dx);
        box_.top = WrapAdd(box_.top, dy);
        box_.bottom = WrapAdd(box_.bottom, dy);
    }
}

void Region::AddRect(const RECT& rc) {
    *this = Combine(*this, FromRect(rc.left, rc.top, rc.right, rc.bottom), RGN_OR);
}

bool Region::Contains(int x, int y) const {
    if (rects_.empty() || x < box_.left || x >= box_.right || y < box_.top || y >= box_.bottom)
        return false;
    auto it = std::lower_bound(rects_.begin(), rects_.end(), y,
                               [](const RECT& r, int v) { return r.bottom <= v; });
    for (; it != rects_.end() && it->top <= y; ++it)
        if (x >= it->left && x < it->right) return true;
    return false;
}

bool Region::Overlaps(const RECT& in) const {
    RECT rc = in;
    if (rc.left > rc.right) std::swap(rc.left, rc.right);
    if (rc.top > rc.bottom) std::swap(rc.top, rc.bottom);
    for (const RECT& r : rects_) {
        if (r.top >= rc.bottom) break;
        if (r.bottom > rc.top && r.right > rc.left && r.left < rc.right) return true;
    }
    return false;
}

int Region::Type() const {
    if (rects_.empty()) return NULLREGION;
    return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::operator==(const Region& o) const {
    if (rects_.size() != o.rects_.size()) return false;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const RECT &p = rects_[i], &q = o.rects_[i];
        if (p.left != q.left || p.top != q.top || p.right != q.right || p.bottom != q.bottom)
            return false;
    }
    return true;
}

// GDI's rounded rectangle: the corners are quarters of a w x h ellipse traced
// by an integer midpoint algorithm; the right and bottom edges are excluded
// once more than the box itself excludes them.
Region Region::FromRoundRect(int l, int t, int r, int b, int w, int h) {
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    r = WrapAdd(r, -1);
    b = WrapAdd(b, -1);
    std::int64_t boxW = static_cast<std::int64_t>(r) - l, boxH = static_cast<std::int64_t>(b) - t;
    std::int64_t ew = std::min<std::int64_t>(boxW, std::llabs(static_cast<long long>(w)));
    std::int64_t eh = std::min<std::int64_t>(boxH, std::llabs(static_cast<long long>(h)));
    if (ew < 2 || eh < 2) return FromRect(l, t, r, b);
    // Rows beyond any surface are not needed to be exact but must stay bounded.
    if (eh > 4 * kScanLimit) return FromRect(l, t, r, b);
    const std::int64_t a = ew - 1, bb = eh - 1;
    const std::int64_t asq = 8 * a * a, bsq = 8 * bb * bb;
    std::int64_t dx = 4 * bb * bb * (1 - a);
    std::int64_t dy = 4 * a * a * (1 + (bb % 2));
    std::int64_t err = dx + dy + a * a * (bb % 2);
    std::vector<RECT> rows(static_cast<std::size_t>(eh));
    std::int64_t x = 0, y = eh / 2;
    rows[y].left = l;
    rows[y].right = r;
    while (x <= ew / 2) {
        std::int64_t e2 = 2 * err;
        if (e2 >= dx) {
            ++x;
            err += dx += bsq;
        }
        if (e2 <= dy) {
            ++y;
            err += dy += asq;
            if (y < eh) {
                rows[y].left = static_cast<int>(l + x);
                rows[y].right = static_cast<int>(r - x);
            }
        }
    }
    std::int64_t i = 0;
    for (; i < eh / 2; ++i) {
        rows[i].left = rows[bb - i].left;
        rows[i].right = rows[bb - i].right;
        rows[i].top = static_cast<int>(t + i);
        rows[i].bottom = rows[i].top + 1;
    }
    for (; i < eh; ++i) {
        rows[i].top = static_cast<int>(b - eh + i);
        rows[i].bottom = rows[i].top + 1;
    }
    rows[eh / 2].top = static_cast<int>(t + eh / 2);  // the straight sides
    return FromBandedRects(std::move(rows));
}

namespace {

// Integer edge walker of polygon scan conversion: x of the edge at each row,
// rounded so that a span takes the pixels whose centres lie inside.
struct EdgeWalker {
    std::int64_t minor = 0;  // x at the current row
    std::int64_t d = 0, m = 0, m1 = 0, incr1 = 0, incr2 = 0;

    void Init(std::int64_t dy, std::int64_t x1, std::int64_t x2) {
        minor = x1;
        std::int64_t dx = x2 - x1;
        if (dx < 0) {
            m = dx / dy;
            m1 = m - 1;
            incr1 = -2 * dx + 2 * dy * m1;
            incr2 = -2 * dx + 2 * dy * m;
            d = 2 * m * dy - 2 * dx - 2 * dy;
        } else {
            m = dx / dy;
            m1 = m + 1;
            incr1 = 2 * dx - 2 * dy * m1;
            incr2 = 2 * dx - 2 * dy * m;
            d = -2 * m * dy + 2 * dx;
        }
    }
    // The state after k rows in one go (closed form of k calls of Step).
    void Advance(std::int64_t k, std::int64_t dy) {
        using Wide = __int128;
        std::int64_t r = 0;
        if (m1 > 0) {  // moving right: r = dx mod dy
            r = incr2 / 2;
            Wide extra = (static_cast<Wide>(k) * r + dy - 1) / dy;
            minor += static_cast<std::int64_t>(static_cast<Wide>(k) * m + extra);
            d = static_cast<std::int64_t>(2 * static_cast<Wide>(r) * (k + 1) -
                                          2 * static_cast<Wide>(dy) * extra);
        } else {            // moving left
            r = incr2 / 2;  // |dx mod dy|
            Wide extra = static_cast<Wide>(k) * r / dy;
            minor += static_cast<std::int64_t>(static_cast<Wide>(k) * m - extra);
            d = static_cast<std::int64_t>(2 * static_cast<Wide>(r) * (k + 1) -
                                          2 * static_cast<Wide>(dy) * (1 + extra));
        }
    }
    void Step() {
        bool big = m1 > 0 ? d > 0 : d >= 0;
        if (big) {
            minor += m1;
            d += incr1;
        } else {
            minor += m;
            d += incr2;
        }
    }
};

struct Edge {
    std::int64_t top;
    std::int64_t ymax;  // last row the edge covers
    EdgeWalker walk;
    bool clockwise;
};

}  // namespace

Region Region::FromPolygons(const POINT* pts, const int* counts, int polygons, int mode) {
    if (!pts || !counts || polygons <= 0) return Region();
    // A closed axis-aligned quadrilateral is a plain rectangle.
    if (polygons == 1 &&
        (counts[0] == 4 || (counts[0] == 5 && pts[4].x == pts[0].x && pts[4].y == pts[0].y)) &&
        ((pts[0].y == pts[1].y && pts[1].x == pts[2].x && pts[2].y == pts[3].y &&
          pts[3].x == pts[0].x) ||
         (pts[0].x == pts[1].x && pts[1].y == pts[2].y && pts[2].x == pts[3].x &&
          pts[3].y == pts[0].y)))
        return FromRect(std::min(pts[0].x, pts[2].x), std::min(pts[0].y, pts[2].y),
                        std::max(pts[0].x, pts[2].x), std::max(pts[0].y, pts[2].y));

    // Edge table: edges by starting row, each bucket sorted by x.
    std::vector<Edge> edges;
    std::int64_t ymin = INT64_MAX, ymax = INT64_MIN;
    const POINT* base = pts;
    for (int poly = 0; poly < polygons; ++poly) {
        int n = counts[poly];
        if (n < 0) return Region();
        if (n < 2) {
            base += n;
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const POINT& prev = base[(i + n - 1) % n];
            const POINT& cur = base[i];
            const POINT *top, *bottom;
            bool cw;
            if (prev.y > cur.y) {
                bottom = &prev;
                top = &cur;
                cw = false;
            } else {
                bottom = &cur;
                top = &prev;
                cw = true;
            }
            if (bottom->y == top->y) continue;
            Edge e;
            e.top = top->y;
            e.ymax = static_cast<std::int64_t>(bottom->y) - 1;
            e.walk.Init(static_cast<std::int64_t>(bottom->y) - top->y, top->x, bottom->x);
            e.clockwise = cw;
            edges.push_back(e);
            ymin = std::min<std::int64_t>(ymin, top->y);
            ymax = std::max<std::int64_t>(ymax, bottom->y);
        }
        base += n;
    }
    if (edges.empty()) return Region();
    // Buckets in order of starting row; inside a bucket an edge goes before
    // the first one whose x is not smaller.
    std::vector<std::size_t> order;
    order.reserve(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        auto pos = order.begin();
        while (pos != order.end() &&
               (edges[*pos].top < edges[i].top ||
                (edges[*pos].top == edges[i].top && edges[*pos].walk.minor < edges[i].walk.minor)))
            ++pos;
        order.insert(pos, i);
    }
    std::int64_t scanTop = std::max<std::int64_t>(ymin, -kScanLimit);
    std::int64_t scanBottom = std::min<std::int64_t>(ymax, kScanLimit);
    std::vector<std::size_t> active;
    std::size_t next = 0;
    // Edges that start above the scanned rows join already advanced to them.
    while (next < order.size() && edges[order[next]].top < scanTop) {
        Edge& e = edges[order[next++]];
        if (e.ymax < scanTop) continue;
        e.walk.Advance(scanTop - e.top, e.ymax + 1 - e.top);
        e.top = scanTop;
        auto pos = active.begin();
        while (pos != active.end() && edges[*pos].walk.minor <= e.walk.minor) ++pos;
        active.insert(pos, static_cast<std::size_t>(&e - edges.data()));
    }
    std::vector<RECT> rects;
    std::vector<std::size_t> winding;
    for (std::int64_t y = scanTop; y < ymax; ++y) {
        if (y >= scanBottom) break;
        while (next < order.size() && edges[order[next]].top == y) {
            std::size_t id = order[next++];
            auto pos = active.begin();
            while (pos != active.end() && edges[*pos].walk.minor < edges[id].walk.minor) ++pos;
            active.insert(pos, id);
        }
        {
            auto emit = [&](std::int64_t l, std::int64_t r) {
                if (l != r)
                    rects.push_back({static_cast<int>(l), static_cast<int>(y), static_cast<int>(r),
                                     static_cast<int>(y + 1)});
            };
            if (mode != WINDING) {
                for (std::size_t k = 0; k + 1 < active.size(); k += 2)
                    emit(edges[active[k]].walk.minor, edges[active[k + 1]].walk.minor);
            } else {
                winding.clear();
                bool inside = true;
                int count = 0;
                for (std::size_t id : active) {
                    count += edges[id].clockwise ? 1 : -1;
                    if ((!inside && count == 0) || (inside && count != 0)) {
                        winding.push_back(id);
                        inside = !inside;
                    }
                }
                for (std::size_t k = 0; k + 1 < winding.size(); k += 2)
                    emit(edges[winding[k]].walk.minor, edges[winding[k + 1]].walk.minor);
            }
        }
        // Next row: drop finished edges, step the others, keep them sorted.
        std::size_t out = 0;
        for (std::size_t id : active) {
            if (edges[id].ymax == y) continue;
            edges[id].walk.Step();
            active[out++] = id;
        }
        active.resize(out);
        std::stable_sort(active.begin(), active.end(), [&](std::size_t p, std::size_t q) {
            return edges[p].walk.minor < edges[q].walk.minor;
        });
    }
    // Spans of one row from ALTERNATE pairs may overlap once edges cross;
    // the union is what GDI paints.
    return FromBandedRects(std::move(rects));
}

}  // namespace win::gdi
