// The object model on Win32: the system's own COM interfaces, VARIANTs and
// HRESULTs (ole32, oleaut32), under the names the layers above use.
#pragma once

#include <string>

#include "platform/gdi/wintypes.h"
#include "platform/ole/guid.h"

namespace win {

using ::DISPID;
using ::DISPPARAMS;
using ::EXCEPINFO;
using ::IClassFactory;
using ::IDispatch;
using ::IOleObject;
using ::IOleWindow;
using ::ISpecifyPropertyPages;
using ::ITypeInfo;
using ::ITypeLib;
using ::IUnknown;
using ::LCID;
using ::VARIANT;
using ::VARTYPE;

// Text between the layers above (ANSI, Windows-1252) and automation's BSTRs
// (UTF-16).
std::string AnsiFromBSTR(const wchar_t* text, UINT length);
std::wstring WideFromAnsi(const char* text);
// A new BSTR of an ANSI text; the caller frees it (SysFreeString).
BSTR AnsiToBSTR(const std::string& text);

}  // namespace win
