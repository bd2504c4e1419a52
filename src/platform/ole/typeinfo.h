// Type libraries as static descriptions: a module describes its interfaces,
// methods with dispatch ids and parameter types, and its classes once, as
// data, and registers that description as a resource at start-up.
// LoadRegTypeLib hands it out once the library is registered.
#pragma once

#include <vector>

#include "platform/ole/com.h"

namespace win {

constexpr WORD TYPEFLAG_FCANCREATE = 0x0002;
constexpr WORD TYPEFLAG_FHIDDEN = 0x0010;
constexpr WORD TYPEFLAG_FCONTROL = 0x0020;
constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

struct ParamDesc {
    const char* name;
    VARTYPE vt;
};

struct FuncDesc {
    DISPID memid;
    const char* name;
    VARTYPE result;
    std::vector<ParamDesc> params;
};

struct InterfaceDesc {
    const char* name;
    IID iid;
    const char* helpString;
    WORD flags;
    std::vector<FuncDesc> funcs;

    const FuncDesc* FindFunc(DISPID memid) const;
    const FuncDesc* FindFunc(const char* name) const;  // ignoring case
};

struct CoclassDesc {
    const char* name;
    CLSID clsid;
    const char* helpString;
    WORD flags;
    IID defaultInterface;
    IID defaultSource;
};

struct TypeLibDesc {
    const char* name;
    GUID libid;
    WORD major;
    WORD minor;
    const char* helpString;
    const char* helpFile;
    std::vector<InterfaceDesc> interfaces;
    std::vector<CoclassDesc> coclasses;

    const InterfaceDesc* FindInterface(REFIID iid) const;
};
using ITypeLib = const TypeLibDesc;

// The type library resource of a module (kept, not copied).
void RegisterTypeLibResource(HINSTANCE module, const TypeLibDesc* lib);
// The resource of that library id in module (any module when null); null when
// none is loaded.
const TypeLibDesc* FindTypeLibResource(HINSTANCE module, REFGUID libid);

// The library of that id and version, when it is registered (the registry
// lists it) and its module is loaded: S_OK, or TYPE_E_LIBNOTREGISTERED.
HRESULT LoadRegTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, ITypeLib** out);

}  // namespace win
