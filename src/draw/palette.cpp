#include "draw/palette.h"

using namespace win;

namespace {

// Codes 1..15; entry 7 is read from the system at every call instead.
constexpr COLORREF kPalette[16] = {
    0x000000, 0x800000, 0x5C9604, 0x808000, 0x000080, 0x800080, 0x408080, 0x000000,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x80FFFF, 0xFFFFFF,
};

struct Channels {
    DWORD c[3];
};

Channels Split(int code) {
    COLORREF v = PaletteColor(code);
    return Channels{{v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF}};
}

COLORREF Join(const Channels& ch) {
    return ch.c[0] | ch.c[1] << 8 | ch.c[2] << 16;
}

}  // namespace

COLORREF PaletteColor(int code) {
    if (code == 7) return GetSysColor(COLOR_BTNFACE);
    if (code >= 1 && code <= 15) return kPalette[code];
    return static_cast<COLORREF>(code);
}

COLORREF LightenColor(int code, int amount) {
    Channels ch = Split(code);
    DWORD a = static_cast<DWORD>(amount) & 0xFF;
    for (DWORD& c : ch.c)
        if (c + a <= 255) c += a;
    return Join(ch);
}

COLORREF DarkenColor(int code, int amount) {
    Channels ch = Split(code);
    DWORD a = static_cast<DWORD>(amount) & 0xFF;
    for (DWORD& c : ch.c)
        if (c >= a) c -= a;
    return Join(ch);
}
