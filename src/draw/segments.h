// Seven-segment characters: a cell 11 units wide and 16 high at (x, y),
// with free unit sizes; each lit segment is one polygon in the colour.
#pragma once

// Codes 0..9 the digits, 10 the decimal point, 11 minus, -1 all seven
// segments ('#'); other codes draw nothing. Units that are NaN, infinite or
// put a point beyond int's range draw nothing.
void DrawSegmentDigit(int code, int x, int y, double unitW, double unitH, int colour);
// '0'..'9', '.', '-' and '#'; any other character draws nothing.
void DrawSegmentChar(int x, int y, double unitW, double unitH, char ch, int colour);
