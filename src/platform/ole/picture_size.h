// The size a picture file declares in its header, read without decoding
// anything: for a decoder that cannot be told a limit (the system's own on
// Windows), so that a small forged header costs nothing.
#pragma once

#include <cstddef>

namespace win::ole {

// Width and height of a BMP ("BM", core or info header; the height's sign is
// the row order) or a JPEG (FF D8, the first frame header). False for other
// data, or when the header is cut short or declares no size.
bool ReadPictureSize(const unsigned char* data, std::size_t size, int* width, int* height);

// True when data is a BMP or JPEG whose declared size the decoders accept:
// both sides positive, at most kMaxPictureSide each and kMaxPicturePixels in
// all (platform/ole/picture_decode.h).
bool PictureSizeAccepted(const unsigned char* data, std::size_t size);

}  // namespace win::ole
