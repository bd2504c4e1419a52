// Dispatch maps: a class lists its methods with dispatch ids, and calls by
// id or name reach the member functions with checked arguments. An argument
// count or type that does not fit is an error the host can report, never a
// call with bad values.
//
// Argument types map as in a type library: const char* is BSTR, int and long
// are I4, double is R8; results int/long are I4, double R8, std::string BSTR.
// Arguments convert to the declared types with VariantChangeType (see com.h:
// reals round half to even into I4, with a range check).
#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ole/com.h"
#include "platform/ole/typeinfo.h"

namespace win {

// The base of every class with a dispatch map.
class CCmdTarget {
  public:
    virtual ~CCmdTarget() = default;
};

struct DispatchEntry {
    DISPID memid;
    const char* name;
    VARTYPE result;
    std::vector<VARTYPE> params;
    // Called with arguments already converted to params; *result then holds
    // what the member returned, as a fresh VARIANT of that type would.
    std::function<void(CCmdTarget* target, const VARIANT* args, VARIANT* result)> call;
    // For a method of numbers only (int, long or double parameters and
    // result): the same call with each argument a double that holds a value
    // of its parameter's type (an integer within the I4 range for int and
    // long), and the result as a double. Empty for any other method.
    std::function<double(CCmdTarget* target, const double* args)> callNumbers;
    // Largest values of integer parameters (index, most): a call with more
    // is refused with E_INVALIDARG before the member runs.
    std::vector<std::pair<UINT, LONG>> maxima;
};

// The entry with parameter param (0-based, an int or long) limited to most.
inline DispatchEntry WithMaximum(DispatchEntry e, UINT param, LONG most) {
    e.maxima.emplace_back(param, most);
    return e;
}

// The calls of a dispatch object's methods of numbers only without VARIANTs,
// for an in-process host that holds its arguments as numbers of the
// parameter types already (QueryInterface with IID_INumberDispatch).
class INumberDispatch : public IUnknown {
  public:
    // The call of Invoke with VT_I4 arguments for the int and long
    // parameters and VT_R8 for the double ones; *resultType is VT_I4 or
    // VT_R8. DISP_E_MEMBERNOTFOUND when id is no method of numbers only,
    // DISP_E_BADPARAMCOUNT for another count than the method's: the caller
    // then calls Invoke.
    virtual HRESULT InvokeNumbers(DISPID id, const double* args, UINT count, double* result,
                                  VARTYPE* resultType) = 0;
    // S_OK when InvokeNumbers serves id, else DISP_E_MEMBERNOTFOUND.
    virtual HRESULT HasNumberCall(DISPID id) = 0;

  protected:
    ~INumberDispatch() = default;
};
constexpr IID IID_INumberDispatch = {
    0x5E1A0C37, 0x8B2D, 0x4F61, {0x9A, 0x47, 0x3C, 0xD2, 0x61, 0x0B, 0x7E, 0x94}};

// *v as VARIANT::FromI4 / FromR8 / a default VARIANT would make it, written in
// place (a call's result goes straight into the caller's VARIANT).
inline void SetResultValue(VARIANT* v, VARTYPE vt, LONG l, double d) {
    v->vt = vt;
    v->lVal = l;
    v->iVal = 0;
    v->bVal = 0;
    v->boolVal = 0;
    v->fltVal = 0.0f;
    v->dblVal = d;
    v->bstrVal.clear();
}

template <class A>
struct DispArg;
template <>
struct DispArg<const char*> {
    static constexpr VARTYPE vt = VT_BSTR;
    static const char* Get(const VARIANT& v) { return v.bstrVal.c_str(); }
};
template <>
struct DispArg<int> {
    static constexpr VARTYPE vt = VT_I4;
    static int Get(const VARIANT& v) { return v.lVal; }
};
template <>
struct DispArg<long> {
    static constexpr VARTYPE vt = VT_I4;
    static long Get(const VARIANT& v) { return v.lVal; }
};
template <>
struct DispArg<double> {
    static constexpr VARTYPE vt = VT_R8;
    static double Get(const VARIANT& v) { return v.dblVal; }
};

template <class A>
constexpr bool kIsDispNumber =
    std::is_same_v<A, int> || std::is_same_v<A, long> || std::is_same_v<A, double>;

template <class A>
A DispNumber(double v) {
    return static_cast<A>(v);  // exact: v holds a value of A
}

template <class R>
struct DispResult;
template <>
struct DispResult<void> {
    static constexpr VARTYPE vt = VT_EMPTY;
};
template <>
struct DispResult<int> {
    static constexpr VARTYPE vt = VT_I4;
    static void Store(VARIANT* out, int v) { SetResultValue(out, VT_I4, v, 0.0); }
};
template <>
struct DispResult<long> {
    static constexpr VARTYPE vt = VT_I4;
    static void Store(VARIANT* out, long v) {
        SetResultValue(out, VT_I4, static_cast<LONG>(v), 0.0);
    }
};
template <>
struct DispResult<double> {
    static constexpr VARTYPE vt = VT_R8;
    static void Store(VARIANT* out, double v) { SetResultValue(out, VT_R8, 0, v); }
};
template <>
struct DispResult<std::string> {
    static constexpr VARTYPE vt = VT_BSTR;
    static void Store(VARIANT* out, std::string v) {
        SetResultValue(out, VT_BSTR, 0, 0.0);
        out->bstrVal = std::move(v);
    }
};

template <class T, class R, class... A, std::size_t... I>
void CallDispatchMember(T* object, R (T::*fn)(A...), const VARIANT* args, VARIANT* result,
                        std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        (object->*fn)(DispArg<A>::Get(args[I])...);
        SetResultValue(result, VT_EMPTY, 0, 0.0);
    } else {
        DispResult<R>::Store(result, (object->*fn)(DispArg<A>::Get(args[I])...));
    }
}

template <class T, class R, class... A, std::size_t... I>
double CallNumberMember(T* object, R (T::*fn)(A...), const double* args,
                        std::index_sequence<I...>) {
    return static_cast<double>((object->*fn)(DispNumber<A>(args[I])...));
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
    e.call = [fn](CCmdTarget* target, const VARIANT* args, VARIANT* result) {
        CallDispatchMember(static_cast<T*>(target), fn, args, result,
                           std::index_sequence_for<A...>{});
    };
    if constexpr (kIsDispNumber<R> && (kIsDispNumber<A> && ...)) {
        e.callNumbers = [fn](CCmdTarget* target, const double* args) {
            return CallNumberMember(static_cast<T*>(target), fn, args,
                                    std::index_sequence_for<A...>{});
        };
    }
    return e;
}

using DispatchMap = std::vector<DispatchEntry>;

// Dispatch id of a name (ignoring case): S_OK or DISP_E_UNKNOWNNAME.
HRESULT DispatchIdOfName(const DispatchMap& map, const char* name, DISPID* id);

// Calls entry memid of target with params. info, when given, names the
// parameters in error descriptions. Besides the conversion failures (see
// IDispatch::Invoke): E_INVALIDARG for an argument above its entry's
// maximum (argErr its index), E_OUTOFMEMORY when the member ran out of
// memory (threw std::bad_alloc).
HRESULT InvokeDispatchMap(const DispatchMap& map, CCmdTarget* target, DISPID memid,
                          const DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep, UINT* argErr,
                          const InterfaceDesc* info = nullptr);

// INumberDispatch::HasNumberCall and InvokeNumbers over a map. A method
// with maxima is not served (Invoke describes its refusals); a member out
// of memory gives E_OUTOFMEMORY.
HRESULT DispatchMapHasNumberCall(const DispatchMap& map, DISPID memid);
HRESULT InvokeDispatchMapNumbers(const DispatchMap& map, CCmdTarget* target, DISPID memid,
                                 const double* args, UINT count, double* result,
                                 VARTYPE* resultType);

// Calls a method of any dispatch object by name, for hosts: the id from
// GetIDsOfNames, then Invoke.
HRESULT InvokeByName(IDispatch* object, const char* name, const std::vector<VARIANT>& args,
                     VARIANT* result, EXCEPINFO* excep = nullptr, UINT* argErr = nullptr);

}  // namespace win
