// What the region algebra (region.cpp) and the scan conversion of shapes
// (region_scan.cpp) share: the bounds of a scan, the thread's scratch
// buffers and the writer of banded rectangle lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"

namespace win::gdi {

// Polygon scan conversion visits every row between the polygon's top and
// bottom; rows beyond this distance from the origin are never scanned, so a
// polygon with coordinates near 2^31 costs bounded time.
inline constexpr int kScanLimit = 1 << 20;
// Scratch buffers grown past this many elements are released after use, so a
// huge region does not keep its memory for the life of the thread.
inline constexpr std::size_t kScratchKeep = 1 << 16;

inline int WrapAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

template <class T>
inline void Trim(std::vector<T>* v) {
    if (v->capacity() > kScratchKeep) std::vector<T>().swap(*v);
}

// Output rectangles of the region being built, reused by every construction
// on this thread (each one copies its result out before returning).
inline std::vector<RECT>& ScratchRects() {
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

// One span of a row: [left, right).
struct Span {
    int left;
    int right;
};

}  // namespace win::gdi
