// The toolkit's current drawing surface: every primitive draws on g_drawDC,
// which a paint handler points at its offscreen buffer or its window.
#pragma once

#include "platform/user/user.h"

// The surface every primitive draws on; never cleared (after a paint it
// keeps the last value).
extern win::HDC g_drawDC;
// Pen width of DrawLine; 1, and nothing changes it.
extern int g_lineWidth;

// g_drawDC = hdc; returns hdc.
win::HDC SetDrawDC(win::HDC hdc);
// g_drawDC = the client-area DC of the window.
void AcquireWindowDC(win::HWND hwnd);
// Releases g_drawDC to the window; g_drawDC keeps the released handle.
void ReleaseWindowDC(win::HWND hwnd);
// Captures the mouse for the window; returns the previous capture window.
win::HWND CaptureMouse(win::HWND hwnd);
