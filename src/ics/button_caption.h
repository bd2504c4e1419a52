// The caption of the push-button ICs: left (6 pixels in), centred or right
// (6 pixels in) on a face w wide, its text centred on the middle row h / 2.
// Other alignments draw nothing.
#pragma once

void DrawButtonCaption(int w, int h, int align, int colour, int pointSize, int style,
                       const char* text);
