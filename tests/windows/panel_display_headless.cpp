// The panel program's display over our platform layer: a headless screen,
// and the module's bitmaps registered as data (on Windows the program
// carries them as resources).
#include "panel_display.h"

#include "platform/display/headless/headless_display.h"
#include "res/bitmaps/bitmap_resources.h"

namespace {
win::HeadlessDisplay* g_display = nullptr;
}  // namespace

void StartPanelDisplay() {
    static win::HeadlessDisplay display(
        win::HeadlessDisplay::Options{1024, 768, win::RGB(0, 128, 128)});
    g_display = &display;
    RegisterCheckBoxBitmaps();
}

void PumpPanelDisplay() {
    if (g_display) g_display->Pump();
}
