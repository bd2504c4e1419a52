// Records a sheet of every toolkit primitive as gdiscript: each sheet is
// drawn by the toolkit on a white memory surface whose GDI calls are
// recorded, so the reference renderer (real GDI) can replay exactly the
// calls the toolkit made.
//   draw_gen_sheets OUTDIR   writes OUTDIR/NAME.txt for every sheet, and
//                            OUTDIR/direct/NAME.ppm and .png: the pixels the
//                            toolkit drew, which the replay must reproduce
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "draw/toolkit.h"
#include "platform/gdi/surface.h"
#include "sheets.h"

using namespace win;

namespace {

bool WritePpm(const PixelView& v, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << v.width << " " << v.height << "\n255\n";
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            std::uint32_t p = v.row(y)[x];
            const char rgb[3] = {static_cast<char>((p >> 16) & 0xFF),
                                 static_cast<char>((p >> 8) & 0xFF), static_cast<char>(p & 0xFF)};
            out.write(rgb, 3);
        }
    return static_cast<bool>(out);
}

bool Record(const Sheet& sheet, const std::string& path, const std::string& direct) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = sheet.width;
    bi.bmiHeader.biHeight = -sheet.height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !dib) return false;
    HGDIOBJ old = SelectObject(dc, dib);
    RECT all{0, 0, sheet.width, sheet.height};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &all, white);
    DeleteObject(white);
    std::string script = "# " + std::string(sheet.name) + ": recorded from the drawing toolkit\n";
    StartRecording(dc, &script);
    SetDrawDC(dc);
    sheet.draw(dc);
    StopRecording(dc);
    PixelView view;
    bool written = GetBitmapPixels(dib, &view) && WritePpm(view, direct + ".ppm") &&
                   WritePixelsPng(view, direct + ".png");
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    std::ofstream out(path);
    out << script;
    return written && static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_gen_sheets OUTDIR\n");
        return 1;
    }
    for (const Sheet& sheet : Sheets()) {
        std::string path = std::string(argv[1]) + "/" + sheet.name + ".txt";
        std::string direct = std::string(argv[1]) + "/direct/" + sheet.name;
        if (!Record(sheet, path, direct)) {
            std::fprintf(stderr, "draw_gen_sheets: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
