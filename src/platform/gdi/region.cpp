// Region algebra over y-x banded rectangles: construction from banded
// rectangles and rows, combining, moving and comparing. The scan conversion
// of rounded rectangles, ellipses and polygons is in region_scan.cpp.
#include "platform/gdi/region.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region_build.h"

namespace win::gdi {
namespace {

// ---- The general combine, for regions whose rows are out of order ------------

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

}  // namespace win::gdi
