// The toolkit's sheets: each draws every primitive of one group over the
// current DC (SetDrawDC) on a white W x H surface.
#pragma once

#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"

struct Sheet {
    const char* name;
    int width, height;
    std::function<void(win::HDC)> draw;
};

const std::vector<Sheet>& Sheets();
