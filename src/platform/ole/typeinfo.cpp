#include "platform/ole/typeinfo.h"

#include <strings.h>

#include <cstdio>
#include <map>
#include <utility>

#include "platform/ole/registry.h"

namespace win {

const FuncDesc* InterfaceDesc::FindFunc(DISPID memid) const {
    for (const FuncDesc& f : funcs)
        if (f.memid == memid) return &f;
    return nullptr;
}

const FuncDesc* InterfaceDesc::FindFunc(const char* name) const {
    if (!name) return nullptr;
    for (const FuncDesc& f : funcs)
        if (strcasecmp(f.name, name) == 0) return &f;
    return nullptr;
}

const InterfaceDesc* TypeLibDesc::FindInterface(REFIID iid) const {
    for (const InterfaceDesc& i : interfaces)
        if (i.iid == iid) return &i;
    return nullptr;
}

namespace {
std::vector<std::pair<HINSTANCE, const TypeLibDesc*>>& Resources() {
    static std::vector<std::pair<HINSTANCE, const TypeLibDesc*>> resources;
    return resources;
}
}  // namespace

void RegisterTypeLibResource(HINSTANCE module, const TypeLibDesc* lib) {
    if (!lib) return;
    for (auto& entry : Resources())
        if (entry.first == module && entry.second->libid == lib->libid) {
            entry.second = lib;
            return;
        }
    Resources().emplace_back(module, lib);
}

const TypeLibDesc* FindTypeLibResource(HINSTANCE module, REFGUID libid) {
    for (const auto& [m, lib] : Resources())
        if ((!module || m == module) && lib->libid == libid) return lib;
    return nullptr;
}

HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID, ITypeLib** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    char version[16];
    std::snprintf(version, sizeof version, "%x.%x", major, minor);
    RegistryFile registry;
    if (!registry.Load()) return TYPE_E_LIBNOTREGISTERED;
    if (!registry.KeyExists(TypeLibRegistryKey(libid) + "\\" + version))
        return TYPE_E_LIBNOTREGISTERED;
    const TypeLibDesc* lib = FindTypeLibResource(nullptr, libid);
    if (!lib || lib->major != major || lib->minor != minor) return TYPE_E_LIBNOTREGISTERED;
    *out = lib;
    return S_OK;
}

}  // namespace win
