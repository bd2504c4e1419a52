// The module's instance handle and the last error in words, on Win32.
#include <string>

#include "platform/user/user.h"

namespace win {

namespace {
// Any address inside this module names it: the DLL when these sources are
// linked into the control, the program otherwise.
const char kInsideModule = 0;
}  // namespace

HINSTANCE GetModuleInstance() {
    HMODULE module = nullptr;
    ::GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        &kInsideModule, &module);
    return module;
}

const char* GetLastErrorText() {
    static std::string text;
    DWORD code = ::GetLastError();
    text.clear();
    if (code == 0) return text.c_str();
    char* buffer = nullptr;
    DWORD n = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPSTR>(&buffer), 0, nullptr);
    if (n && buffer) {
        text.assign(buffer, n);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    }
    if (buffer) ::LocalFree(buffer);
    return text.c_str();
}

}  // namespace win
