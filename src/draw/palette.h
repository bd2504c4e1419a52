// Colours: every colour argument of the toolkit is a palette code. Codes 1
// to 15 select the fixed palette (7 is the system button face, 8 the shadow
// grey, 15 the highlight white); every other value, 0 included, is a
// COLORREF 0x00BBGGRR used unchanged.
#pragma once

#include "platform/gdi/gdi.h"

// The codes of the fixed palette the instruments' bevels and faces use.
constexpr int kFaceCode = 7;        // the system button face
constexpr int kShadowCode = 8;      // the shadow grey
constexpr int kHighlightCode = 15;  // the highlight white

win::COLORREF PaletteColor(int code);
// Adds amount & 0xFF to each channel that does not overflow by it; a
// channel that would pass 255 stays as it is.
win::COLORREF LightenColor(int code, int amount);
// Subtracts amount & 0xFF from each channel at least that large; a smaller
// channel stays as it is.
win::COLORREF DarkenColor(int code, int amount);
