// Type libraries on Win32: the module's library is a TYPELIB resource (built
// from its IDL), loaded and registered by oleaut32.
#pragma once

#include "platform/ole/com.h"

namespace win {

using ::LoadRegTypeLib;

// The static description the Linux build carries; on Win32 only named.
struct TypeLibDesc;

}  // namespace win
