// Registration in the system registry: the keys and values of the Linux
// build's registry file, under HKEY_CLASSES_ROOT (which writes go to
// HKEY_LOCAL_MACHINE\Software\Classes, as regsvr32 does), and the type
// library through oleaut32.
#include "platform/ole/olereg.h"

#include <cstdio>
#include <string>

#include "platform/user/user.h"

namespace win {

namespace {

std::string Version(WORD major, WORD minor) {
    char text[16];
    std::snprintf(text, sizeof text, "%x.%x", major, minor);
    return text;
}

const char* ThreadingModel(int regFlags) {
    return (regFlags & afxRegApartmentThreading) ? "Apartment" : "Single";
}

// Writes one value of a key under the classes root (name "" is the default
// value), creating the key.
bool SetValue(const std::string& key, const char* name, const std::string& data) {
    HKEY h = nullptr;
    if (::RegCreateKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &h,
                          nullptr) != ERROR_SUCCESS)
        return false;
    LONG rc = ::RegSetValueExA(h, name && *name ? name : nullptr, 0, REG_SZ,
                               reinterpret_cast<const BYTE*>(data.c_str()),
                               static_cast<DWORD>(data.size() + 1));
    ::RegCloseKey(h);
    return rc == ERROR_SUCCESS;
}

// Removes a key and everything below it; a key that is not there is removed.
bool DeleteTree(const std::string& key) {
    LONG rc = ::RegDeleteTreeA(HKEY_CLASSES_ROOT, key.c_str());
    if (rc == ERROR_SUCCESS || rc == ERROR_FILE_NOT_FOUND) {
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, key.c_str());
        return true;
    }
    return false;
}

std::wstring ModulePathW(HINSTANCE module) {
    wchar_t path[MAX_PATH] = L"";
    DWORD n = ::GetModuleFileNameW(module, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(path, n) : std::wstring();
}

std::string ModulePath(HINSTANCE module) {
    char path[MAX_PATH] = "";
    DWORD n = ::GetModuleFileNameA(module, path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::string(path, n) : std::string();
}

}  // namespace

std::string GetModuleFilePath() {
    return ModulePath(GetModuleInstance());
}

BOOL AfxOleRegisterTypeLib(HINSTANCE module, REFGUID libid) {
    std::wstring path = ModulePathW(module);
    if (path.empty()) return FALSE;
    ITypeLib* lib = nullptr;
    if (FAILED(::LoadTypeLibEx(path.c_str(), REGKIND_NONE, &lib))) return FALSE;
    TLIBATTR* attr = nullptr;
    bool ours = SUCCEEDED(lib->GetLibAttr(&attr)) && attr->guid == libid;
    if (attr) lib->ReleaseTLibAttr(attr);
    // The help folder is the module's own.
    std::wstring folder = path.substr(0, path.find_last_of(L"\\/"));
    HRESULT hr = ours ? ::RegisterTypeLib(lib, path.data(), folder.data()) : E_FAIL;
    lib->Release();
    return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL AfxOleUnregisterTypeLib(REFGUID libid, WORD major, WORD minor) {
    HRESULT hr = ::UnRegisterTypeLib(libid, major, minor, LOCALE_NEUTRAL,
                                     sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    // A library that is not registered is unregistered.
    return SUCCEEDED(hr) || hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_LIBNOTREGISTERED ? TRUE
                                                                                         : FALSE;
}

BOOL AfxOleRegisterControlClass(HINSTANCE module, REFCLSID clsid, const char* progid,
                                const char* typeName, UINT bitmapId, int regFlags, DWORD miscStatus,
                                REFGUID libid, WORD major, WORD minor) {
    if (!progid || !typeName) return FALSE;
    std::string path = ModulePath(module);
    std::string key = "CLSID\\" + StringFromGUID(clsid);
    std::string id = StringFromGUID(clsid);
    bool ok = SetValue(key, "", typeName) && SetValue(key + "\\ProgID", "", progid) &&
              SetValue(key + "\\InprocServer32", "", path) &&
              SetValue(key + "\\InprocServer32", "ThreadingModel", ThreadingModel(regFlags)) &&
              SetValue(key + "\\Control", "", "") &&
              SetValue(key + "\\ToolboxBitmap32", "", path + ", " + std::to_string(bitmapId)) &&
              SetValue(key + "\\MiscStatus", "", "0") &&
              SetValue(key + "\\MiscStatus\\1", "", std::to_string(miscStatus)) &&
              SetValue(key + "\\TypeLib", "", StringFromGUID(libid)) &&
              SetValue(key + "\\Version", "", Version(major, minor)) &&
              SetValue(progid, "", typeName) && SetValue(std::string(progid) + "\\CLSID", "", id);
    return ok ? TRUE : FALSE;
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE module, REFCLSID clsid, const char* progid,
                                     const char* typeName, int regFlags) {
    if (!typeName) return FALSE;
    std::string key = "CLSID\\" + StringFromGUID(clsid);
    bool ok = SetValue(key, "", typeName) &&
              SetValue(key + "\\InprocServer32", "", ModulePath(module)) &&
              SetValue(key + "\\InprocServer32", "ThreadingModel", ThreadingModel(regFlags));
    if (ok && progid)
        ok = SetValue(key + "\\ProgID", "", progid) && SetValue(progid, "", typeName) &&
             SetValue(std::string(progid) + "\\CLSID", "", StringFromGUID(clsid));
    return ok ? TRUE : FALSE;
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, const char* progid) {
    bool ok = DeleteTree("CLSID\\" + StringFromGUID(clsid));
    if (progid) ok = DeleteTree(progid) && ok;
    return ok ? TRUE : FALSE;
}

}  // namespace win
