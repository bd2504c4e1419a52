#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "platform/gdi/exact_divide.h"

using win::gdi::ExactDivider;

namespace {

TEST(ExactDivider, EqualsIntegerDivisionForEveryKindOfOperand) {
    const std::uint32_t divisors[] = {1,          2,          3,          7,          255,
                                      256,        1000,       65535,      65536,      65537,
                                      0x7FFFFFFF, 0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
    const std::uint32_t edges[] = {0,          1,          2,          255,       65535,
                                   0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
    std::mt19937 rng(3);
    for (std::uint32_t d : divisors) {
        ExactDivider div(d);
        for (std::uint32_t n : edges) ASSERT_EQ(div(n), n / d) << n << " / " << d;
        for (std::uint32_t k = 1; k < 1000; ++k) {  // around the multiples of d
            const std::uint64_t m = std::uint64_t{d} * k;
            for (std::uint64_t n : {m - 1, m, m + 1}) {
                if (n > UINT32_MAX) continue;
                ASSERT_EQ(div(static_cast<std::uint32_t>(n)), n / d) << n << " / " << d;
            }
        }
    }
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t d = rng() >> (rng() % 32), n = rng();
        if (d == 0) continue;
        ASSERT_EQ(ExactDivider(d)(n), n / d) << n << " / " << d;
    }
}

TEST(ExactDivider, ByZeroGivesZero) {
    EXPECT_EQ(ExactDivider(0)(12345), 0u);
}

}  // namespace
