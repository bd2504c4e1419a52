// Records a sheet of every toolkit primitive as gdiscript: each sheet is
// drawn by the toolkit on a white memory surface whose GDI calls are
// recorded, so the reference renderer (real GDI) can replay exactly the
// calls the toolkit made.
//   draw_gen_sheets OUTDIR   writes OUTDIR/NAME.txt for every sheet, and
//                            OUTDIR/direct/NAME.ppm and .png: the pixels the
//                            toolkit drew, which the replay must reproduce
#include <cstdio>
#include <fstream>
#include <string>

#include "draw/toolkit.h"
#include "platform/gdi/surface.h"
#include "sheet_surface.h"
#include "sheets.h"

using namespace win;

namespace {

bool Record(const Sheet& sheet, const std::string& path, const std::string& direct) {
    SheetSurface surface(sheet);
    if (!surface.ok()) return false;
    std::string script = "# " + std::string(sheet.name) + ": recorded from the drawing toolkit\n";
    StartRecording(surface.dc(), &script);
    SetDrawDC(surface.dc());
    sheet.draw(surface.dc());
    StopRecording(surface.dc());
    PixelView view;
    bool written = GetBitmapPixels(surface.dib(), &view) &&
                   WritePpm(view.row(0), view.width, view.height, view.stride, direct + ".ppm") &&
                   WritePixelsPng(view, direct + ".png");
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
