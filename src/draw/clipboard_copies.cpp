#include "draw/clipboard_copies.h"

#include <algorithm>
#include <cstring>

using namespace win;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Hands the bitmap to the clipboard; deletes it when the clipboard cannot
// take it.
void PlaceBitmap(HWND hwnd, HBITMAP bitmap) {
    if (!OpenClipboard(hwnd)) {
        DeleteObject(bitmap);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_BITMAP, bitmap)) DeleteObject(bitmap);
    CloseClipboard();
}

struct Key {
    int x1, y1, x2, y2;
};

void CopyWindow(HWND hwnd, int area, const Key* key) {
    if (area != kCaptureWindow && area != kCaptureClient) return;
    HDC dc = area == kCaptureWindow ? GetWindowDC(hwnd) : GetDC(hwnd);
    if (!dc) return;
    RECT rc{0, 0, 0, 0};
    if (area == kCaptureWindow)
        GetWindowRect(hwnd, &rc);
    else
        GetClientRect(hwnd, &rc);
    const int width = rc.right - rc.left, height = rc.bottom - rc.top;
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = width > 0 && height > 0 ? CreateCompatibleBitmap(dc, width, height) : nullptr;
    if (memory && bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
        if (key) {
            COLORREF key1 = GetPixel(memory, key->x1, key->y1);
            COLORREF key2 = GetPixel(memory, key->x2, key->y2);
            for (int i = 0; i < width; ++i)
                for (int j = 0; j < height; ++j) {
                    COLORREF p = GetPixel(memory, i, j);
                    SetPixel(memory, i, j, p == key1 || p == key2 ? kWhite : kBlack);
                }
        }
        SelectObject(memory, previous);
        DeleteDC(memory);
        PlaceBitmap(hwnd, bitmap);
    } else {
        if (memory) DeleteDC(memory);
        if (bitmap) DeleteObject(bitmap);
    }
    ReleaseDC(hwnd, dc);
}

}  // namespace

void CopyTextToClipboard(HWND hwnd, const std::string& text) {
    const std::size_t length = std::strlen(text.c_str());  // "%s" stops at the first NUL
    const std::size_t size = std::max(kClipboardTextBlockSize, length + 1);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return;
    auto* memory = static_cast<char*>(GlobalLock(block));
    if (!memory) {
        GlobalFree(block);
        return;
    }
    std::memset(memory, 0, size);
    std::memcpy(memory, text.c_str(), length);
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
    CloseClipboard();
}

void CopyWindowToClipboard(HWND hwnd, int area) {
    CopyWindow(hwnd, area, nullptr);
}

void CopyWindowToClipboardMono(HWND hwnd, int area, int keyX1, int keyY1, int keyX2, int keyY2) {
    const Key key{keyX1, keyY1, keyX2, keyY2};
    CopyWindow(hwnd, area, &key);
}
