// How far the lengths and counts that an IC derives from its parameters may
// reach. No window, bitmap or screen side is longer than kMaxDrawnLength, so
// a radius, band, bezel, margin or gap beyond it only draws outside the
// window; held to that range, a sum of a few of them stays far inside int and
// every shape built from them costs what a window-sized shape costs.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr int kMaxDrawnLength = 16384;

// A length held to -kMaxDrawnLength .. kMaxDrawnLength.
inline int HoldLength(std::int64_t length) {
    return static_cast<int>(std::clamp<std::int64_t>(length, -kMaxDrawnLength, kMaxDrawnLength));
}

// The same for a length kept as a double; NaN stays NaN (it reads as 0 where
// it is truncated).
inline double HoldLength(double length) {
    if (std::isnan(length)) return length;
    return std::clamp(length, -double{kMaxDrawnLength}, double{kMaxDrawnLength});
}
