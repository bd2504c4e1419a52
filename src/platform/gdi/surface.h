// What the other platform layers (windows, displays, clipboard, picture
// decoding) need of the GDI layer beyond the Win32 calls: direct access to a
// bitmap's pixels, DCs over a window's part of a framebuffer, PNG output and
// recording of a DC's calls as gdiscript.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gdi/gdi.h"

namespace win {

// A view of 32-bit pixels, rows from the top, each pixel 0x00RRGGBB in memory
// order B, G, R, 0 (the DIB order). stride is in pixels.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
    std::uint32_t* row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

// The pixels of any bitmap or DIB section (bottom-up DIBs are presented top
// row first, with a negative stride). False for an unknown handle.
bool GetBitmapPixels(HBITMAP bm, PixelView* out);

// A DC drawing into the bitmap `target` (a window's framebuffer) with its
// device origin at (orgX, orgY) of the bitmap and everything clipped to
// `visible` (framebuffer coordinates; copied; null means the whole bitmap).
// The bitmap cannot be replaced by SelectObject on such a DC. Delete with
// DeleteDC. The application clip region stays in the DC's own device space.
HDC CreateSurfaceDC(HBITMAP target, int orgX, int orgY, HRGN visible);
// Moves a surface DC (window moved, region changed) without resetting its state.
BOOL SetSurfaceDCPlacement(HDC hdc, int orgX, int orgY, HRGN visible);
// Kept pictures: the window layer learns of every surface DC that reaches
// its pixels (a drawing call, or a read, which is counted too). The hook is
// called at a DC's first access after each NewSurfaceTouchEpoch, with the
// bounding box of the DC's visible area in framebuffer coordinates.
using SurfaceTouchHook = void (*)(HDC hdc, const RECT& visibleBox);
void SetSurfaceTouchHook(SurfaceTouchHook hook);
void NewSurfaceTouchEpoch();
// Whether a surface DC has reached its pixels at all (a DC that never did
// changed nothing on its framebuffer).
bool SurfaceDCTouched(HDC hdc);
// Grows at every SetSysColors: pictures painted with the old colours are stale.
std::uint32_t SysColorGeneration();

// The bitmap a DC draws into (a memory DC's selected bitmap or a surface
// DC's target); null when it has none.
HBITMAP GetDCBitmap(HDC hdc);

// PNG output (libpng). The bitmap's pixels are written opaque RGB.
bool WriteBitmapPng(HBITMAP bm, const std::string& path);
bool WritePixelsPng(const PixelView& view, const std::string& path);
// PNG of a bitmap into memory (for the clipboard's image/png).
bool EncodeBitmapPng(HBITMAP bm, std::string* out);
// The one PNG encoder of the project. How it trades size for time: kSmall,
// libpng's defaults (files, the clipboard), or kFast, its quickest level with
// one filter (the web view's updates, decoded as they arrive over a link
// that is rarely the bottleneck).
enum class PngEffort { kSmall, kFast };
// Appends the PNG of `rect` of `pixels` to *out (left as it was on failure).
// `region` (pixel coordinates, may be null) makes the pixels outside it
// transparent (RGBA); without it the PNG is opaque RGB. False when the
// rectangle is empty, lies outside the pixels or is larger than
// kMaxBitmapSide on a side.
bool AppendPixelsPng(const PixelView& pixels, const RECT& rect, HRGN region, PngEffort effort,
                     std::string* out);
// Appends the PNG of what changed in `rect` between `before` and `pixels`
// (views of the same size): changed pixels opaque, every other one
// transparent, so that drawn over the old picture it gives the new one; a
// palette PNG when the change has at most 255 colours. `region` as above.
bool AppendPixelsPatchPng(const PixelView& pixels, const PixelView& before, const RECT& rect,
                          HRGN region, std::string* out);

// Recording: from now on every drawing call made on `hdc` is also written to
// *out as gdiscript lines (see the tool `gdiscript`), starting with a `size`
// line of the DC's surface and the state lines needed to match it; DIBs
// blitted onto the DC appear as `pixels` blocks. *out must outlive the
// recording. One recording per DC; a second call replaces the first.
bool StartRecording(HDC hdc, std::string* out);
void StopRecording(HDC hdc);

}  // namespace win
