// The toolkit's sheets: every primitive drawn over the current DC. The
// same sheets are drawn over our GDI layer (recorded for the reference
// renderer) and, in the Windows build, over the real GDI.
#include "sheets.h"

#include "draw/toolkit.h"

using namespace win;

namespace {

void Lines(HDC) {
    // Lines in every octant, zero length, and the boxes built from them.
    for (int k = 0; k < 8; ++k) {
        int cx = 20 + k * 38, cy = 20;
        DrawLine(cx, cy, cx + (k % 3) * 7 - 7, cy + (k / 3) * 7 - 7, 12);
        DrawLine(cx, cy, cx + 15, cy + k * 2 - 8, 1);
        DrawLine(cx, cy + 5, cx - 12, cy + 5 + k, 2);
        DrawLine(cx + 3, cy + 3, cx + 3, cy + 3, 0);
    }
    const int sizes[][2] = {{1, 1}, {2, 2}, {3, 2}, {10, 6}, {17, 11}, {40, 25}, {0, 5}, {-4, 6}};
    int x = 5;
    for (auto& s : sizes) {
        FillBox(x, 50, s[0], s[1], 9, 12);
        DrawBevel(x, 90, s[0], s[1], 15, 8);
        DrawBevel(x, 130, s[0], s[1], 8, 15);
        DrawBoxOutline(x, 170, s[0], s[1], 5);
        x += s[0] > 0 ? s[0] + 6 : 6;
    }
    // Nested bevels: a thick raised and a thick sunken edge.
    for (int i = 0; i < 3; ++i) {
        DrawBevel(200 + i, 60 + i, 60 - 2 * i, 40 - 2 * i, 15, 8);
        DrawBevel(270 + i, 60 + i, 40 - 2 * i, 30 - 2 * i, 8, 15);
    }
    FillBox(200, 120, 50, 30, 7, 7);
    DrawBevel(200, 120, 50, 30, 15, 8);
}

void CheckersAndArrows(HDC) {
    FillChecker(5, 5, 20, 12, 0, 15);
    FillChecker(30, 5, 7, 5, 12, 9);
    FillChecker(45, 5, 1, 1, 4, 14);
    FillChecker(55, 5, 3, 3, 0x123456, 0x654321);
    for (int dir = 0; dir < 5; ++dir)
        for (int size = 0; size <= 8; size += 2)
            FillArrowHead(dir, size, 20 + size * 6 + (size * size) / 2, 40 + dir * 25,
                          dir == 4 ? 12 : dir + 1);
    FillArrowHead(1, 20, 200, 60, 12);
    FillArrowHead(0, 20, 210, 60, 9);
    FillArrowHead(2, 15, 250, 100, 2);
    FillArrowHead(3, 15, 290, 100, 4);
    FillArrowHead(0, 40, -10, 150, 5);  // partly off the surface
}

void Polygons(HDC) {
    const POINT star[] = {{40, 5},  {50, 35}, {80, 35}, {55, 52}, {65, 80},
                          {40, 62}, {15, 80}, {25, 52}, {0, 35},  {30, 35}};
    FillPolygon(10, star, 0, 14);
    const POINT quad[] = {{100, 10}, {150, 20}, {140, 70}, {90, 50}};
    FillPolygon(4, quad, 12, 11);
    FillTriangle(170, 10, 230, 30, 180, 70, 9);
    FillTriangle(240, 70, 240, 10, 300, 40, 6);
    FillTriangle(10, 100, 11, 100, 10, 101, 0);
    const int radii[][2] = {{1, 1}, {2, 3}, {5, 5}, {10, 6}, {15, 20}, {30, 30}, {0, 4}};
    int x = 10;
    for (auto& r : radii) {
        FillEllipse(x + r[0], 130, r[0], r[1], 9, 0);
        x += 2 * r[0] + 6;
    }
    const int arcs[][2] = {{0, 90},   {45, 300}, {90, 90},  {200, 100},
                           {-30, 30}, {0, 360},  {270, 360}};
    for (int i = 0; i < 7; ++i) DrawArc(25 + i * 42, 190, 15 + i, arcs[i][0], arcs[i][1], 4);
}

void RingSectors(HDC) {
    const int spans[][2] = {{0, 90}, {30, 150}, {200, 340}, {-45, 45}, {90, 89}, {0, 360}};
    for (int i = 0; i < 6; ++i) {
        FillRingSector(30 + (i % 3) * 70, 35 + (i / 3) * 70, 28, 8 + i * 2, spans[i][0],
                       spans[i][1], 2 + i);
    }
    FillRingSector(250, 40, 30, 30, 10, 120, 12);  // thickness r: the whole pie
    FillRingSector(250, 110, 30, 0, 10, 120, 12);  // thickness 0: nothing
    FillRingSector(40, 180, 35, 12, 180, 0, 9, 77);
    // A previous clip region comes back afterwards.
    HRGN box = CreateRectRgn(150, 150, 300, 230);
    SelectClipRgn(g_drawDC, box);
    FillRingSector(200, 190, 40, 10, 0, 270, 1);
    FillBox(140, 140, 200, 100, 14, 14);  // still clipped to the box
    SelectClipRgn(g_drawDC, nullptr);
    DeleteObject(box);
}

void GridsAndThumbs(HDC) {
    DrawDotGrid(5, 95, 1, 40, 1, 30, 0, 15);
    DrawDotGrid(60, 95, 5, 12, 4, 20, 1, 14);
    DrawDotGrid(135, 95, 8, 7, 6, 13, 12, 0xE0E0E0);
    DrawDotGrid(210, 95, 3, 30, 2, 45, 0, 11);
    DrawGroovedThumb(30, 130, 40, 14, 0, 7);
    DrawGroovedThumb(100, 140, 13, 41, 1, 7);
    DrawGroovedThumb(140, 120, 30, 20, 2, 3);
    DrawGroovedThumb(200, 130, 9, 7, 0, 14);
    DrawGroovedThumb(240, 140, 8, 9, 1, 14);
}

void Segments(HDC) {
    const double units[][2] = {{1.0, 1.0}, {1.5, 2.0}, {0.7, 0.9}, {3.0, 3.0}, {2.25, 1.6}};
    int y = 2;
    for (auto& u : units) {
        int x = 2;
        for (int code = -1; code <= 12; ++code) {
            DrawSegmentDigit(code, x, y, u[0], u[1], code < 0 ? 12 : 0x208020 + code * 0x10);
            x += static_cast<int>(11 * u[0]) + 3;
        }
        y += static_cast<int>(16 * u[1]) + 4;
    }
    const char text[] = "-12.5#A, 09";
    for (int i = 0; text[i]; ++i) DrawSegmentChar(2 + i * 18, 200, 1.4, 1.2, text[i], 9);
}

void Glyphs(HDC) {
    const int sizes[] = {8, 10, 14, 20};
    int y = 4;
    for (int size : sizes) {
        for (int g = -1; g <= 22; ++g)
            DrawGlyph(g, 4 + (g + 1) * (size + 6), y, size, g % 3 == 0 ? 0 : 1);
        y += size + 8;
    }
    for (int g = 0; g <= 21; ++g) {
        DrawGlyphButton(g, 4 + (g % 11) * 26, 110 + (g / 11) * 26, 22, g < 13 ? 18 : 16);
        DrawGlyphButton(g, 4 + (g % 11) * 30, 170 + (g / 11) * 30, 28, 24, 5);
    }
}

void Gradients(HDC) {
    FillGradientBox(0, 5, 5, 60, 30, 12, 9);
    FillGradientBox(1, 70, 5, 40, 50, 15, 8);
    FillGradientBox(2, 115, 5, 20, 20, 0, 15);  // draws nothing
    FillGradientBox(-1, 140, 5, 20, 20, 0, 15);
    FillGradientTriangle(170, 50, 200, 5, 230, 50, 15, 15, 8);
    FillGradientTriangle(240, 5, 310, 20, 260, 60, 12, 10, 9);
    for (int mode = -1; mode <= 3; ++mode) {
        int cx = 30 + (mode + 1) * 60;
        GradientCircle(mode, cx, 90, 22, 15, 1);
        GradientRing(mode, cx, 150, 25, 8, 14, 4);
        GradientRingSector(mode, cx, 215, 28, 10, 20, 160, 11, 5);
        GradientCrescent(mode, cx, 275, 22, 18, 6, 15, 2);
    }
    GradientBoxMirrored(0, 10, 310, 10, 4, 15, 8);
    GradientBoxMirrored(1, 30, 305, 40, 21, 15, 1);
    GradientBoxMirrored(0, 80, 305, 41, 20, 14, 6);
    GradientBoxMirrored(2, 130, 305, 40, 20, 0, 0);
}

void Shading(HDC) {
    const int boxes[][2] = {{40, 30}, {25, 41}, {9, 5}};
    int y = 4;
    for (auto& b : boxes) {
        for (int mode = 0; mode <= 11; ++mode)
            ShadeBox(mode, 4 + mode * (b[0] + 4), y, b[0], b[1], mode == 5 ? 5 : 0,
                     mode == 5 ? 4 : 0, 30, 14, 15, 1);
        y += b[1] + 4;
    }
    ShadeBox(10, 4, 90, 60, 40, 0, 0, -60, 30, 12, 14);
    ShadeBox(5, 70, 90, 50, 50, -30, 40, 0, 0, 15, 0);
    ShadeBox(0, 130, 90, 20, 300, 0, 0, 0, 0, 0, 15);  // more than 256 steps
    ShadeBox(2, 160, 90, 30, 1, 0, 0, 0, 0, 12, 9);    // no steps: colour1
    ShadeQuad(10, 200, 100, 260, 90, 280, 140, 210, 150, 35, 20, 15, 4);
    ShadeQuad(1, 290, 90, 330, 95, 320, 150, 295, 140, 0, 0, 14, 9);
    ShadeBall(40, 190, 25, 8, 8, 15, 1);
    ShadeBall(100, 190, 15, 0, 0, 15, 12);
    ShadeBall(140, 190, 3, 0, 0, 15, 12);
    ShadeRoundBox(0, 170, 165, 60, 40, 12, 15, 8);
    ShadeRoundBox(3, 240, 165, 50, 40, 30, 15, 3);
    DrawNeedle(100, 300, 50, 6, 90, 15, 0x004080);
    const int angles[] = {0, 30, 135, 200, 270, 330};
    for (int i = 0; i < 6; ++i)
        DrawNeedle(200 + (i % 3) * 50, 250 + (i / 3) * 55, 35, 4 + i * 2, angles[i], 15, 1 + i);
}

void Bitmaps(HDC) {
    std::vector<int> pixels;
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 30; ++c) pixels.push_back(RGB(c * 8, r * 12, (c + r) * 4));
    BlitPixels(10, 10, 30, 20, pixels.data());
    const int two[] = {0x0000FF, 0xFF0000};
    BlitPixels(50, 10, 2, 1, two);
    BlitPixels(-10, 40, 30, 20, pixels.data());
}

// An offscreen buffer whose clip box starts at (37, 21): its window origin
// is there, and the clipped primitives must land where a full repaint puts
// them.
void Offset(HDC dc) {
    SetWindowOrgEx(dc, 37, 21, nullptr);
    FillBox(37, 21, 200, 150, 7, 7);
    GradientCircle(1, 90, 80, 30, 15, 1);
    FillRingSector(170, 80, 30, 10, 0, 200, 12);
    ShadeBall(100, 140, 20, 5, 5, 15, 9);
    ShadeQuad(10, 150, 120, 200, 115, 210, 160, 160, 165, 20, 16, 15, 4);
    DrawNeedle(200, 150, 40, 8, 120, 15, 2);
    ShadeRoundBox(2, 40, 130, 40, 30, 10, 15, 5);
    GradientRingSector(0, 220, 60, 25, 8, 30, 150, 14, 1);
    FillArrowHead(2, 6, 60, 40, 0);
    SetWindowOrgEx(dc, 0, 0, nullptr);
}

}  // namespace

const std::vector<Sheet>& Sheets() {
    static const std::vector<Sheet> sheets = {
        {"draw_lines_boxes", 340, 220, Lines},
        {"draw_checkers_arrows", 340, 200, CheckersAndArrows},
        {"draw_polygons_arcs", 340, 230, Polygons},
        {"draw_ring_sectors", 340, 240, RingSectors},
        {"draw_grids_thumbs", 300, 200, GridsAndThumbs},
        {"draw_segments", 300, 230, Segments},
        {"draw_glyphs", 340, 240, Glyphs},
        {"draw_gradients", 320, 340, Gradients},
        {"draw_shading", 540, 360, Shading},
        {"draw_bitmaps", 100, 70, Bitmaps},
        {"draw_offset_origin", 240, 190, Offset},
    };
    return sheets;
}
