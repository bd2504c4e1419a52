// Lines, boxes, bevels, polygons, arrow heads, ellipses, arcs, ring sectors,
// the dotted plot grid and the grooved slider thumb. Each draws on g_drawDC
// with colours as palette codes and leaves the DC's pen, brush and clip as
// it found them (DrawDotGrid leaves the background mode TRANSPARENT).
//
// GDI's pixel rules: a line paints its start and not its end; a box
// (left, top, right, bottom) covers left..right-1 and top..bottom-1.
// Coordinates whose sums leave int's range are cut far outside every
// surface for axis-aligned shapes; other shapes that meet them draw nothing.
#pragma once

#include "platform/gdi/gdi.h"

// A zero-length line paints its one pixel.
void DrawLine(int x1, int y1, int x2, int y2, int colour);
// Rectangle (x, y)-(x + w - 1, y + h - 1): paints w - 1 by h - 1 pixels,
// the outer ring in edgeColour.
void FillBox(int x, int y, int w, int h, int fillColour, int edgeColour);
// Top and left light, right and bottom dark; (x + w - 1, y) is dark and
// (x, y + h - 1) unpainted.
void DrawBevel(int x, int y, int w, int h, int lightColour, int darkColour);

// The border styles of a window-sized frame, two pixels deep: the numbers
// the instruments are given.
enum FrameStyle {
    kFrameNone = 0,
    kFrameRaised = 1,        // both rings lit at the top left
    kFrameSunken = 2,        // both rings lit at the bottom right
    kFrameRaisedSunken = 3,  // a raised outer ring around a sunken inner one
};
// Draws the frame of that style around (0, 0, w, h): an outer bevel at the
// edge and an inner one a pixel in. Any other style draws nothing.
void DrawFrame(int style, int w, int h);
void DrawBoxOutline(int x, int y, int w, int h, int colour);
// 2 x 2 cells A B / B A; an odd w or h paints one column or row beyond.
void FillChecker(int x, int y, int w, int h, int colourA, int colourB);
void FillPolygon(int count, const win::POINT* points, int edgeColour, int fillColour);
void FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour);
// Direction 0 left, 1 right, 2 up, 3 down; apex (x, y), height and half
// base size; other directions and negative sizes draw nothing.
void FillArrowHead(int direction, int size, int x, int y, int colour);
void FillEllipse(int cx, int cy, int rx, int ry, int fillColour, int edgeColour);
// Counter-clockwise from startDeg to endDeg (0 at three o'clock).
void DrawArc(int cx, int cy, int r, int startDeg, int endDeg, int colour);
// The part of the pie from startDeg to endDeg that lies in the ring of
// outer radius r and the given thickness; the last argument is ignored.
void FillRingSector(int cx, int cy, int r, int thickness, int startDeg, int endDeg, int colour,
                    int unused = 0);
// (x, y) is the bottom-left corner; the grid grows up and to the right.
void DrawDotGrid(int x, int y, int columns, int cellW, int rows, int cellH, int lineColour,
                 int fillColour);
// Orientation 0: y is the centre row; 1: x is the centre column; other: (x,
// y) is the top-left corner and there is no groove.
void DrawGroovedThumb(int x, int y, int w, int h, int orientation, int colour);
