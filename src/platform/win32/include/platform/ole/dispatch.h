// Dispatch maps on Win32: a class lists its methods with dispatch ids, and
// IDispatch calls by id or name reach the member functions with arguments
// converted as automation converts them (VariantChangeType), so a host may
// pass a number as text or an integer as a real. An argument count or type
// that does not fit is an error the host can report, never a call with bad
// values.
//
// Argument types map as in a type library: const char* is BSTR (handed to the
// method as Windows-1252 text), int and long are I4, double is R8; results
// int/long are I4, double R8, std::string BSTR.
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ole/com.h"

namespace win {

// The base of every class with a dispatch map.
class CCmdTarget {
  public:
    virtual ~CCmdTarget() = default;
};

// One argument, converted to its parameter's type; a BSTR also as ANSI text.
struct DispArgValue {
    VARIANT v;
    std::string text;
};

struct DispatchEntry {
    DISPID memid;
    const char* name;
    VARTYPE result;
    std::vector<VARTYPE> params;
    // Called with arguments already converted to params, in call order; the
    // result is a VARIANT the caller owns.
    std::function<void(CCmdTarget* target, const DispArgValue* args, VARIANT* result)> call;
    // Largest values of integer parameters (index, most): a call with more
    // is refused with E_INVALIDARG before the member runs.
    std::vector<std::pair<UINT, LONG>> maxima;
};

// The entry with parameter param (0-based, an int or long) limited to most.
inline DispatchEntry WithMaximum(DispatchEntry e, UINT param, LONG most) {
    e.maxima.emplace_back(param, most);
    return e;
}

template <class A>
struct DispArg;
template <>
struct DispArg<const char*> {
    static constexpr VARTYPE vt = VT_BSTR;
    static const char* Get(const DispArgValue& a) { return a.text.c_str(); }
};
template <>
struct DispArg<int> {
    static constexpr VARTYPE vt = VT_I4;
    static int Get(const DispArgValue& a) { return a.v.lVal; }
};
template <>
struct DispArg<long> {
    static constexpr VARTYPE vt = VT_I4;
    static long Get(const DispArgValue& a) { return a.v.lVal; }
};
template <>
struct DispArg<double> {
    static constexpr VARTYPE vt = VT_R8;
    static double Get(const DispArgValue& a) { return a.v.dblVal; }
};

template <class R>
struct DispResult;
template <>
struct DispResult<void> {
    static constexpr VARTYPE vt = VT_EMPTY;
};
template <>
struct DispResult<int> {
    static constexpr VARTYPE vt = VT_I4;
    static void Make(int v, VARIANT* out) {
        out->vt = VT_I4;
        out->lVal = v;
    }
};
template <>
struct DispResult<long> {
    static constexpr VARTYPE vt = VT_I4;
    static void Make(long v, VARIANT* out) {
        out->vt = VT_I4;
        out->lVal = static_cast<LONG>(v);
    }
};
template <>
struct DispResult<double> {
    static constexpr VARTYPE vt = VT_R8;
    static void Make(double v, VARIANT* out) {
        out->vt = VT_R8;
        out->dblVal = v;
    }
};
template <>
struct DispResult<std::string> {
    static constexpr VARTYPE vt = VT_BSTR;
    static void Make(const std::string& v, VARIANT* out) {
        out->vt = VT_BSTR;
        out->bstrVal = AnsiToBSTR(v);
    }
};

template <class T, class R, class... A, std::size_t... I>
void CallDispatchMember(T* object, R (T::*fn)(A...), const DispArgValue* args, VARIANT* result,
                        std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        (object->*fn)(DispArg<A>::Get(args[I])...);
    } else {
        DispResult<R>::Make((object->*fn)(DispArg<A>::Get(args[I])...), result);
    }
}

// One entry of T's dispatch map.
template <class T, class R, class... A>
DispatchEntry DispFunction(DISPID memid, const char* name, R (T::*fn)(A...)) {
    static_assert(std::is_base_of_v<CCmdTarget, T>);
    DispatchEntry e;
    e.memid = memid;
    e.name = name;
    e.result = DispResult<R>::vt;
    e.params = {DispArg<A>::vt...};
    e.call = [fn](CCmdTarget* target, const DispArgValue* args, VARIANT* result) {
        CallDispatchMember(static_cast<T*>(target), fn, args, result,
                           std::index_sequence_for<A...>{});
    };
    return e;
}

using DispatchMap = std::vector<DispatchEntry>;

// Dispatch id of a name (ignoring case): S_OK or DISP_E_UNKNOWNNAME.
HRESULT DispatchIdOfName(const DispatchMap& map, const wchar_t* name, DISPID* id);

// IDispatch::Invoke over a dispatch map: positional arguments only (last
// first, as automation passes them), by reference or by value. An argument
// above its maximum is E_INVALIDARG (argErr its slot); a member out of
// memory (std::bad_alloc) E_OUTOFMEMORY.
HRESULT InvokeDispatchMap(const DispatchMap& map, CCmdTarget* target, DISPID memid, WORD flags,
                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep, UINT* argErr);

}  // namespace win
