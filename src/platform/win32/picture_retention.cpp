// Kept pictures on Win32. The system keeps no record of which window's
// picture is current, so none is ever reported current and every caller that
// asks paints in full; the switch itself (which also allows the toolkit's
// pixel-preserving shortcuts) reads as on Linux.
#include "platform/user/picture_retention.h"

#include <cstdlib>
#include <cstring>

namespace win {

namespace {
int g_enabled = -1;  // -1: not read from the environment yet
}  // namespace

bool PictureRetentionEnabled() {
    if (g_enabled < 0) {
        const char* v = std::getenv("VELMORA_RETENTION");
        g_enabled = v && std::strcmp(v, "0") == 0 ? 0 : 1;
    }
    return g_enabled == 1;
}

void SetPictureRetention(bool on) {
    g_enabled = on ? 1 : 0;
}

void NotePaintCovered(HDC) {}

void SetRefreshOrder(HWND, const int*, int) {}

bool IsWindowPictureCurrent(HWND) {
    return false;
}

}  // namespace win
