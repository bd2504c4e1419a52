// OLE's picture objects: a stream over a global memory block and the
// decoder that turns such a stream into an IPicture (BMP and JPEG files; see
// picture_decode.h), which renders itself stretched into any rectangle of a
// DC. Sizes of a picture are HIMETRIC (0.01 mm), at 96 pixels an inch.
#pragma once

#include "platform/ole/com.h"
#include "platform/user/user.h"

namespace win {

using OLE_XPOS_HIMETRIC = LONG;
using OLE_YPOS_HIMETRIC = LONG;
using OLE_XSIZE_HIMETRIC = LONG;
using OLE_YSIZE_HIMETRIC = LONG;

// Data that is not a picture the decoder knows.
constexpr HRESULT CTL_E_INVALIDPICTURE = static_cast<HRESULT>(0x800A017Cu);

constexpr IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IPicture = {
    0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// A sequential stream: reads from the current position.
class IStream : public IUnknown {
  public:
    // Up to `count` bytes into buffer; *read (when given) says how many.
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    // Bytes from the current position to the end.
    virtual HRESULT Remaining(ULONG* bytes) = 0;

  protected:
    ~IStream() = default;
};

// A stream over the block's bytes (GlobalSize of them); with
// deleteOnRelease the stream frees the block when it is released.
HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** out);

class IPicture : public IUnknown {
  public:
    virtual HRESULT get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
    virtual HRESULT get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
    // Draws the source part (HIMETRIC, y up: ySrc is the top edge measured
    // from the bottom, cySrc negative for an upright copy) stretched into
    // (x, y, cx, cy) of hdc with StretchBlt, in the DC's stretch mode.
    // `bounds` is for metafile pictures and is not used here.
    virtual HRESULT Render(HDC hdc, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc,
                           OLE_YPOS_HIMETRIC ySrc, OLE_XSIZE_HIMETRIC cxSrc,
                           OLE_YSIZE_HIMETRIC cySrc, const RECT* bounds) = 0;

  protected:
    ~IPicture() = default;
};

// Reads `size` bytes of the stream (all of it when size is 0 or more than
// is left) and decodes them: S_OK with *out an IPicture (referenced once);
// E_NOINTERFACE for an iid other than IID_IPicture or IID_IUnknown;
// CTL_E_INVALIDPICTURE for data the decoder refuses; E_POINTER for null
// arguments. *out is null on every failure.
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID iid, void** out);

}  // namespace win
