// Where the characters of a text run go: pen positions along the baseline,
// turned by the font's escapement, in device pixels.
#pragma once

#include <vector>

#include "platform/gdi/font_face.h"
#include "platform/gdi/gdi.h"

namespace win::gdi {

// Longest run one text call draws or measures; longer calls fail.
constexpr UINT kMaxTextCount = 8192;

struct TextRun {
    std::vector<POINT> positions;  // pen position of each character, relative to the first
    POINT width{0, 0};             // pen advance of the whole run
};

// Unturned text without dx advances by the glyphs' own advances. Turned text
// and text with dx (logical units) place each character at the truncated
// turned distance of its start along the baseline, as the system does.
TextRun LayOutRun(HDC hdc, SizedFont& font, const char* text, UINT count, const INT* dx,
                  double cosEsc, double sinEsc);

// The unturned advance of a run, device pixels.
long long RunAdvance(SizedFont& font, const char* text, UINT count);

}  // namespace win::gdi
