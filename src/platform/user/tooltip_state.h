// The state of the process's tracking tooltip as the tooltip control keeps
// it: displays and tests read it (is a tip shown, where, with what text)
// without knowing the control. The tooltip control ("tooltips_class32")
// writes it whenever a tool is added, moved, activated, retexted or removed.
#pragma once

#include <string>

#include "platform/user/user.h"

namespace win {

struct TrackingTooltipState {
    HWND window = nullptr;  // the tooltip window last written, null before any
    bool visible = false;   // a tracking tool is active and shown
    POINT position{};       // the tracked screen point (TTM_TRACKPOSITION)
    std::string text;       // the text shown
    int toolCount = 0;      // tools currently added
};

// The one record of the process (defined and written by the tooltip control).
TrackingTooltipState& TrackingTooltip();

}  // namespace win
