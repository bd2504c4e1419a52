// A white memory surface made the toolkit's current DC, with pixel access
// and an optional recording of the GDI calls the toolkit makes on it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "../gdi/core_fixture.h"
#include "draw/draw_context.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace draw_test {

constexpr win::COLORREF kWhite = 0xFFFFFF;

// The GDI tests' surface, made the toolkit's current DC.
class DrawSurface : public core_test::Surface {
  public:
    DrawSurface(int w, int h, win::COLORREF bg = kWhite) : Surface(w, h, bg) { SetDrawDC(dc()); }
    ~DrawSurface() {
        if (recording_) win::StopRecording(dc());
    }

    // Pixels not of colour bg.
    int Painted(win::COLORREF bg = kWhite) const { return width() * height() - Count(bg); }
    // Rows of '#' (not bg) and '.' over [l, r) x [t, b).
    std::string Map(int l, int t, int r, int b, win::COLORREF bg = kWhite) const {
        return Surface::Map(bg, l, t, r, b);
    }
    // The bounding box of the pixels not of colour bg; empty when none.
    win::RECT PaintedBox(win::COLORREF bg = kWhite) const {
        win::RECT r{width(), height(), 0, 0};
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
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
        recording_ = win::StartRecording(dc(), &script_);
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

  private:
    std::string script_;
    bool recording_ = false;
};

}  // namespace draw_test
