#include "platform/ole/olereg.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "platform/ole/registry.h"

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

}  // namespace

std::string GetModuleFilePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetModuleFilePath), &info) && info.dli_fname) {
        std::error_code ec;
        auto path = std::filesystem::canonical(info.dli_fname, ec);
        if (!ec) return path.string();
        return info.dli_fname;
    }
    return "";
}

BOOL AfxOleRegisterTypeLib(HINSTANCE module, REFGUID libid) {
    const TypeLibDesc* lib = FindTypeLibResource(module, libid);
    if (!lib) return FALSE;
    RegistryFile registry;
    if (!registry.Load()) return FALSE;
    std::string path = GetModuleFilePath();
    std::string key = TypeLibRegistryKey(libid) + "\\" + Version(lib->major, lib->minor);
    registry.SetValue(key, "", lib->helpString ? lib->helpString : lib->name);
    registry.SetValue(key + "\\0\\win32", "", path);
    registry.SetValue(key + "\\FLAGS", "", "0");
    registry.SetValue(key + "\\HELPDIR", "", std::filesystem::path(path).parent_path().string());
    for (const InterfaceDesc& i : lib->interfaces) {
        std::string ikey = InterfaceRegistryKey(i.iid);
        registry.SetValue(ikey, "", i.name);
        registry.SetValue(ikey + "\\ProxyStubClsid32", "", StringFromGUID(CLSID_PSDispatch));
        registry.SetValue(ikey + "\\TypeLib", "", StringFromGUID(libid));
        registry.SetValue(ikey + "\\TypeLib", "Version", Version(lib->major, lib->minor));
    }
    return registry.Save() ? TRUE : FALSE;
}

BOOL AfxOleUnregisterTypeLib(REFGUID libid, WORD major, WORD minor) {
    RegistryFile registry;
    if (!registry.Load()) return FALSE;
    const TypeLibDesc* lib = FindTypeLibResource(nullptr, libid);
    if (lib)
        for (const InterfaceDesc& i : lib->interfaces)
            registry.DeleteTree(InterfaceRegistryKey(i.iid));
    registry.DeleteTree(TypeLibRegistryKey(libid) + "\\" + Version(major, minor));
    registry.DeleteIfEmpty(TypeLibRegistryKey(libid));
    return registry.Save() ? TRUE : FALSE;
}

BOOL AfxOleRegisterControlClass(HINSTANCE, REFCLSID clsid, const char* progid, const char* typeName,
                                UINT bitmapId, int regFlags, DWORD miscStatus, REFGUID libid,
                                WORD major, WORD minor) {
    if (!progid || !typeName) return FALSE;
    RegistryFile registry;
    if (!registry.Load()) return FALSE;
    std::string path = GetModuleFilePath();
    std::string key = ClassRegistryKey(clsid);
    std::string id = StringFromGUID(clsid);
    registry.SetValue(key, "", typeName);
    registry.SetValue(key + "\\ProgID", "", progid);
    registry.SetValue(key + "\\InprocServer32", "", path);
    registry.SetValue(key + "\\InprocServer32", "ThreadingModel", ThreadingModel(regFlags));
    registry.SetValue(key + "\\Control", "", "");
    registry.SetValue(key + "\\ToolboxBitmap32", "", path + ", " + std::to_string(bitmapId));
    registry.SetValue(key + "\\MiscStatus", "", "0");
    registry.SetValue(key + "\\MiscStatus\\1", "", std::to_string(miscStatus));
    registry.SetValue(key + "\\TypeLib", "", StringFromGUID(libid));
    registry.SetValue(key + "\\Version", "", Version(major, minor));
    registry.SetValue(ProgIDRegistryKey(progid), "", typeName);
    registry.SetValue(ProgIDRegistryKey(progid) + "\\CLSID", "", id);
    return registry.Save() ? TRUE : FALSE;
}

BOOL AfxOleRegisterPropertyPageClass(HINSTANCE, REFCLSID clsid, const char* progid,
                                     const char* typeName, int regFlags) {
    if (!typeName) return FALSE;
    RegistryFile registry;
    if (!registry.Load()) return FALSE;
    std::string key = ClassRegistryKey(clsid);
    registry.SetValue(key, "", typeName);
    registry.SetValue(key + "\\InprocServer32", "", GetModuleFilePath());
    registry.SetValue(key + "\\InprocServer32", "ThreadingModel", ThreadingModel(regFlags));
    if (progid) {
        registry.SetValue(key + "\\ProgID", "", progid);
        registry.SetValue(ProgIDRegistryKey(progid), "", typeName);
        registry.SetValue(ProgIDRegistryKey(progid) + "\\CLSID", "", StringFromGUID(clsid));
    }
    return registry.Save() ? TRUE : FALSE;
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, const char* progid) {
    RegistryFile registry;
    if (!registry.Load()) return FALSE;
    registry.DeleteTree(ClassRegistryKey(clsid));
    if (progid) registry.DeleteTree(ProgIDRegistryKey(progid));
    return registry.Save() ? TRUE : FALSE;
}

}  // namespace win
