// The object model that hosts and the control meet through: reference-counted
// interfaces (IUnknown, IClassFactory, IDispatch and the few OLE control
// interfaces a host uses), VARIANT arguments and the HRESULTs they report.
//
// Differences from the original platform, all for a C++ host in one process:
// a BSTR is a std::string of ANSI text; DISPPARAMS lists its arguments in
// call order (first argument first); type information is the static
// description of platform/ole/typeinfo.h.
#pragma once

// The calling convention of COM methods: the system's (__stdcall on 32-bit
// Windows) in the Windows build, the plain one here.
#ifndef STDMETHODCALLTYPE
#define STDMETHODCALLTYPE
#endif

#include <string>
#include <vector>

#include "platform/gdi/wintypes.h"
#include "platform/ole/guid.h"

namespace win {

using LCID = DWORD;
using DISPID = LONG;
using VARTYPE = USHORT;

constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT TYPE_E_LIBNOTREGISTERED = static_cast<HRESULT>(0x8002801Du);
constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT OLEOBJ_E_NOVERBS = static_cast<HRESULT>(0x80040180u);
constexpr HRESULT OLEOBJ_E_INVALIDVERB = static_cast<HRESULT>(0x80040181u);

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IOleObject = {0x00000112, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IOleWindow = {0x00000114, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_ISpecifyPropertyPages = {
    0xB196B28B, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
// The proxy/stub class of dispatch interfaces, as the type library registers it.
constexpr CLSID CLSID_PSDispatch = {0x00020420, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// ---- VARIANT ---------------------------------------------------------------------

enum : VARTYPE {
    VT_EMPTY = 0,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_BSTR = 8,
    VT_BOOL = 11,
    VT_UI1 = 17,
    VT_INT = 22,
};
constexpr short VARIANT_TRUE = -1;
constexpr short VARIANT_FALSE = 0;

struct VARIANT {
    VARTYPE vt = VT_EMPTY;
    LONG lVal = 0;        // VT_I4, VT_INT
    short iVal = 0;       // VT_I2
    BYTE bVal = 0;        // VT_UI1
    short boolVal = 0;    // VT_BOOL
    float fltVal = 0.0f;  // VT_R4
    double dblVal = 0.0;  // VT_R8
    std::string bstrVal;  // VT_BSTR: ANSI text

    static VARIANT FromI4(LONG v);
    static VARIANT FromR8(double v);
    static VARIANT FromBSTR(std::string v);
};

// Converts src to vt (VT_I4, VT_R8 or VT_BSTR) into dst:
// - numbers and booleans (VARIANT_TRUE is -1) convert to VT_I4 and VT_R8;
//   a real converts to VT_I4 rounded to the nearest integer, halves to the
//   even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), and gives DISP_E_OVERFLOW
//   when the result is outside the I4 range or the value is NaN or infinite;
// - strings convert only to VT_BSTR, and only strings do: a text is never
//   read as a number, nor a number written as a text (DISP_E_TYPEMISMATCH);
// - VT_EMPTY converts to nothing (DISP_E_TYPEMISMATCH).
HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, USHORT flags, VARTYPE vt);
const char* VarTypeName(VARTYPE vt);  // "I4", "R8", "BSTR", ...

// ---- Interfaces --------------------------------------------------------------------

class IUnknown {
  public:
    virtual HRESULT QueryInterface(REFIID iid, void** out) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

  protected:
    ~IUnknown() = default;  // objects go away through Release
};

class IClassFactory : public IUnknown {
  public:
    virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) = 0;
    virtual HRESULT LockServer(BOOL lock) = 0;

  protected:
    ~IClassFactory() = default;
};

struct DISPPARAMS {
    const VARIANT* rgvarg = nullptr;  // in call order
    UINT cArgs = 0;
};

struct EXCEPINFO {
    HRESULT scode = S_OK;
    std::string source;
    std::string description;  // what went wrong, for the host to report
};

struct InterfaceDesc;
using ITypeInfo = const InterfaceDesc;

class IDispatch : public IUnknown {
  public:
    virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
    // Names compare ignoring case; DISP_E_UNKNOWNNAME for an unknown one.
    virtual HRESULT GetIDsOfNames(const char* name, DISPID* id) = 0;
    // DISP_E_MEMBERNOTFOUND, DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH or
    // DISP_E_OVERFLOW (argErr: the 0-based index of the argument at fault),
    // each with a description in excep when it is given.
    virtual HRESULT Invoke(DISPID id, const DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                           UINT* argErr) = 0;

  protected:
    ~IDispatch() = default;
};

// Verbs of IOleObject::DoVerb.
constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;
constexpr LONG OLEIVERB_PROPERTIES = -7;
constexpr DWORD DVASPECT_CONTENT = 1;

// What a host does with a control object: activate it in place inside its
// own window (which gives the control its window), run a verb, close it.
class IOleObject : public IUnknown {
  public:
    virtual HRESULT DoVerb(LONG verb, HWND parent, const RECT* position) = 0;
    virtual HRESULT GetMiscStatus(DWORD aspect, DWORD* status) = 0;
    virtual HRESULT GetUserClassID(CLSID* clsid) = 0;
    virtual HRESULT GetUserType(std::string* name) = 0;
    virtual HRESULT Close() = 0;  // destroys the window; the object lives on until released

  protected:
    ~IOleObject() = default;
};

class IOleWindow : public IUnknown {
  public:
    virtual HRESULT GetWindow(HWND* hwnd) = 0;

  protected:
    ~IOleWindow() = default;
};

class ISpecifyPropertyPages : public IUnknown {
  public:
    virtual HRESULT GetPages(std::vector<CLSID>* pages) = 0;

  protected:
    ~ISpecifyPropertyPages() = default;
};

}  // namespace win
