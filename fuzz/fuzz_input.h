// Reading a fuzzer's bytes as a sequence of choices: small numbers, texts cut
// from the stream or built from tokens that parameter strings are made of,
// and numbers from a table of values that matter (0, signs, int and double
// extremes, NaN, infinities). Past the end every read gives 0 or "".
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool Done() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // 0 .. n - 1.
    int Pick(int n) { return n > 0 ? Byte() % n : 0; }
    int Int16() { return static_cast<std::int16_t>(Byte() | Byte() << 8); }

    double Value() {
        static const double kValues[] = {0,
                                         1,
                                         -1,
                                         2.5,
                                         100,
                                         1e308,
                                         -1e308,
                                         std::numeric_limits<double>::quiet_NaN(),
                                         std::numeric_limits<double>::infinity(),
                                         -std::numeric_limits<double>::infinity(),
                                         2147483648.0,
                                         -2147483649.0,
                                         1e-310,
                                         -791046,
                                         1400000};
        const int k = Pick(static_cast<int>(std::size(kValues)) + 1);
        if (k < static_cast<int>(std::size(kValues))) return kValues[k];
        std::uint8_t bytes[sizeof(double)];
        for (std::uint8_t& b : bytes) b = Byte();
        double v;
        std::memcpy(&v, bytes, sizeof v);
        return v;
    }

    // A parameter string: comma lists of tokens, '#' lists, or raw bytes.
    std::string Text() {
        static const char* const kTokens[] = {
            "",        "0",       "1",       "-1",     "2",          "3",           "4",     "5",
            "7",       "12",      "15",      "100",    "2147483647", "-2147483648", "1e308", "nan",
            "inf",     "0.5",     "65535",   "100000", "abc",        "#",           "a#b#c", "665",
            "-791046", "-933353", "1400000", "5000",   ",",          "/",           "x/y/z"};
        const int mode = Pick(4);
        const int n = Pick(mode == 3 ? 64 : 12);
        std::string s;
        for (int i = 0; i < n && !Done(); ++i) {
            if (mode == 3) {
                s += static_cast<char>(Byte());
            } else {
                if (i) s += mode == 2 ? '#' : ',';
                s += kTokens[Pick(static_cast<int>(std::size(kTokens)))];
            }
        }
        // Now and then a text longer than any buffer that holds one.
        if (Pick(16) == 0) s.append(static_cast<std::size_t>(Pick(4)) * 3000, 'W');
        return s;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};
