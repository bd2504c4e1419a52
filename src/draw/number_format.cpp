#include "draw/number_format.h"

#include <cstdio>
#include <cstring>

void FormatNumber(char* buffer, std::size_t size, double value) {
    if (!buffer || size == 0) return;
    char text[kNumberTextSize];
    int n = std::snprintf(text, sizeof text, "%f", value);
    std::size_t len = n < 0 ? 0 : std::strlen(text);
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
