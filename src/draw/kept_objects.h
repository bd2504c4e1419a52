// Pens and brushes kept from one primitive to the next. A paint draws dozens
// of lines and boxes in a handful of colours; creating and deleting a pen
// for each costs more than drawing a short line. The objects are only ever
// selected for the length of one call (see ScopedPen), so keeping them
// changes no drawing state.
#pragma once

#include "platform/gdi/gdi.h"

constexpr int kKeptPens = 16;
constexpr int kKeptBrushes = 16;

// A pen of these attributes, created on first use; null when CreatePen
// gives none. The handle stays valid until the kept set is full and it is
// the oldest, or until ReleaseKeptObjects (a DC that still holds it keeps it
// until it lets go).
win::HPEN KeptPen(int style, int width, win::COLORREF colour);
// The same for solid brushes.
win::HBRUSH KeptBrush(win::COLORREF colour);
// Deletes every kept pen and brush.
void ReleaseKeptObjects();
// How many are kept.
int KeptPenCount();
int KeptBrushCount();
