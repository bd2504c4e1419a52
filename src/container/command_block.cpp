#include "container/command_block.h"

#include <cstring>

ICCommandBlock g_commandBlock{};

void SetCommandValues(double a, double b, double c, double d) {
    g_commandBlock.values[0] = a;
    g_commandBlock.values[1] = b;
    g_commandBlock.values[2] = c;
    g_commandBlock.values[3] = d;
    ++g_commandBlock.valueWrites;
}

void GetCommandValues(double* a, double* b, double* c, double* d) {
    if (a) *a = g_commandBlock.values[0];
    if (b) *b = g_commandBlock.values[1];
    if (c) *c = g_commandBlock.values[2];
    if (d) *d = g_commandBlock.values[3];
}

void SetCommandText(const char* text) {
    if (!text) text = "";
    std::size_t n = strnlen(text, kCommandTextSize - 1);
    std::memcpy(g_commandBlock.text, text, n);
    g_commandBlock.text[n] = '\0';
}

void GetCommandText(char* dst, std::size_t dstSize) {
    if (!dst || dstSize == 0) return;
    std::size_t n = strnlen(g_commandBlock.text, kCommandTextSize - 1);
    if (n > dstSize - 1) n = dstSize - 1;
    std::memcpy(dst, g_commandBlock.text, n);
    dst[n] = '\0';
}
