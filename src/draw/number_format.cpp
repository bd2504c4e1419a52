#include "draw/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

void FormatNumber(char* buffer, std::size_t size, double value) {
    if (!buffer || size == 0) return;
    char text[kNumberTextSize];
    // Six decimals as "%f" gives them, without the locale's decimal point;
    // what to_chars cannot write (NaN, infinities) goes through "%f".
    std::size_t len = 0;
    auto [end, error] =
        std::isfinite(value)
            ? std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6)
            : std::to_chars_result{text, std::errc::value_too_large};
    if (error == std::errc()) {
        *end = '\0';
        len = static_cast<std::size_t>(end - text);
    } else {
        int n = std::snprintf(text, sizeof text, "%f", value);
        len = n < 0 ? 0 : std::strlen(text);
    }
    const char* point = std::strrchr(text, '.');
    std::size_t dot = point ? static_cast<std::size_t>(point - text) : len;
    // "%f" has six decimals; eight passes are more than enough.
    for (int pass = 0; pass < 8; ++pass)
        if (len > 0 && len - 1 > dot && text[len - 1] == '0') text[--len] = '\0';
    if (len > 0 && text[len - 1] == '.') text[--len] = '\0';
    std::size_t copied = len < size ? len : size - 1;
    std::memcpy(buffer, text, copied);
    buffer[copied] = '\0';
}
