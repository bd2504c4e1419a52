// PNG for a page: part of a framebuffer, fast rather than small (libpng at
// its quickest setting), opaque, or with transparent pixels outside a window
// region; or only what changed since an earlier copy of it.
#pragma once

#include <string>

#include "platform/gdi/surface.h"

namespace win {

// Appends the PNG of `rect` of `pixels` to *out. `region` (window
// coordinates, may be null) makes the pixels outside it transparent.
// False when the rectangle is empty or lies outside the pixels.
bool AppendPagePng(const PixelView& pixels, const RECT& rect, HRGN region, std::string* out);

// Appends the PNG of what changed in `rect` between `before` and `pixels`
// (the same size): changed pixels opaque, every other one transparent, so
// that drawn over the old picture it gives the new one. `region` as above.
bool AppendPagePatchPng(const PixelView& pixels, const PixelView& before, const RECT& rect,
                        HRGN region, std::string* out);

}  // namespace win
