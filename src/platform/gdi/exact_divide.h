// Division of 32-bit values by one divisor used many times (a gradient
// divides every pixel's channels by the same length): the rounded-up 64-bit
// reciprocal gives floor(n / d) exactly for every 32-bit n with one
// multiplication.
#pragma once

#include <cstdint>

namespace win::gdi {

class ExactDivider {
  public:
    // d = 0 divides everything to 0.
    explicit ExactDivider(std::uint32_t d) : d_(d), m_(d > 1 ? UINT64_MAX / d + 1 : 0) {}
    std::uint32_t operator()(std::uint32_t n) const {
        if (d_ <= 1) return d_ == 1 ? n : 0;
        return static_cast<std::uint32_t>((static_cast<unsigned __int128>(m_) * n) >> 64);
    }

  private:
    std::uint32_t d_;
    std::uint64_t m_;
};

}  // namespace win::gdi
