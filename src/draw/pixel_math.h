// Conversions of computed coordinates to pixels. A double that is NaN,
// infinite or outside int's range has no pixel (a plain cast would be
// undefined), and neither has a 64-bit sum outside int's range; a primitive
// that meets one draws nothing rather than guess.
#pragma once

#include <climits>
#include <cstdint>
#include <type_traits>

// A pixel coordinate is any 32-bit signed integer: an int, or a POINT's LONG
// (int on Linux, long on Windows).
template <typename T>
concept PixelInt = std::is_integral_v<T> && std::is_signed_v<T> && sizeof(T) == 4;

// Truncates v toward zero into *out; false when v has no int value.
template <PixelInt Int>
inline bool ToPixel(double v, Int* out) {
    // The negated comparisons also reject NaN.
    if (!(v > -2147483649.0) || !(v < 2147483648.0)) return false;
    *out = static_cast<Int>(v);
    return true;
}

// Truncates v toward zero into *out; false when v has no 64-bit value.
inline bool ToInt64(double v, std::int64_t* out) {
    if (!(v > -9.2e18) || !(v < 9.2e18)) return false;
    *out = static_cast<std::int64_t>(v);
    return true;
}

// A non-negative distance truncated to an index, saturating at `saturate`
// (NaN and infinities saturate too).
inline std::int64_t ToIndex(double v, std::int64_t saturate) {
    std::int64_t i;
    return v >= 0 && ToInt64(v, &i) && i < saturate ? i : saturate;
}

// Stores v in *out; false when v is outside int's range.
template <PixelInt Int>
inline bool ToPixel(std::int64_t v, Int* out) {
    if (v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<Int>(v);
    return true;
}
