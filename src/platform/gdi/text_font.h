// The sized font a DC draws text with, and the conversion of text lengths
// between the DC's logical units and device pixels.
#pragma once

#include <memory>

#include "platform/gdi/font_face.h"
#include "platform/gdi/internal.h"

namespace win::gdi {

struct DcFont {
    TextState state;
    LOGFONTA logFont{};
    std::shared_ptr<SizedFont> font;
};

// The DC's text state and its selected font, realised at the DC's scale.
// False for an unknown DC or when no font file can be found.
bool GetDcFont(HDC hdc, DcFont* out);

// Lengths along x or y between logical units and device pixels (magnitude
// only; the sign of the input is kept).
int LogicalToDeviceLength(HDC hdc, int length, bool vertical);
int DeviceToLogicalLength(HDC hdc, int length, bool vertical);

}  // namespace win::gdi
