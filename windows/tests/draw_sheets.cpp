// Draws the toolkit's sheets with the real GDI and writes each as a binary
// PPM, to be compared with what the same sheets draw over our GDI layer.
//   draw_sheets OUTDIR   writes OUTDIR/NAME.ppm for every sheet
#include <cstdio>
#include <string>

#include "draw/toolkit.h"
#include "sheet_surface.h"
#include "sheets.h"

namespace {

// On the same surface as the sheets drawn over our GDI layer.
bool Draw(const Sheet& sheet, const std::string& path) {
    SheetSurface surface(sheet);
    if (!surface.ok()) return false;
    SetDrawDC(surface.dc());
    sheet.draw(surface.dc());
    SetDrawDC(nullptr);
    GdiFlush();
    return WritePpm(surface.bits(), sheet.width, sheet.height, sheet.width, path);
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
