// Registration for the current user, without administrator rights:
//   regsvr32 /n /i:user Velmora.ocx        regsvr32 /u /n /i:user Velmora.ocx
// DllInstall with the command line "user" writes (or removes) the same keys
// as DllRegisterServer under HKEY_CURRENT_USER\Software\Classes, which the
// system merges into HKEY_CLASSES_ROOT for that user's processes: the
// classes root of this process is redirected there for the call. An empty
// command line is the machine-wide registration; any other is refused.
#include <cwchar>

#include "control/velmora_app.h"
#include "platform/gdi/wintypes.h"

namespace {

constexpr const char* kUserClasses = "Software\\Classes";

// Runs DllRegisterServer or DllUnregisterServer with HKEY_CLASSES_ROOT
// standing for the user's classes key.
HRESULT ForUser(bool install) {
    HKEY classes = nullptr;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, kUserClasses, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                          &classes, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    HRESULT hr = SELFREG_E_CLASS;
    if (::RegOverridePredefKey(HKEY_CLASSES_ROOT, classes) == ERROR_SUCCESS) {
        hr = install ? DllRegisterServer() : DllUnregisterServer();
        ::RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    }
    ::RegCloseKey(classes);
    return hr;
}

}  // namespace

extern "C" HRESULT __stdcall DllInstall(BOOL install, LPCWSTR commandLine) {
    if (!commandLine || !*commandLine) return install ? DllRegisterServer() : DllUnregisterServer();
    if (::_wcsicmp(commandLine, L"user") == 0) return ForUser(install != FALSE);
    return E_INVALIDARG;
}
