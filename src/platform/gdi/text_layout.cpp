#include "platform/gdi/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/text_font.h"

namespace win::gdi {
namespace {

LONG Truncated(double v) {
    if (!(v > -2147483648.0)) return INT32_MIN;
    if (!(v < 2147483647.0)) return INT32_MAX;
    return static_cast<LONG>(v);
}

}  // namespace

long long RunAdvance(SizedFont& font, const char* text, UINT count) {
    long long total = 0;
    for (UINT i = 0; i < count; ++i) total += font.Advance(static_cast<unsigned char>(text[i]));
    return total;
}

TextRun LayOutRun(HDC hdc, SizedFont& font, const char* text, UINT count, const INT* dx,
                  double cosEsc, double sinEsc) {
    TextRun run;
    run.positions.resize(count);
    if (!dx && font.Escapement() == 0 && sinEsc == 0.0) {
        long long pen = 0;
        for (UINT i = 0; i < count; ++i) {
            run.positions[i] = {Truncated(static_cast<double>(pen)), 0};
            pen += font.Advance(static_cast<unsigned char>(text[i]));
        }
        run.width = {Truncated(static_cast<double>(pen)), 0};
        return run;
    }
    double total = 0;
    POINT desired{0, 0};
    for (UINT i = 0; i < count; ++i) {
        run.positions[i] = desired;
        total += dx ? dx[i] : font.Advance(static_cast<unsigned char>(text[i]));
        desired = {Truncated(cosEsc * total), Truncated(-sinEsc * total)};
        if (dx) {
            desired.x = LogicalToDeviceLength(hdc, desired.x, false);
            desired.y = LogicalToDeviceLength(hdc, desired.y, true);
        }
    }
    run.width = desired;
    return run;
}

}  // namespace win::gdi
