#include "draw/bitmaps.h"

#include <cstdint>

#include "draw/draw_context.h"

using namespace win;

void BlitPixels(int x, int y, int w, int h, const int* pixels) {
    if (!pixels || w <= 0 || h <= 0 || w > kMaxBitmapSide || h > kMaxBitmapSide) return;
    HDC memory = CreateCompatibleDC(g_drawDC);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = h;  // bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory && dib && bits) {
        HGDIOBJ previous = SelectObject(memory, dib);
        auto* out = static_cast<std::uint32_t*>(bits);
        for (int r = 0; r < h; ++r) {
            const int* source = pixels + static_cast<std::ptrdiff_t>(r) * w;
            std::uint32_t* row = out + static_cast<std::ptrdiff_t>(h - 1 - r) * w;
            for (int c = 0; c < w; ++c) {
                auto v = static_cast<std::uint32_t>(source[c]);
                row[c] = (v & 0xFF) << 16 | (v & 0xFF00) | ((v >> 16) & 0xFF);  // to DIB order
            }
        }
        BitBlt(g_drawDC, x, y, w, h, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
    }
    if (memory) DeleteDC(memory);
    if (dib) DeleteObject(dib);
}

void BlitResourceBitmap(CDC* dc, int bitmapId, int x, int y, int w, int h) {
    if (!dc) return;
    HBITMAP bitmap = LoadBitmapA(GetModuleInstance(), MAKEINTRESOURCEA(bitmapId & 0xFFFF));
    if (!bitmap) return;
    HDC memory = CreateCompatibleDC(dc->GetSafeHdc());
    if (memory) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(dc->GetSafeHdc(), x, y, w, h, memory, 0, 0, SRCCOPY);
        SelectObject(memory, previous);
        DeleteDC(memory);
    }
    DeleteObject(bitmap);
}
