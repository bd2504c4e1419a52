// What both sides of the control test record of the panel: the control
// window's client pixels as a PPM, and where every IC is (the form
// panel_compare.py reads). Written with the platform's names, so the same
// code reads our headless screen and the real Win32 one.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "panel_calls.h"
#include "platform/user/afx.h"

inline bool WriteControlPicture(win::HWND hwnd, int w, int h, const std::string& path) {
    using namespace win;
    HDC screen = win::GetDC(hwnd);
    HDC mem = win::CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = win::CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = win::SelectObject(mem, dib);
    win::BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
    // Deselecting the bitmap also completes any drawing GDI still holds.
    win::SelectObject(mem, old);
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << w << " " << h << "\n255\n";
    const auto* src = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < static_cast<std::size_t>(w) * h; ++i) {
        const char rgb[3] = {static_cast<char>((src[i] >> 16) & 0xFF),
                             static_cast<char>((src[i] >> 8) & 0xFF),
                             static_cast<char>(src[i] & 0xFF)};
        out.write(rgb, 3);
    }
    win::DeleteObject(dib);
    win::DeleteDC(mem);
    win::ReleaseDC(hwnd, screen);
    // Where each IC is: "id x y width height hasText" of its window, then
    // "x y width height" of its client area.
    std::ofstream places(path + ".ics", std::ios::binary);
    for (const PanelIC& ic : PanelICs()) {
        HWND child = win::GetDlgItem(hwnd, ic.id);
        RECT rc{}, client{};
        win::GetWindowRect(child, &rc);
        win::GetClientRect(child, &client);
        POINT origin{rc.left, rc.top}, clientOrigin{0, 0};
        win::ScreenToClient(hwnd, &origin);
        win::ClientToScreen(child, &clientOrigin);
        win::ScreenToClient(hwnd, &clientOrigin);
        places << ic.id << " " << origin.x << " " << origin.y << " " << (rc.right - rc.left) << " "
               << (rc.bottom - rc.top) << " " << (ic.hasText ? 1 : 0) << " " << clientOrigin.x
               << " " << clientOrigin.y << " " << client.right << " " << client.bottom << "\n";
    }
    return static_cast<bool>(out) && static_cast<bool>(places);
}
