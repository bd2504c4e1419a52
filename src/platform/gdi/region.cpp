// Region algebra over y-x banded rectangles, and GDI's scan conversion of
// rounded rectangles, ellipses and polygons into such rectangles.
#include "platform/gdi/region.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi.h"

namespace win::gdi {
namespace {

// Polygon scan conversion visits every row between the polygon's top and
// bottom; rows beyond this distance from the origin are never scanned, so a
// polygon with coordinates near 2^31 costs bounded time.
constexpr int kScanLimit = 1 << 20;
// Scratch buffers grown past this many elements are released after use, so a
// huge region does not keep its memory for the life of the thread.
constexpr std::size_t kScratchKeep = 1 << 16;

int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

template <class T>
void Trim(std::vector<T>* v) {
    if (v->capacity() > kScratchKeep) std::vector<T>().swap(*v);
}

// Output rectangles of the region being built, reused by every construction
// on this thread (each one copies its result out before returning).
std::vector<RECT>& ScratchRects() {
    thread_local std::vector<RECT> rects;
    return rects;
}

// Appends rows to a banded rectangle list: spans of a row arrive sorted by
// left; touching or overlapping spans are merged, and a row equal to the one
// just above it extends that row instead.
class BandWriter {
  public:
    explicit BandWriter(std::vector<RECT>* out) : out_(*out) { out_.clear(); }
    void BeginRow(int top, int bottom) {
        top_ = top;
        bottom_ = bottom;
        rowBegin_ = out_.size();
    }
    // Spans with left >= right are dropped; false when left is below the
    // previous span's left (the caller's order is broken).
    // Inlined: the inner step of every scan conversion and combine.
    [[gnu::always_inline]] bool Span(int left, int right) {
        if (left >= right) return true;
        if (out_.size() > rowBegin_) {
            RECT& last = out_.back();
            if (left < last.left) return false;
            if (left <= last.right) {
                if (right > last.right) last.right = right;
                return true;
            }
        }
        out_.push_back({left, top_, right, bottom_});
        return true;
    }
    [[gnu::always_inline]] void EndRow() {
        std::size_t n = out_.size() - rowBegin_;
        if (n == 0) return;
        std::size_t prevN = rowBegin_ - prevBegin_;
        if (hasPrev_ && prevN == n && out_[prevBegin_].bottom == top_) {
            bool same = true;
            for (std::size_t i = 0; same && i < n; ++i)
                same = out_[prevBegin_ + i].left == out_[rowBegin_ + i].left &&
                       out_[prevBegin_ + i].right == out_[rowBegin_ + i].right;
            if (same) {
                for (std::size_t i = prevBegin_; i < rowBegin_; ++i) out_[i].bottom = bottom_;
                out_.resize(rowBegin_);
                return;
            }
        }
        hasPrev_ = true;
        prevBegin_ = rowBegin_;
    }

  private:
    std::vector<RECT>& out_;
    int top_ = 0, bottom_ = 0;
    std::size_t rowBegin_ = 0;
    std::size_t prevBegin_ = 0;
    bool hasPrev_ = false;
};

// ---- The general combine, for regions whose rows are out of order ------------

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

// ---- The banded combine ----------------------------------------------------------

// End of the band that starts at rects[i].
std::size_t BandEnd(const RECT* rects, std::size_t n, std::size_t i) {
    std::size_t j = i + 1;
    while (j < n && rects[j].top == rects[i].top) ++j;
    return j;
}

// One row of two banded regions combined by a truth table (index inA * 2 +
// inB): a single merge of the two sorted, separated span lists.
void CombineRow(const RECT* pa, const RECT* ae, const RECT* pb, const RECT* be, const bool* table,
                BandWriter* w) {
    bool inA = false, inB = false, on = false;
    int start = 0;
    while (pa != ae || pb != be) {
        int x;
        if (pa == ae)
            x = inB ? pb->right : pb->left;
        else if (pb == be)
            x = inA ? pa->right : pa->left;
        else
            x = std::min(inA ? pa->right : pa->left, inB ? pb->right : pb->left);
        if (pa != ae && (inA ? pa->right : pa->left) == x) {
            if (inA) ++pa;
            inA = !inA;
        }
        if (pb != be && (inB ? pb->right : pb->left) == x) {
            if (inB) ++pb;
            inB = !inB;
        }
        bool v = table[inA * 2 + inB];
        if (v == on) continue;
        if (v)
            start = x;
        else
            w->Span(start, x);
        on = v;
    }
}

// CombineRow for rows of one span each (discs, rings, wedges): the same spans
// without the merge loop. Empty spans are dropped and touching ones joined by
// the writer, as the merge would.
void CombineOneSpan(const RECT& a, const RECT& b, int mode, BandWriter* w) {
    const bool apart = a.right <= b.left || b.right <= a.left;
    const RECT& first = a.left <= b.left ? a : b;
    const RECT& second = a.left <= b.left ? b : a;
    switch (mode) {
        case RGN_AND:
            w->Span(std::max(a.left, b.left), std::min(a.right, b.right));
            return;
        case RGN_OR:
            if (apart) {
                w->Span(first.left, first.right);
                w->Span(second.left, second.right);
            } else {
                w->Span(first.left, std::max(a.right, b.right));
            }
            return;
        case RGN_XOR:
            if (apart) {
                w->Span(first.left, first.right);
                w->Span(second.left, second.right);
            } else {
                w->Span(first.left, second.left);
                w->Span(std::min(a.right, b.right), std::max(a.right, b.right));
            }
            return;
        case RGN_DIFF:
            if (apart) {
                w->Span(a.left, a.right);
            } else {
                w->Span(a.left, b.left);
                w->Span(b.right, a.right);
            }
            return;
        default:  // any other mode keeps a, as the truth table does
            w->Span(a.left, a.right);
            return;
    }
}

// RGN_AND of a row against a row of one span: each span cut to it (cutting
// keeps the spans sorted and apart).
void CutToSpan(const RECT* p, const RECT* e, const RECT& span, BandWriter* w) {
    for (; p != e; ++p) {
        if (p->left >= span.right) break;
        w->Span(std::max(p->left, span.left), std::min(p->right, span.right));
    }
}

bool Separate(const RECT& p, const RECT& q) {
    return p.right <= q.left || q.right <= p.left || p.bottom <= q.top || q.bottom <= p.top;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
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
    auto before = [](const RECT& p, const RECT& q) {
        return p.top != q.top ? p.top < q.top : p.left < q.left;
    };
    if (!std::is_sorted(rects.begin(), rects.end(), before))
        std::stable_sort(rects.begin(), rects.end(), before);
    // Merge touching or overlapping spans inside each row (in place).
    std::size_t n = 0;
    for (const RECT& r : rects) {
        if (n > 0) {
            RECT& last = rects[n - 1];
            if (last.top == r.top && last.bottom == r.bottom && r.left <= last.right) {
                last.right = std::max(last.right, r.right);
                continue;
            }
        }
        rects[n++] = r;
    }
    rects.resize(n);
    Region rgn;
    rgn.rects_ = std::move(rects);
    rgn.Normalize();
    rgn.CheckBanded();
    return rgn;
}

Region Region::FromRows(const std::vector<RECT>& rows) {
    std::vector<RECT>& out = ScratchRects();
    BandWriter writer(&out);
    const RECT* prev = nullptr;
    for (const RECT& r : rows) {
        if (r.left >= r.right || r.top >= r.bottom) continue;
        if (prev && r.top < prev->bottom) return FromBandedRects(rows);  // not top-down
        writer.BeginRow(r.top, r.bottom);
        writer.Span(r.left, r.right);
        writer.EndRow();
        prev = &r;
    }
    Region rgn;
    rgn.rects_.assign(out.begin(), out.end());
    rgn.ComputeBox();
    Trim(&out);
    return rgn;
}

void Region::Normalize() {
    // Coalesce vertically adjacent bands with identical spans, in place: the
    // write position never passes the read position.
    const std::size_t n = rects_.size();
    std::size_t w = 0;
    std::size_t prevBegin = 0, prevEnd = 0;  // last band written
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = BandEnd(rects_.data(), n, i);
        std::size_t count = j - i;
        bool merge = prevEnd > prevBegin && rects_[prevBegin].bottom == rects_[i].top &&
                     prevEnd - prevBegin == count;
        for (std::size_t k = 0; merge && k < count; ++k) {
            const RECT& p = rects_[prevBegin + k];
            const RECT& q = rects_[i + k];
            merge = p.left == q.left && p.right == q.right;
        }
        if (merge) {
            const int bottom = rects_[i].bottom;
            for (std::size_t k = prevBegin; k < prevEnd; ++k) rects_[k].bottom = bottom;
        } else {
            prevBegin = w;
            if (w != i) std::copy(rects_.begin() + i, rects_.begin() + j, rects_.begin() + w);
            w += count;
            prevEnd = w;
        }
        i = j;
    }
    rects_.resize(w);
    ComputeBox();
}

void Region::ComputeBox() {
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

void Region::CheckBanded() {
    banded_ = true;
    for (std::size_t i = 0; i < rects_.size(); ++i) {
        const RECT& r = rects_[i];
        if (r.left >= r.right || r.top >= r.bottom) {
            banded_ = false;
            return;
        }
        if (i == 0) continue;
        const RECT& p = rects_[i - 1];
        bool ok = p.top == r.top ? p.bottom == r.bottom && p.right < r.left : r.top >= p.bottom;
        if (!ok) {
            banded_ = false;
            return;
        }
    }
}

void Region::CombineGeneric(const Region& a, const Region& b, int mode, Region* out) {
    std::vector<Band> ba = BandsOf(a.rects_), bb = BandsOf(b.rects_);
    std::vector<RECT> rects;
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
            for (const Span& s : spans) rects.push_back({s.left, y, s.right, y1});
        }
        y = y1;
        while (ia < ba.size() && ba[ia].bottom <= y) ++ia;
        while (ib < bb.size() && bb[ib].bottom <= y) ++ib;
    }
    out->rects_ = std::move(rects);
    out->Normalize();
    out->CheckBanded();
}

void Region::CombineInto(const Region& a, const Region& b, int mode, Region* out) {
    if (mode == RGN_COPY) {
        *out = a;
        return;
    }
    if (mode == RGN_AND && (a.Empty() || b.Empty())) {
        *out = Region();
        return;
    }
    if (b.Empty() && mode != RGN_AND) {
        *out = a;
        return;
    }
    if (a.Empty() && (mode == RGN_OR || mode == RGN_XOR)) {
        *out = b;
        return;
    }
    if (a.Empty()) {
        *out = Region();
        return;
    }
    if (!a.banded_ || !b.banded_) {
        CombineGeneric(a, b, mode, out);
        return;
    }
    // Banded regions are canonical (one list per area), so shortcuts that
    // find the area give the very rectangles the full merge would.
    const bool apart = Separate(a.box_, b.box_);
    if (mode == RGN_AND) {
        if (apart) {
            *out = Region();
            return;
        }
        if (a.rects_.size() == 1 && Inside(b.box_, a.box_)) {
            *out = b;
            return;
        }
        if (b.rects_.size() == 1 && Inside(a.box_, b.box_)) {
            *out = a;
            return;
        }
    } else if (mode == RGN_DIFF && apart) {
        *out = a;
        return;
    }
    bool table[4];
    for (int i = 0; i < 4; ++i) table[i] = Apply(mode, i >= 2, i % 2 == 1);

    std::vector<RECT>& rects = ScratchRects();
    BandWriter w(&rects);
    const RECT* ra = a.rects_.data();
    const RECT* rb = b.rects_.data();
    const std::size_t na = a.rects_.size(), nb = b.rects_.size();
    std::size_t ia = 0, ib = 0;
    std::size_t iaEnd = BandEnd(ra, na, 0), ibEnd = BandEnd(rb, nb, 0);
    int y = std::min(ra[0].top, rb[0].top);
    while (ia < na || ib < nb) {
        bool coverA = ia < na && ra[ia].top <= y;
        bool coverB = ib < nb && rb[ib].top <= y;
        int y1 = INT32_MAX;
        if (ia < na) y1 = std::min(y1, coverA ? ra[ia].bottom : ra[ia].top);
        if (ib < nb) y1 = std::min(y1, coverB ? rb[ib].bottom : rb[ib].top);
        if (coverA && coverB && iaEnd - ia == 1 && ibEnd - ib == 1) {
            w.BeginRow(y, y1);
            CombineOneSpan(ra[ia], rb[ib], mode, &w);
            w.EndRow();
        } else if (mode == RGN_AND && coverA && coverB && (iaEnd - ia == 1 || ibEnd - ib == 1)) {
            w.BeginRow(y, y1);
            if (ibEnd - ib == 1)
                CutToSpan(ra + ia, ra + iaEnd, rb[ib], &w);
            else
                CutToSpan(rb + ib, rb + ibEnd, ra[ia], &w);
            w.EndRow();
        } else if (coverA != coverB) {
            // One region alone: its spans as they are, or none.
            const RECT* p = coverA ? ra + ia : rb + ib;
            const RECT* e = coverA ? ra + iaEnd : rb + ibEnd;
            if (table[coverA ? 2 : 1]) {
                w.BeginRow(y, y1);
                for (; p != e; ++p) w.Span(p->left, p->right);
                w.EndRow();
            }
        } else if (coverA || coverB) {
            w.BeginRow(y, y1);
            CombineRow(coverA ? ra + ia : nullptr, coverA ? ra + iaEnd : nullptr,
                       coverB ? rb + ib : nullptr, coverB ? rb + ibEnd : nullptr, table, &w);
            w.EndRow();
        }
        y = y1;
        while (ia < na && ra[ia].bottom <= y) {
            ia = iaEnd;
            if (ia < na) iaEnd = BandEnd(ra, na, ia);
        }
        while (ib < nb && rb[ib].bottom <= y) {
            ib = ibEnd;
            if (ib < nb) ibEnd = BandEnd(rb, nb, ib);
        }
    }
    out->rects_.assign(rects.begin(), rects.end());
    out->banded_ = true;
    out->ComputeBox();
    Trim(&rects);
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    Region rgn;
    CombineInto(a, b, mode, &rgn);
    return rgn;
}

void Region::Offset(int dx, int dy) {
    bool wrapped = false;
    auto add = [&wrapped](int v, int d) {
        std::int64_t exact = static_cast<std::int64_t>(v) + d;
        if (exact < INT32_MIN || exact > INT32_MAX) wrapped = true;
        return WrapAdd(v, d);
    };
    for (RECT& r : rects_) {
        r.left = add(r.left, dx);
        r.right = add(r.right, dx);
        r.top = add(r.top, dy);
        r.bottom = add(r.bottom, dy);
    }
    if (!rects_.empty()) {
        box_.left = WrapAdd(box_.left, dx);
        box_.right = WrapAdd(box_.right, dx);
        box_.top = WrapAdd(box_.top, dy);
        box_.bottom = WrapAdd(box_.bottom, dy);
    }
    if (wrapped) banded_ = false;
}

Region Region::MovedPartIn(const Region& r, int dx, int dy, const RECT& box) {
    if (r.Empty() || box.left >= box.right || box.top >= box.bottom) return Region();
    if (!r.banded_) {
        Region moved = r;
        moved.Offset(dx, dy);
        return Combine(moved, FromRect(box.left, box.top, box.right, box.bottom), RGN_AND);
    }
    // In the region's own coordinates the box is box - (dx, dy); it may reach
    // past the int range, so it is held in 64 bits and the rows found by it.
    const std::int64_t top = static_cast<std::int64_t>(box.top) - dy;
    const std::int64_t bottom = static_cast<std::int64_t>(box.bottom) - dy;
    auto clamp = [](std::int64_t v, std::int64_t lo, std::int64_t hi) {
        return static_cast<int>(std::min(std::max(v, lo), hi));
    };
    std::vector<RECT>& rects = ScratchRects();
    BandWriter w(&rects);
    auto it = std::lower_bound(r.rects_.begin(), r.rects_.end(), top,
                               [](const RECT& q, std::int64_t v) { return q.bottom <= v; });
    while (it != r.rects_.end() && it->top < bottom) {
        const int rowTop = it->top;
        w.BeginRow(clamp(rowTop + static_cast<std::int64_t>(dy), box.top, box.bottom),
                   clamp(it->bottom + static_cast<std::int64_t>(dy), box.top, box.bottom));
        for (; it != r.rects_.end() && it->top == rowTop; ++it)
            w.Span(clamp(it->left + static_cast<std::int64_t>(dx), box.left, box.right),
                   clamp(it->right + static_cast<std::int64_t>(dx), box.left, box.right));
        w.EndRow();
    }
    Region out;
    out.rects_.assign(rects.begin(), rects.end());
    out.ComputeBox();
    Trim(&rects);
    return out;
}

void Region::AddRect(const RECT& rc) {
    CombineInto(*this, FromRect(rc.left, rc.top, rc.right, rc.bottom), RGN_OR, this);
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
