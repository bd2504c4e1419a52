#include "sheet_surface.h"

#include <cstddef>
#include <fstream>

using namespace win;

SheetSurface::SheetSurface(const Sheet& sheet) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = sheet.width;
    bi.bmiHeader.biHeight = -sheet.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    dib_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (!ok()) return;
    old_ = SelectObject(dc_, dib_);
    RECT all{0, 0, sheet.width, sheet.height};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc_, &all, white);
    DeleteObject(white);
}

SheetSurface::~SheetSurface() {
    if (old_) SelectObject(dc_, old_);
    if (dib_) DeleteObject(dib_);
    if (dc_) DeleteDC(dc_);
}

bool WritePpm(const std::uint32_t* pixels, int width, int height, int stride,
              const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF),
                                 static_cast<char>((p >> 8) & 0xFF), static_cast<char>(p & 0xFF)};
            out.write(rgb, 3);
        }
    }
    return static_cast<bool>(out);
}
