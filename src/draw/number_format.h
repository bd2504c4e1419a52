// The number-to-text rule of every IC: "%f", then the trailing zeros of the
// fraction and a trailing point removed (2.5 -> "2.5", 3.0 -> "3").
#pragma once

#include <cstddef>

// Holds the text of any double (317 characters of "%f" and the terminator).
constexpr std::size_t kNumberTextSize = 318;

// Writes the text into buffer, cut to size - 1 characters when it does not
// fit (the zeros are removed first, so only text that is still too long is
// cut); always terminated when size > 0.
void FormatNumber(char* buffer, std::size_t size, double value);

template <std::size_t N>
void FormatNumber(char (&buffer)[N], double value) {
    FormatNumber(buffer, N, value);
}
