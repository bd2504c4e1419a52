#include "draw/draw_context.h"

using namespace win;

HDC g_drawDC = nullptr;
int g_lineWidth = 1;

HDC SetDrawDC(HDC hdc) {
    g_drawDC = hdc;
    return hdc;
}

void AcquireWindowDC(HWND hwnd) {
    g_drawDC = GetDC(hwnd);
}

void ReleaseWindowDC(HWND hwnd) {
    ReleaseDC(hwnd, g_drawDC);
}

HWND CaptureMouse(HWND hwnd) {
    return SetCapture(hwnd);
}
