// The panel program's display over our platform layer: a headless screen.
#include "panel_display.h"

#include "platform/display/headless/headless_display.h"

namespace {
win::HeadlessDisplay* g_display = nullptr;
}  // namespace

void StartPanelDisplay() {
    static win::HeadlessDisplay display(
        win::HeadlessDisplay::Options{1024, 768, win::RGB(0, 128, 128)});
    g_display = &display;
}

void PumpPanelDisplay() {
    if (g_display) g_display->Pump();
}
