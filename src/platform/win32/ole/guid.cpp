#include "platform/ole/guid.h"

#include <cstdio>

namespace win {

std::string StringFromGUID(REFGUID g) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
                  g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

std::optional<GUID> GUIDFromString(const std::string& text) {
    // CLSIDFromString also accepts ProgIDs; only the braced form is a GUID here.
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
    std::wstring wide(text.begin(), text.end());
    GUID g{};
    if (FAILED(::IIDFromString(wide.c_str(), &g))) return std::nullopt;
    return g;
}

}  // namespace win
