// Text with the toolkit font: at a point, turned by quarter turns, inside a
// rectangle, or tangential around a dial. All text is drawn in a palette
// colour on a transparent background; y is the top of the text cell.
//
// Styles of DrawTextAt, DrawTextTurned and DrawDialLabel: 1 bold, 2 italic,
// 3 underline, 4 strike-out, anything else plain. Styles of DrawTextInRect:
// 0 bold, 1 italic, 2 underline, 3 strike-out, anything else plain.
// Alignment: 0 left, 1 centre, 2 right.
#pragma once

// To centre a line of point size p on row c, callers pass the top
// c - trunc(p * kTextCentring).
constexpr double kTextCentring = 0.7142857142857143;

// Another alignment keeps the DC's current one.
void DrawTextAt(int x, int y, int colour, int align, int pointSize, int style, const char* text);
// DrawTextAt with 11 points, plain.
void DrawLabel(int x, int y, int colour, int align, const char* text);
// quarterTurns 1 reads bottom to top, 3 top to bottom.
void DrawTextTurned(int quarterTurns, int x, int y, int colour, int align, int pointSize, int style,
                    const char* text);
// DrawTextTurned with one quarter turn, 11 points, plain.
void DrawLabelUpward(int x, int y, int colour, int align, const char* text);
// Single line, centred vertically; another alignment draws nothing.
void DrawTextInRect(int align, int style, int left, int top, int right, int bottom, int colour,
                    int pointSize, int escapement, const char* text);
// Text whose baseline is tangent at angleDeg (90 = top, upright) to a circle
// around (cx, cy), moved pointSize pixels outward.
void DrawDialLabel(int angleDeg, int cx, int cy, int colour, int pointSize, int style,
                   const char* text);
