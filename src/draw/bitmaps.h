// Pixels onto the current surface: an array of colour values, or one of the
// module's bitmap resources.
#pragma once

#include "platform/user/afx.h"

// w x h COLORREFs (0x00BBGGRR), row by row from the top, painted at (x, y)
// of g_drawDC. Nothing for an empty size or a null array.
void BlitPixels(int x, int y, int w, int h, const int* pixels);
// The module's bitmap resource bitmapId (its low 16 bits), its (0, 0) to
// (x, y) of dc, w x h pixels. An unknown id draws nothing.
void BlitResourceBitmap(win::CDC* dc, int bitmapId, int x, int y, int w, int h);
