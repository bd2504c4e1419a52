// The 22 pictograms of the small IC buttons (arrows, transport symbols, a
// table, a window, a close cross), drawn in one colour into a size x size
// square at (x, y), and the raised button that carries one.
#pragma once

// The glyphs the instruments name; the others are drawn by number.
enum Glyph {
    kGlyphLeft = 0,  // arrow heads pointing that way
    kGlyphRight = 1,
    kGlyphUp = 2,
    kGlyphDown = 3,
    kGlyphReturn = 4,  // an arrow turning back (reset)
    kGlyphTable = 13,  // a small table (the copy of the values)
};

// Glyphs 0..21; any other glyph draws nothing.
void DrawGlyph(int glyph, int x, int y, int size, int colour);
// A raised face-coloured button with the glyph in black; the last argument
// is ignored.
void DrawGlyphButton(int glyph, int x, int y, int w, int h, int unused = 0);
