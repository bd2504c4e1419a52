// PNG for a page: part of a framebuffer, fast rather than small (libpng at
// its quickest setting), opaque, or with transparent pixels outside a window
// region.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace win {

// Appends the PNG of `rect` of `pixels` to *out. `region` (window
// coordinates, may be null) makes the pixels outside it transparent.
// False when the rectangle is empty or lies outside the pixels.
bool AppendPagePng(const PixelView& pixels, const RECT& rect, HRGN region, std::string* out);

}  // namespace win
