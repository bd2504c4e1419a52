// Helpers for the text tests: a font selected for a scope and the box of the
// pixels text painted.
#pragma once

#include <climits>
#include <string>

#include "core_fixture.h"

namespace text_test {

using core_test::Selected;
using core_test::Surface;

inline win::HFONT MakeFont(int height, const char* face, int weight = win::FW_NORMAL,
                           int escapement = 0, bool italic = false, bool underline = false,
                           bool strike = false,
                           win::BYTE family = win::FF_ROMAN | win::VARIABLE_PITCH) {
    win::LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfEscapement = escapement;
    lf.lfItalic = italic;
    lf.lfUnderline = underline;
    lf.lfStrikeOut = strike;
    lf.lfQuality = win::PROOF_QUALITY;
    lf.lfPitchAndFamily = family;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return win::CreateFontIndirectA(&lf);
}

struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;  // right/bottom exclusive
    bool empty() const { return left > right; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The box of the pixels that are not `bg`.
inline Box InkBox(const Surface& s, win::COLORREF bg = 0xFFFFFF) {
    Box b;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.At(x, y) != bg) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

inline std::string Face(win::HDC dc) {
    char name[win::LF_FACESIZE] = {};
    win::GetTextFaceA(dc, sizeof name, name);
    return name;
}

}  // namespace text_test
