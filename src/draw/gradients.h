// Two-colour linear gradients and three-colour triangles through the
// platform's GradientFill (msimg32.dll, resolved at run time), and the same
// clipped to discs, rings, ring sectors and crescents. Without GradientFill
// the whole family draws nothing.
//
// Modes: 0 horizontal (colour1 left), 1 vertical (colour1 top), 2 triangle
// (clipped shapes only: colour1 at the lower corners, colour2 at the apex).
#pragma once

enum GradientMode {
    kGradientHorizontal = 0,  // colour1 at the left
    kGradientVertical = 1,    // colour1 at the top
    kGradientTriangle = 2,    // clipped shapes only
};

// Resolves GradientFill on first use; a library that cannot be loaded is
// tried again at the next call.
void LoadGradientFill();
// Frees the library and forgets the entry (module unload); the next
// gradient call resolves it anew.
void UnloadGradientFill();
// True when GradientFill is resolved.
bool HasGradientFill();

// Paints x..x + w - 1, y..y + h - 1; returns GradientFill's result, 0 when
// it is unavailable. Modes other than 0 and 1 draw nothing and return 0
// (GradientFill is not called with them: its rectangle mesh would be read as
// triangles).
int FillGradientBox(int mode, int x, int y, int w, int h, int colour1, int colour2);
void FillGradientTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int colour1, int colour2,
                          int colour3);
void GradientCircle(int mode, int cx, int cy, int r, int colour1, int colour2);
// The part of the ring from startDeg to endDeg (spans up to about 180
// degrees are covered fully).
void GradientRingSector(int mode, int cx, int cy, int r, int thickness, int startDeg, int endDeg,
                        int colour1, int colour2);
// The ellipse XOR itself moved up and left by shift.
void GradientCrescent(int mode, int cx, int cy, int rx, int ry, int shift, int colour1,
                      int colour2);
void GradientRing(int mode, int cx, int cy, int r, int thickness, int colour1, int colour2);
// Mode 1: edge colour at top and bottom, centre colour across the middle;
// mode 0 the same across; other modes nothing.
void GradientBoxMirrored(int mode, int x, int y, int w, int h, int centreColour, int edgeColour);
