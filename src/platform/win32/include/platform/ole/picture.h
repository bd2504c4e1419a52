// OLE's picture objects on Win32: the system's own streams over global
// memory blocks and its IPicture, with OleLoadPicture refusing what the
// Linux side refuses. Sizes of a picture are HIMETRIC (0.01 mm), at 96
// pixels an inch.
#pragma once

#include "platform/gdi/wintypes.h"

namespace win {

using ::CreateStreamOnHGlobal;
using ::IID_IPicture;
using ::IID_IStream;
using ::IPicture;
using ::IStream;
using ::IUnknown;
using ::OLE_XPOS_HIMETRIC;
using ::OLE_XSIZE_HIMETRIC;
using ::OLE_YPOS_HIMETRIC;
using ::OLE_YSIZE_HIMETRIC;

// The system's OleLoadPicture, held to the limits of the Linux side: only
// BMP and JPEG data whose header declares at most kMaxPictureSide a side and
// kMaxPicturePixels in all reach the system's decoder (CTL_E_INVALIDPICTURE
// otherwise, read from the header before anything is decoded); the picture
// it returns keeps its copy scaled to the last size it rendered at, so that
// repaints at one size do not scale it again. Called as win::OleLoadPicture
// (the system's own name stays what it is).
HRESULT OleLoadPicture(IStream* stream, LONG size, BOOL runMode, REFIID iid, void** out);

}  // namespace win
