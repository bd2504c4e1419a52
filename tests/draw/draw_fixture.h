// A white memory surface made the toolkit's current DC, with pixel access
// and an optional recording of the GDI calls the toolkit makes on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "draw/draw_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace draw_test {

constexpr win::COLORREF kWhite = 0xFFFFFF;

class DrawSurface {
  public:
    DrawSurface(int w, int h, win::COLORREF bg = kWhite) : w_(w), h_(h) {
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
        SetDrawDC(dc_);
    }
    ~DrawSurface() {
        if (recording_) win::StopRecording(dc_);
        win::SelectObject(dc_, old_);
        win::DeleteObject(bmp_);
        win::DeleteDC(dc_);
    }
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    void Fill(win::COLORREF c) {
        for (int i = 0; i < w_ * h_; ++i)
            bits_[i] = ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
    }
    win::COLORREF At(int x, int y) const {
        std::uint32_t p = bits_[y * w_ + x] & 0xFFFFFF;
        return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
    }
    // Pixels not of colour bg.
    int Painted(win::COLORREF bg = kWhite) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += At(x, y) != bg;
        return n;
    }
    // Rows of '#' (not bg) and '.' over [l, r) x [t, b).
    std::string Map(int l, int t, int r, int b, win::COLORREF bg = kWhite) const {
        std::string s;
        for (int y = t; y < b; ++y) {
            for (int x = l; x < r; ++x) s += At(x, y) == bg ? '.' : '#';
            s += '\n';
        }
        return s;
    }
    // The bounding box of the pixels not of colour bg; empty when none.
    win::RECT PaintedBox(win::COLORREF bg = kWhite) const {
        win::RECT r{w_, h_, 0, 0};
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (At(x, y) != bg) {
                    r.left = std::min<long>(r.left, x);
                    r.top = std::min<long>(r.top, y);
                    r.right = std::max<long>(r.right, x + 1);
                    r.bottom = std::max<long>(r.bottom, y + 1);
                }
        if (r.left >= r.right) r = win::RECT{0, 0, 0, 0};
        return r;
    }
    void Record() {
        script_.clear();
        recording_ = win::StartRecording(dc_, &script_);
    }
    // The recorded lines that start with `call` (e.g. "polygon").
    std::vector<std::string> Calls(const std::string& call) const {
        std::vector<std::string> out;
        std::istringstream in(script_);
        std::string line;
        while (std::getline(in, line))
            if (line.rfind(call + " ", 0) == 0 || line == call) out.push_back(line);
        return out;
    }
    const std::string& script() const { return script_; }
    win::HDC dc() const { return dc_; }
    int width() const { return w_; }
    int height() const { return h_; }

  private:
    int w_, h_;
    win::HDC dc_ = nullptr;
    win::HBITMAP bmp_ = nullptr;
    win::HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
    std::string script_;
    bool recording_ = false;
};

}  // namespace draw_test
