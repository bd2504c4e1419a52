// A memory DC over a white top-down 32-bit DIB, for drawing tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace core_test {

class Surface {
  public:
    Surface(int w, int h, win::COLORREF bg = 0xFFFFFF) : w_(w), h_(h) {
        win::BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(win::BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        dc_ = win::CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bmp_ = win::CreateDIBSection(dc_, &bi, win::DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        old_ = win::SelectObject(dc_, bmp_);
        Fill(bg);
    }
    ~Surface() {
        win::SelectObject(dc_, old_);
        win::DeleteObject(bmp_);
        win::DeleteDC(dc_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    void Fill(win::COLORREF c) {
        for (int i = 0; i < w_ * h_; ++i) bits_[i] = Pixel(c);
    }
    static std::uint32_t Pixel(win::COLORREF c) {
        return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    // Colour at (x, y) as a COLORREF.
    win::COLORREF At(int x, int y) const {
        std::uint32_t p = bits_[y * w_ + x] & 0xFFFFFF;
        return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
    int Count(win::COLORREF c) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += At(x, y) == c;
        return n;
    }
    // Painted (non-background) pixels outside the rectangle [l, r) x [t, b).
    int CountOutside(win::COLORREF bg, int l, int t, int r, int b) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if ((x < l || x >= r || y < t || y >= b) && At(x, y) != bg) ++n;
        return n;
    }
    // Rows of '#' (not bg) and '.' for small-area pattern checks.
    std::string Map(win::COLORREF bg, int l, int t, int r, int b) const {
        std::string s;
        for (int y = t; y < b; ++y) {
            for (int x = l; x < r; ++x) s += At(x, y) == bg ? '.' : '#';
            s += '\n';
        }
        return s;
    }
    win::HDC dc() const { return dc_; }
    win::HBITMAP bitmap() const { return bmp_; }
    std::uint32_t* bits() const { return bits_; }
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    int w_, h_;
    win::HDC dc_ = nullptr;
    win::HBITMAP bmp_ = nullptr;
    win::HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

// Selects a new object for the scope and deletes it afterwards.
class Selected {
  public:
    Selected(win::HDC dc, win::HGDIOBJ obj)
        : dc_(dc), obj_(obj), old_(win::SelectObject(dc, obj)) {}
    ~Selected() {
        win::SelectObject(dc_, old_);
        win::DeleteObject(obj_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

  private:
    win::HDC dc_;
    win::HGDIOBJ obj_;
    win::HGDIOBJ old_;
};

}  // namespace core_test
