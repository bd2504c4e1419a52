// Globally unique ids on Win32: the system's GUID and its registry text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/wintypes.h"

// The layers above spell the reference type win::REFGUID; Windows defines it
// as a macro.
#undef REFGUID
using REFGUID = const GUID&;

namespace win {

using ::CLSID;
using ::GUID;
using ::IID;
using ::IsEqualGUID;
using ::REFGUID;

// "{...}" in upper case, as the registry holds it.
std::string StringFromGUID(REFGUID guid);
// Parses "{...}" (either case); none for any other text.
std::optional<GUID> GUIDFromString(const std::string& text);

}  // namespace win
