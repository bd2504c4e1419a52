// Draws the toolkit's sheets with the real GDI and writes each as a binary
// PPM, to be compared with what the same sheets draw over our GDI layer.
//   draw_sheets OUTDIR   writes OUTDIR/NAME.ppm for every sheet
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "draw/toolkit.h"
#include "sheets.h"

namespace {

bool WritePpm(const std::uint32_t* pixels, int width, int height, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (int i = 0; i < width * height; ++i) {
        std::uint32_t p = pixels[i];
        const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF),
                             static_cast<char>((p >> 8) & 0xFF), static_cast<char>(p & 0xFF)};
        out.write(rgb, 3);
    }
    return static_cast<bool>(out);
}

// The same surface as on Linux: a top-down 32-bit DIB section filled white.
bool Draw(const Sheet& sheet, const std::string& path) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = sheet.width;
    bi.bmiHeader.biHeight = -sheet.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !dib || !bits) return false;
    HGDIOBJ old = SelectObject(dc, dib);
    RECT all{0, 0, sheet.width, sheet.height};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &all, white);
    DeleteObject(white);
    SetDrawDC(dc);
    sheet.draw(dc);
    SetDrawDC(nullptr);
    GdiFlush();
    bool written =
        WritePpm(static_cast<const std::uint32_t*>(bits), sheet.width, sheet.height, path);
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_sheets OUTDIR\n");
        return 1;
    }
    for (const Sheet& sheet : Sheets()) {
        std::string path = std::string(argv[1]) + "/" + sheet.name + ".ppm";
        if (!Draw(sheet, path)) {
            std::fprintf(stderr, "draw_sheets: cannot draw %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
