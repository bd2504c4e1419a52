// Arithmetic and rectangle helpers, the system colours and the last error.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/gdi/gdi.h"

namespace win {
namespace {

constexpr int kSysColorCount = 31;

// The default scheme of the reference platform (as it reports GetSysColor).
struct SysColors {
    COLORREF colour[kSysColorCount] = {
        0xFFFFFF, 0x956F25, 0xFA9632, 0x808080, 0xFFFFFF, 0xFFFFFF, 0x9E9E9E, 0x000000,
        0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0x808080, 0xFA9630, 0xFFFFFF, 0xF5F5F5,
        0xA6A6A6, 0xA6A6A6, 0x000000, 0xC8C8C8, 0xFFFFFF, 0x6A6A6A, 0xE3E3E3, 0x000000,
        0xFFFFFF, 0xFFFFFF, 0xE0E0E0, 0xFA9632, 0x808080, 0xFA9630, 0xFFFFFF};
    HBRUSH brush[kSysColorCount] = {};
};

SysColors& sys() {
    static SysColors* s = new SysColors();
    return *s;
}

}  // namespace

int MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) return -1;
    std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    std::int64_t d = denominator;
    if (d < 0) {
        product = -product;
        d = -d;
    }
    // Round half away from zero.
    std::int64_t result = product >= 0 ? (product + d / 2) / d : -((-product + d / 2) / d);
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<int>(result);
}

int lstrlenA(LPCSTR s) {
    if (!s) return 0;
    return static_cast<int>(std::min<std::size_t>(std::strlen(s), INT32_MAX));
}

namespace {
thread_local DWORD g_lastError = ERROR_SUCCESS;
}  // namespace

DWORD GetLastError() {
    return g_lastError;
}
void SetLastError(DWORD code) {
    g_lastError = code;
}

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= kSysColorCount) return 0;
    return sys().colour[index];
}

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kSysColorCount) return nullptr;
    SysColors& s = sys();
    if (!s.brush[index] || GetObjectType(s.brush[index]) != OBJ_BRUSH) {
        s.brush[index] = CreateSolidBrush(s.colour[index]);
    }
    return s.brush[index];
}

namespace {
std::uint32_t g_sysColorGeneration = 0;
}

std::uint32_t SysColorGeneration() {
    return g_sysColorGeneration;
}

BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colours) {
    if (count < 0 || (count > 0 && (!indexes || !colours))) return FALSE;
    ++g_sysColorGeneration;
    SysColors& s = sys();
    for (int i = 0; i < count; ++i) {
        int k = indexes[i];
        if (k < 0 || k >= kSysColorCount) continue;
        s.colour[k] = colours[i] & 0x00FFFFFF;
        if (s.brush[k]) {
            DeleteObject(s.brush[k]);
            s.brush[k] = nullptr;
        }
    }
    return TRUE;
}

BOOL SetRect(LPRECT rc, int l, int t, int r, int b) {
    if (!rc) return FALSE;
    *rc = {l, t, r, b};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rc) {
    if (!rc) return FALSE;
    *rc = {0, 0, 0, 0};
    return TRUE;
}

BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src) return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* rc) {
    return !rc || rc->left >= rc->right || rc->top >= rc->bottom;
}

BOOL PtInRect(const RECT* rc, POINT pt) {
    return rc && pt.x >= rc->left && pt.x < rc->right && pt.y >= rc->top && pt.y < rc->bottom;
}

BOOL OffsetRect(LPRECT rc, int dx, int dy) {
    if (!rc) return FALSE;
    rc->left += dx;
    rc->right += dx;
    rc->top += dy;
    rc->bottom += dy;
    return TRUE;
}

BOOL InflateRect(LPRECT rc, int dx, int dy) {
    if (!rc) return FALSE;
    rc->left -= dx;
    rc->right += dx;
    rc->top -= dy;
    rc->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    if (IsRectEmpty(a) || IsRectEmpty(b) || a->left >= b->right || b->left >= a->right ||
        a->top >= b->bottom || b->top >= a->bottom) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    *dst = {std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
            std::min(a->bottom, b->bottom)};
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    if (IsRectEmpty(a)) {
        if (IsRectEmpty(b)) {
            *dst = {0, 0, 0, 0};
            return FALSE;
        }
        *dst = *b;
        return TRUE;
    }
    if (IsRectEmpty(b)) {
        *dst = *a;
        return TRUE;
    }
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
           a->bottom == b->bottom;
}

}  // namespace win
