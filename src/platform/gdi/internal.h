// What the GDI layer's text code (font*.cpp, text*.cpp) and PNG code need of
// the device contexts and objects, and what the text code provides back.
//
// Coordinates: "logical" are the caller's coordinates (before the DC's window/
// viewport mapping); "device" are the DC's device coordinates (after LPtoDP).
// A DC draws into a bitmap (its "target"); device (0, 0) of the DC is pixel
// (originX, originY) of that bitmap (non-zero only for surface DCs over a
// window's framebuffer). Every pixel written must lie inside the DC's
// effective clip (its visible area, the bitmap, and the application clip
// region); ForEachClipRect hands out exactly those rectangles.
//
// All functions fail (false / null) on an unknown or deleted handle.
#pragma once

#include <functional>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace win::gdi {

// ---- DC state for text ---------------------------------------------------------

struct TextState {
    HFONT font = nullptr;  // the selected font (the stock SYSTEM_FONT by default)
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = OPAQUE;      // OPAQUE or TRANSPARENT
    UINT textAlign = 0;       // TA_* flags as set by SetTextAlign
    POINT currentPosition{};  // logical; used with TA_UPDATECP
};
bool GetTextState(HDC hdc, TextState* out);
// Moves the current position (logical), as text output with TA_UPDATECP does.
bool SetCurrentPosition(HDC hdc, POINT logical);
// Logical to device (the same as LPtoDP) and the reverse.
bool LogicalToDevice(HDC hdc, POINT* pts, int count);
bool DeviceToLogical(HDC hdc, POINT* pts, int count);

// ---- Pixels ---------------------------------------------------------------------

struct DeviceTarget {
    PixelView view;   // the target bitmap's pixels (rows from the top)
    int originX = 0;  // device (x, y) is view.row(y + originY)[x + originX]
    int originY = 0;
};
bool GetDeviceTarget(HDC hdc, DeviceTarget* out);

// The DC's effective clip in device coordinates (visible area, bitmap bounds
// and clip region intersected).
bool GetEffectiveClip(HDC hdc, Region* out);
// Calls fn for each rectangle of the effective clip intersected with
// `deviceBounds` (device coordinates, right/bottom exclusive), in top-down,
// left-to-right order. Nothing is called for an empty intersection.
bool ForEachClipRect(HDC hdc, const RECT& deviceBounds, const std::function<void(const RECT&)>& fn);
// Solid fill of a device rectangle, clipped (for opaque text backgrounds,
// underlines and strike-outs).
bool FillDeviceRect(HDC hdc, const RECT& deviceRect, COLORREF colour);
// Pixel values in the target are 0x00RRGGBB; COLORREF is 0x00BBGGRR.
constexpr std::uint32_t PixelFromColor(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr COLORREF ColorFromPixel(std::uint32_t p) {
    return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// ---- Fonts ----------------------------------------------------------------------

// The LOGFONTA a font object was created from (CreateFontIndirectA/CreateFontA,
// or the stock fonts' descriptions). False for anything but a live font.
bool GetFontLogFont(HFONT font, LOGFONTA* out);

// ---- Recording ------------------------------------------------------------------

bool IsRecording(HDC hdc);
// Writes one gdiscript text call (`textout X Y TEXT` or `drawtext L T R B FLAGS
// TEXT`, logical coordinates) to the DC's recording, after the state lines that
// make the replay's font, text colour, text alignment and background mode match
// the DC's. Does nothing when the DC is not recording or recording is paused.
void RecordTextCall(HDC hdc, const std::string& line);
// While one of these lives, calls on the DC are not recorded (so that a call
// recorded as one line does not also record the calls it makes internally).
class RecordingPause {
  public:
    explicit RecordingPause(HDC hdc);
    ~RecordingPause();
    RecordingPause(const RecordingPause&) = delete;
    RecordingPause& operator=(const RecordingPause&) = delete;

  private:
    HDC hdc_;
    bool paused_;
};

// ---- Provided by the text code (text*.cpp) ------------------------------------

// Draws the glyphs of ExtTextOutA: the DC and arguments are checked, the
// ETO_OPAQUE background has been filled and the call recorded; count > 0.
// x, y and rc are logical. Honours ETO_CLIPPED (with rc), text alignment,
// TA_UPDATECP, escapement, dx, the text colour and the effective clip.
BOOL DrawTextGlyphs(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR text, UINT count,
                    const INT* dx);
// The text code also defines these gdi.h calls: TextOutA (through ExtTextOutA),
// DrawTextA (records itself as one `drawtext` line), GetTextExtentPoint32A,
// GetTextMetricsA and GetTextFaceA. With bk mode OPAQUE, DrawTextGlyphs fills
// the text cell itself. Every call above takes the DC through GetTextState.

}  // namespace win::gdi
