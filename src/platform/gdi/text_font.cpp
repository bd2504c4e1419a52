#include "platform/gdi/text_font.h"

#include <algorithm>
#include <cstdlib>

namespace win::gdi {
namespace {

// Logical lengths are bounded before they are mapped, so that no mapping
// of a huge height overflows; fonts are far smaller than this anyway.
constexpr int kMaxLogicalLength = 1 << 20;

int MapLength(HDC hdc, int length, bool vertical, bool toDevice) {
    const int magnitude = static_cast<int>(std::min(std::llabs(static_cast<long long>(length)),
                                                    static_cast<long long>(kMaxLogicalLength)));
    POINT pts[2] = {{0, 0}, {vertical ? 0 : magnitude, vertical ? magnitude : 0}};
    const bool ok = toDevice ? LogicalToDevice(hdc, pts, 2) : DeviceToLogical(hdc, pts, 2);
    if (!ok) return length;
    const long long mapped = vertical ? std::llabs(static_cast<long long>(pts[1].y) - pts[0].y)
                                      : std::llabs(static_cast<long long>(pts[1].x) - pts[0].x);
    const int result = static_cast<int>(std::min<long long>(mapped, kMaxLogicalLength));
    return length < 0 ? -result : result;
}

}  // namespace

int LogicalToDeviceLength(HDC hdc, int length, bool vertical) {
    return MapLength(hdc, length, vertical, true);
}

int DeviceToLogicalLength(HDC hdc, int length, bool vertical) {
    return MapLength(hdc, length, vertical, false);
}

bool GetDcFont(HDC hdc, DcFont* out) {
    if (!GetTextState(hdc, &out->state)) return false;
    if (!GetFontLogFont(out->state.font, &out->logFont)) {
        // A DC always holds a font; should it not, text falls back to the
        // default face at the default size.
        out->logFont = LOGFONTA{};
    }
    LOGFONTA device = out->logFont;
    device.lfHeight = LogicalToDeviceLength(hdc, device.lfHeight, true);
    out->font = RealizeFont(device);
    return out->font != nullptr;
}

}  // namespace win::gdi
