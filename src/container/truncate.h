// Every conversion of a double to an int in the system truncates toward zero.
// A plain cast is undefined for NaN and for values outside int's range, so
// those are given a defined answer here: NaN reads as 0 and everything beyond
// the range (infinities included) saturates at INT_MIN or INT_MAX.
#pragma once

#include <climits>
#include <cmath>

inline int TruncateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0) return INT_MAX;
    if (v <= -2147483649.0) return INT_MIN;
    return static_cast<int>(v);
}
