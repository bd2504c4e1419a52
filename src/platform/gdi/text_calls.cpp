// TextOutA and the text queries: extents, metrics and the face name.
#include <algorithm>
#include <cstring>

#include "platform/gdi/text_font.h"
#include "platform/gdi/text_layout.h"

namespace win {

using gdi::DcFont;
using gdi::GetDcFont;
using gdi::kMaxTextCount;

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
    if (count < 0 || static_cast<UINT>(count) > kMaxTextCount) return FALSE;
    if (count > 0 && !text) return FALSE;
    return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE out) {
    if (!out || count < 0 || static_cast<UINT>(count) > kMaxTextCount) return FALSE;
    if (count > 0 && !text) return FALSE;
    DcFont f;
    if (!GetDcFont(hdc, &f)) return FALSE;
    const long long advance = gdi::RunAdvance(*f.font, text, static_cast<UINT>(count));
    out->cx = gdi::DeviceToLogicalLength(hdc, static_cast<int>(advance), false);
    out->cy = gdi::DeviceToLogicalLength(hdc, f.font->Metrics().tmHeight, true);
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* out) {
    if (!out) return FALSE;
    DcFont f;
    if (!GetDcFont(hdc, &f)) return FALSE;
    TEXTMETRICA tm = f.font->Metrics();
    auto v = [&](LONG n) { return gdi::DeviceToLogicalLength(hdc, n, true); };
    auto h = [&](LONG n) { return gdi::DeviceToLogicalLength(hdc, n, false); };
    tm.tmHeight = v(tm.tmHeight);
    tm.tmAscent = v(tm.tmAscent);
    tm.tmDescent = v(tm.tmDescent);
    tm.tmInternalLeading = v(tm.tmInternalLeading);
    tm.tmExternalLeading = v(tm.tmExternalLeading);
    tm.tmAveCharWidth = h(tm.tmAveCharWidth);
    tm.tmMaxCharWidth = h(tm.tmMaxCharWidth);
    tm.tmUnderlined = f.logFont.lfUnderline ? 1 : 0;
    tm.tmStruckOut = f.logFont.lfStrikeOut ? 1 : 0;
    *out = tm;
    return TRUE;
}

// With a buffer: copies the name (cut to count - 1 characters) and returns
// the characters copied, not counting the terminator. Without one: returns
// the size a buffer needs, terminator included.
int GetTextFaceA(HDC hdc, int count, LPSTR out) {
    DcFont f;
    if (!GetDcFont(hdc, &f)) return 0;
    const std::string& name = f.font->FamilyName();
    if (!out) return static_cast<int>(name.size()) + 1;
    if (count <= 0) return 0;
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(count) - 1);
    std::memcpy(out, name.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace win
