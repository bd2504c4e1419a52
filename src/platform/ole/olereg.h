// Registration of type libraries and classes in the registry, in the class
// library's terms. Each helper loads the registry, changes it and saves it,
// and returns FALSE when the registry cannot be read or written.
#pragma once

#include <string>

#include "platform/ole/com.h"
#include "platform/ole/typeinfo.h"

namespace win {

constexpr int afxRegApartmentThreading = 0x0002;
constexpr int afxRegDefault = afxRegApartmentThreading;

// The file of the module this code is linked into (shared object or
// executable).
std::string GetModuleFilePath();

// Registers the library of that id from the module's type library resource:
// TypeLib\{libid}\<major.minor> with its help string, the module as the
// win32 file, flags and help folder, and Interface\{iid} for each of its
// interfaces. FALSE when the module has no such resource.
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
