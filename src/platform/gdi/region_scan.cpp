// GDI's scan conversion of rounded rectangles, ellipses and polygons into
// y-x banded rectangles (the region algebra is in region.cpp).
#include "platform/gdi/region.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region_build.h"

namespace win::gdi {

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
    // The error terms grow with the square of one side times the other: for
    // sides up to 2^32 only 128 bits hold them.
    using Wide = __int128;
    const Wide a = ew - 1, bb = eh - 1;
    const Wide asq = 8 * a * a, bsq = 8 * bb * bb;
    Wide dx = 4 * bb * bb * (1 - a);
    Wide dy = 4 * a * a * (1 + (bb % 2));
    Wide err = dx + dy + a * a * (bb % 2);
    thread_local std::vector<RECT> rowStore;
    std::vector<RECT>& rows = rowStore;
    rows.assign(static_cast<std::size_t>(eh), RECT{0, 0, 0, 0});
    std::int64_t x = 0, y = eh / 2;
    rows[y].left = l;
    rows[y].right = r;
    // The state after k steps that only advance x, from the current one.
    auto errAfter = [&](std::int64_t k) { return err + k * dx + bsq * k * (k + 1) / 2; };
    auto dxAfter = [&](std::int64_t k) { return dx + k * bsq; };
    auto onlyX = [&](std::int64_t k) {
        const Wide e2 = 2 * errAfter(k);
        return e2 >= dxAfter(k) && e2 > dy;
    };
    while (x <= ew / 2) {
        // A wide ellipse's flat rows are long runs of steps that only
        // advance x: while dx stays negative the error only falls, so the
        // run ends at the first step that is no longer one, found by
        // bisection. The points are those of the step by step trace.
        if (dx < 0) {
            const std::int64_t keepsNegative = static_cast<std::int64_t>(-dx / bsq) + 1;
            const std::int64_t longest = std::min(ew / 2 - x + 1, keepsNegative);
            std::int64_t lo = 0, hi = longest;  // runs of lo steps are all x steps
            while (lo < hi) {
                const std::int64_t mid = lo + (hi - lo + 1) / 2;
                if (onlyX(mid - 1))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            if (lo > 0) {
                err = errAfter(lo);
                dx = dxAfter(lo);
                x += lo;
                continue;
            }
        }
        const Wide e2 = 2 * err;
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
    Region rgn = FromRows(rows);
    Trim(&rows);
    return rgn;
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

namespace {

struct PolygonScratch {
    std::vector<Edge> edges;
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> active;
    std::vector<std::uint32_t> winding;
    std::vector<Span> row;
    void Trim() {
        ::win::gdi::Trim(&edges);
        ::win::gdi::Trim(&order);
        ::win::gdi::Trim(&active);
        ::win::gdi::Trim(&winding);
        ::win::gdi::Trim(&row);
    }
};

}  // namespace

// A triangle, the common polygon (needles, arrows): exactly two of its edges
// cross every row it covers, so each row is one span between them. The
// edges walk as in the general scan below, so the rows are the same.
Region Region::FromTriangle(const POINT* pts, const RECT* rows) {
    const POINT* v[3] = {&pts[0], &pts[1], &pts[2]};
    std::sort(v, v + 3, [](const POINT* a, const POINT* b) { return a->y < b->y; });
    const std::int64_t y0 = v[0]->y, y1 = v[1]->y, y2 = v[2]->y;
    if (y0 == y2) return Region();
    std::int64_t scanTop = std::max<std::int64_t>(y0, -kScanLimit);
    std::int64_t scanBottom = std::min<std::int64_t>(y2, kScanLimit);
    if (rows) {
        scanTop = std::max<std::int64_t>(scanTop, rows->top);
        scanBottom = std::min<std::int64_t>(scanBottom, rows->bottom);
    }
    if (scanTop >= scanBottom) return Region();
    // An edge from a to b (a above b), advanced to row `from`.
    auto walker = [](const POINT* a, const POINT* b, std::int64_t from) {
        EdgeWalker w;
        const std::int64_t dy = static_cast<std::int64_t>(b->y) - a->y;
        w.Init(dy, a->x, b->x);
        if (from > a->y) w.Advance(from - a->y, dy);
        return w;
    };
    EdgeWalker longEdge = walker(v[0], v[2], scanTop);
    // The upper short edge while above the middle vertex, then the lower.
    const bool upper = scanTop < y1;
    EdgeWalker shortEdge = upper ? walker(v[0], v[1], scanTop) : walker(v[1], v[2], scanTop);
    std::vector<RECT>& out = ScratchRects();
    BandWriter writer(&out);
    for (std::int64_t y = scanTop; y < scanBottom; ++y) {
        if (y == y1 && upper) shortEdge = walker(v[1], v[2], y);
        const std::int64_t a = longEdge.minor, b = shortEdge.minor;
        writer.BeginRow(static_cast<int>(y), static_cast<int>(y + 1));
        writer.Span(static_cast<int>(std::min(a, b)), static_cast<int>(std::max(a, b)));
        writer.EndRow();
        longEdge.Step();
        shortEdge.Step();
    }
    Region rgn;
    rgn.rects_.assign(out.begin(), out.end());
    rgn.ComputeBox();
    Trim(&out);
    return rgn;
}

Region Region::FromPolygons(const POINT* pts, const int* counts, int polygons, int mode,
                            const RECT* rows) {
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

    if (polygons == 1 && counts[0] == 3) return FromTriangle(pts, rows);

    thread_local PolygonScratch scratch;
    struct TrimOnExit {
        PolygonScratch& s;
        ~TrimOnExit() { s.Trim(); }
    } trimOnExit{scratch};
    std::vector<Edge>& edges = scratch.edges;
    edges.clear();
    // Edge table: edges by starting row, each bucket sorted by x.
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
            const POINT& prev = base[i == 0 ? n - 1 : i - 1];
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
    // every earlier one of the same x (a stable sort of the reversed list).
    std::vector<std::uint32_t>& order = scratch.order;
    order.resize(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i)
        order[i] = static_cast<std::uint32_t>(edges.size() - 1 - i);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t p, std::uint32_t q) {
        return edges[p].top != edges[q].top ? edges[p].top < edges[q].top
                                            : edges[p].walk.minor < edges[q].walk.minor;
    });
    std::int64_t scanTop = std::max<std::int64_t>(ymin, -kScanLimit);
    std::int64_t scanBottom = std::min<std::int64_t>(ymax, kScanLimit);
    if (rows) {
        scanTop = std::max<std::int64_t>(scanTop, rows->top);
        scanBottom = std::min<std::int64_t>(scanBottom, rows->bottom);
    }
    if (scanTop >= scanBottom) return Region();
    std::vector<std::uint32_t>& active = scratch.active;
    active.clear();
    auto minorOf = [&](std::uint32_t id) { return edges[id].walk.minor; };
    std::size_t next = 0;
    // Edges that start above the scanned rows join already advanced to them.
    while (next < order.size() && edges[order[next]].top < scanTop) {
        std::uint32_t id = order[next++];
        Edge& e = edges[id];
        if (e.ymax < scanTop) continue;
        e.walk.Advance(scanTop - e.top, e.ymax + 1 - e.top);
        e.top = scanTop;
        auto pos = active.begin();
        while (pos != active.end() && minorOf(*pos) <= e.walk.minor) ++pos;
        active.insert(pos, id);
    }
    std::vector<RECT>& out = ScratchRects();
    BandWriter writer(&out);
    std::vector<Span>& row = scratch.row;
    std::vector<std::uint32_t>& winding = scratch.winding;
    for (std::int64_t y = scanTop; y < scanBottom; ++y) {
        while (next < order.size() && edges[order[next]].top == y) {
            std::uint32_t id = order[next++];
            auto pos = active.begin();
            while (pos != active.end() && minorOf(*pos) < minorOf(id)) ++pos;
            active.insert(pos, id);
        }
        if (mode != WINDING) {
            // Pairs of the sorted active list: spans already in order.
            writer.BeginRow(static_cast<int>(y), static_cast<int>(y + 1));
            for (std::size_t k = 0; k + 1 < active.size(); k += 2)
                writer.Span(static_cast<int>(minorOf(active[k])),
                            static_cast<int>(minorOf(active[k + 1])));
            writer.EndRow();
        } else {
            row.clear();
            auto emit = [&](std::int64_t l, std::int64_t r) {
                if (l != r) row.push_back({static_cast<int>(l), static_cast<int>(r)});
            };
            winding.clear();
            bool inside = true;
            int count = 0;
            for (std::uint32_t id : active) {
                count += edges[id].clockwise ? 1 : -1;
                if ((!inside && count == 0) || (inside && count != 0)) {
                    winding.push_back(id);
                    inside = !inside;
                }
            }
            for (std::size_t k = 0; k + 1 < winding.size(); k += 2)
                emit(minorOf(winding[k]), minorOf(winding[k + 1]));
            // The active list is kept sorted, so the spans come sorted; should
            // they not, sorting them gives the union all the same.
            auto byLeft = [](const Span& p, const Span& q) { return p.left < q.left; };
            if (!std::is_sorted(row.begin(), row.end(), byLeft))
                std::stable_sort(row.begin(), row.end(), byLeft);
            writer.BeginRow(static_cast<int>(y), static_cast<int>(y + 1));
            for (const Span& sp : row) writer.Span(sp.left, sp.right);
            writer.EndRow();
        }
        // Next row: drop finished edges, step the others, keep them sorted
        // (an insertion sort: the order barely changes from row to row).
        std::size_t kept = 0;
        for (std::uint32_t id : active) {
            if (edges[id].ymax == y) continue;
            edges[id].walk.Step();
            active[kept++] = id;
        }
        active.resize(kept);
        for (std::size_t i = 1; i < active.size(); ++i) {
            std::uint32_t id = active[i];
            std::int64_t x = minorOf(id);
            std::size_t j = i;
            for (; j > 0 && minorOf(active[j - 1]) > x; --j) active[j] = active[j - 1];
            active[j] = id;
        }
    }
    Region rgn;
    rgn.rects_.assign(out.begin(), out.end());
    rgn.ComputeBox();
    Trim(&out);
    return rgn;
}

}  // namespace win::gdi
