// Shaded fills computed pixel by pixel: a colour ramp between two colours,
// a 32-bit DIB filled by one of eleven modes and copied to g_drawDC, and
// the same clipped to a quadrilateral, a disc or a rounded box; the meter
// needle is built from them. Independent of GradientFill.
#pragma once

#include <cstdint>

// The ramp of one ShadeBox call: entries 0..n-1 run from colour1 toward
// colour2 (entry i is c1 + i * (c2 - c1) / n per channel), entries n..2n-1
// mirror them back, and every entry from 2n on is colour1. Values are DIB
// pixels (R << 16 | G << 8 | B). The table of the usual sizes holds 512
// entries; larger step counts and indices read the same rule further on.
class ShadeRamp {
  public:
    static constexpr int kTableSize = 512;
    ShadeRamp(std::uint32_t colour1, std::uint32_t colour2, std::int64_t steps);
    std::uint32_t Entry(std::int64_t index) const;
    std::int64_t Steps() const { return m_steps; }

  private:
    std::uint32_t m_c1[3], m_c2[3];
    std::int64_t m_steps;
};

// Modes: 0 colour1 top to colour2 bottom; 1 left to right; 2 colour1 at top
// and bottom, colour2 across the middle; 3 the same across; 4 radial from
// the centre; 5 radial around the point offsetX right of and offsetY above
// the centre; 6 lower right to upper left; 7 lower left to upper right;
// 8 and 9 colour2 along a diagonal; 10 colour1 along the line through the
// centre at bandAngle, colour2 at bandWidth / 2 from it; other modes paint
// the box black. A mode whose step count is below 1 fills the box with
// colour1; a box without pixels draws nothing.
void ShadeBox(int mode, int x, int y, int w, int h, int offsetX, int offsetY, int bandAngle,
              int bandWidth, int colour1, int colour2);
// ShadeBox over the bounding box of the four points, clipped to them.
void ShadeQuad(int mode, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4,
               int bandAngle, int bandWidth, int colour1, int colour2);
// A lit ball: mode 5 clipped to the disc, colour1 at the offset centre.
void ShadeBall(int cx, int cy, int r, int offsetX, int offsetY, int colour1, int colour2);
void ShadeRoundBox(int mode, int x, int y, int w, int h, int corner, int colour1, int colour2);
// A pointer from (cx, cy) toward angleDeg, colour1 along its axis and colour2
// at its edges, with a round cap at its far end.
void DrawNeedle(int cx, int cy, int length, int width, int angleDeg, int colour1, int colour2);
