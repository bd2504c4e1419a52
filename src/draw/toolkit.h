// The drawing toolkit: free functions over the process-wide current DC
// (g_drawDC), the palette, the toolkit font and the offscreen DC.
#pragma once

#include "draw/bitmaps.h"
#include "draw/clipboard_copies.h"
#include "draw/draw_context.h"
#include "draw/draw_font.h"
#include "draw/glyphs.h"
#include "draw/gradients.h"
#include "draw/number_format.h"
#include "draw/offscreen_dc.h"
#include "draw/palette.h"
#include "draw/segments.h"
#include "draw/shading.h"
#include "draw/shapes.h"
#include "draw/text.h"
#include "draw/trace.h"
#include "draw/visible_items.h"
