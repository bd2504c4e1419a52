// Clip regions for the clipped primitives. Regions are device coordinates
// while the primitives take logical ones; an offscreen DC's window origin
// sits at its clip box, so the shapes are moved into device space here,
// which keeps a partial repaint clipped where the full one is.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"

// Device offset of g_drawDC's logical space (plain mapping: origins only).
win::POINT DrawDeviceOffset();
// Null when a corner has no device coordinate.
win::HRGN CreateLogicalEllipticRgn(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b);
win::HRGN CreateLogicalRoundRectRgn(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b,
                                    int w, int h);
// The disc of radius r XOR the disc of radius r - thickness.
win::HRGN CreateLogicalRingRgn(std::int64_t cx, std::int64_t cy, std::int64_t r,
                               std::int64_t thickness);
// ALTERNATE fill; count is at most 8.
win::HRGN CreateLogicalPolygonRgn(const win::POINT* points, int count);
