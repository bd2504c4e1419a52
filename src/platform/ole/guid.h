// Globally unique ids of classes, interfaces and type libraries, with their
// registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
#pragma once

#include <optional>
#include <string>

#include "platform/gdi/wintypes.h"

namespace win {

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
    bool operator==(const GUID&) const = default;
};
using CLSID = GUID;
using IID = GUID;
using REFGUID = const GUID&;
using REFCLSID = const GUID&;
using REFIID = const GUID&;

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a == b;
}
constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

// "{...}" in upper case, as the registry holds it.
std::string StringFromGUID(REFGUID guid);
// Parses "{...}" (either case); none for any other text.
std::optional<GUID> GUIDFromString(const std::string& text);

}  // namespace win
