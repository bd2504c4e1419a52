// Registration of type libraries and classes in the system registry
// (HKEY_CLASSES_ROOT), in the class library's terms: the same keys and values
// as the registry file the Linux build writes. Each helper returns FALSE when
// the registry cannot be written.
#pragma once

#include <string>

#include "platform/ole/com.h"

namespace win {

constexpr int afxRegApartmentThreading = 0x0002;
constexpr int afxRegDefault = afxRegApartmentThreading;

// The file of the module this code is linked into (the DLL or the program).
std::string GetModuleFilePath();

// Registers the module's type library resource (TYPELIB 1) of that id with
// oleaut32: TypeLib\{libid}\<major.minor> and Interface\{iid} of each of its
// interfaces. FALSE when the module has no such library.
BOOL AfxOleRegisterTypeLib(HINSTANCE module, REFGUID libid);
// Removes that version of the library and its interfaces.
BOOL AfxOleUnregisterTypeLib(REFGUID libid, WORD major, WORD minor);

// CLSID\{clsid} (name, ProgID, InprocServer32 with its threading model,
// Control, ToolboxBitmap32, MiscStatus, TypeLib, Version) and the ProgID key.
BOOL AfxOleRegisterControlClass(HINSTANCE module, REFCLSID clsid, const char* progid,
                                const char* typeName, UINT bitmapId, int regFlags, DWORD miscStatus,
                                REFGUID libid, WORD major, WORD minor);
// CLSID\{clsid} of a property page (name, InprocServer32 and threading model),
// and its ProgID when one is given.
BOOL AfxOleRegisterPropertyPageClass(HINSTANCE module, REFCLSID clsid, const char* progid,
                                     const char* typeName, int regFlags = afxRegDefault);
// Removes CLSID\{clsid} and the ProgID key (when given).
BOOL AfxOleUnregisterClass(REFCLSID clsid, const char* progid);

}  // namespace win
