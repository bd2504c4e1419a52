// How many doubles an array operation copies between a base-workspace
// variable and the control: the caller's count, limited by the variable's
// column count only (a 1 x N row gives N, an M x 1 column one), and never
// more than the variable holds (an 0 x N variable has N columns, no data).
#pragma once

#include <algorithm>
#include <cstddef>

inline int BaseArrayCopyCount(std::size_t rows, std::size_t columns, int n) {
    if (n <= 0 || rows == 0) return 0;
    return static_cast<int>(std::min<std::size_t>(columns, static_cast<std::size_t>(n)));
}
