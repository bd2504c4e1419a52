// Clip regions for the clipped primitives. Regions are device coordinates
// while the primitives take logical ones; an offscreen DC's window origin
// sits at its clip box, so the shapes are moved into device space here,
// which keeps a partial repaint clipped where the full one is.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// Null when a corner has no device coordinate.
win::HRGN CreateLogicalEllipticRgn(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);
win::HRGN CreateLogicalRoundRectRgn(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
                                    int w, int h);
// ALTERNATE fill; count is at most 8.
win::HRGN CreateLogicalPolygonRgn(const win::POINT* points, int count);
