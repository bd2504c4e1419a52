#include "platform/ole/dispatch.h"

#include <strings.h>

#include <algorithm>
#include <new>

namespace win {

namespace {

const DispatchEntry* FindEntry(const DispatchMap& map, DISPID memid) {
    // Maps list their ids 1, 2, 3, ... in order as a rule: the entry is then
    // found at once.
    if (memid >= 1 && static_cast<std::size_t>(memid) <= map.size() &&
        map[static_cast<std::size_t>(memid) - 1].memid == memid)
        return &map[static_cast<std::size_t>(memid) - 1];
    for (const DispatchEntry& e : map)
        if (e.memid == memid) return &e;
    return nullptr;
}

void Describe(EXCEPINFO* excep, HRESULT scode, std::string description) {
    if (!excep) return;
    excep->scode = scode;
    excep->source = "Velmora";
    excep->description = std::move(description);
}

std::string ParamName(const InterfaceDesc* info, DISPID memid, std::size_t index) {
    const FuncDesc* f = info ? info->FindFunc(memid) : nullptr;
    if (f && index < f->params.size()) return std::string(" (") + f->params[index].name + ")";
    return "";
}

// The arguments of one call once converted: on the stack for every list
// of ordinary length, since a call by id is the hot path of every script and
// the heap would cost it as much as the conversion does; only as many
// VARIANTs are made as the call has arguments.
class ConvertedArguments {
  public:
    explicit ConvertedArguments(UINT count) : m_count(count) {
        if (count > kInline) {
            m_heap.resize(count);
            m_values = m_heap.data();
            return;
        }
        m_values = std::launder(reinterpret_cast<VARIANT*>(m_storage));
        for (UINT i = 0; i < count; ++i) new (&m_values[i]) VARIANT();
    }
    ~ConvertedArguments() {
        if (m_count > kInline) return;
        for (UINT i = 0; i < m_count; ++i) m_values[i].~VARIANT();
    }
    ConvertedArguments(const ConvertedArguments&) = delete;
    ConvertedArguments& operator=(const ConvertedArguments&) = delete;
    VARIANT* Values() { return m_values; }

  private:
    static constexpr UINT kInline = 10;
    alignas(VARIANT) unsigned char m_storage[sizeof(VARIANT) * kInline];
    std::vector<VARIANT> m_heap;
    VARIANT* m_values;
    UINT m_count;
};

bool AllOfParameterTypes(const DispatchEntry& e, const VARIANT* args, UINT count) {
    for (UINT i = 0; i < count; ++i)
        if (args[i].vt != e.params[i]) return false;
    return true;
}

// A method with maxima is called through Invoke only, which describes a
// refusal.
bool NumberCallOf(const DispatchEntry* e) {
    return e && e->callNumbers && e->maxima.empty();
}

// The first argument above its parameter's maximum, or -1.
int ArgumentAboveMaximum(const DispatchEntry& e, const VARIANT* args) {
    for (const auto& [param, most] : e.maxima)
        if (args[param].lVal > most) return static_cast<int>(param);
    return -1;
}

// Calls the member with arguments of the parameter types, once they are
// within the entry's maxima.
HRESULT CallEntry(const DispatchEntry& e, CCmdTarget* target, DISPID memid, const VARIANT* args,
                  VARIANT* result, EXCEPINFO* excep, UINT* argErr, const InterfaceDesc* info) {
    if (const int above = ArgumentAboveMaximum(e, args); above >= 0) {
        if (argErr) *argErr = static_cast<UINT>(above);
        const auto& limit = *std::find_if(e.maxima.begin(), e.maxima.end(), [&](const auto& m) {
            return m.first == static_cast<UINT>(above);
        });
        Describe(excep, E_INVALIDARG,
                 std::string(e.name) + ": argument " + std::to_string(above + 1) +
                     ParamName(info, memid, static_cast<std::size_t>(above)) + " must be at most " +
                     std::to_string(limit.second));
        return E_INVALIDARG;
    }
    VARIANT ignored;
    try {
        e.call(target, args, result ? result : &ignored);
    } catch (const std::bad_alloc&) {
        Describe(excep, E_OUTOFMEMORY, std::string(e.name) + ": out of memory");
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

// A call whose arguments need converting to the parameter types; apart, so
// that a call without conversions does without the room for them.
[[gnu::noinline]] HRESULT InvokeConverted(const DispatchEntry& e, CCmdTarget* target, DISPID memid,
                                          const VARIANT* args, UINT count, VARIANT* result,
                                          EXCEPINFO* excep, UINT* argErr,
                                          const InterfaceDesc* info) {
    ConvertedArguments converted(count);
    for (UINT i = 0; i < count; ++i) {
        HRESULT hr = VariantChangeType(&converted.Values()[i], &args[i], 0, e.params[i]);
        if (FAILED(hr)) {
            if (argErr) *argErr = i;
            std::string what = std::string(e.name) + ": argument " + std::to_string(i + 1) +
                               ParamName(info, memid, i);
            if (hr == DISP_E_OVERFLOW)
                what += " is out of the range of a 32-bit integer";
            else
                what += std::string(" must be ") +
                        (e.params[i] == VT_BSTR ? "a string" : "a number") + ", not " +
                        VarTypeName(args[i].vt);
            Describe(excep, hr, what);
            return hr;
        }
    }
    return CallEntry(e, target, memid, converted.Values(), result, excep, argErr, info);
}

}  // namespace

HRESULT DispatchIdOfName(const DispatchMap& map, const char* name, DISPID* id) {
    if (!id) return E_POINTER;
    if (name)
        for (const DispatchEntry& e : map)
            if (strcasecmp(e.name, name) == 0) {
                *id = e.memid;
                return S_OK;
            }
    return DISP_E_UNKNOWNNAME;
}

HRESULT InvokeDispatchMap(const DispatchMap& map, CCmdTarget* target, DISPID memid,
                          const DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep, UINT* argErr,
                          const InterfaceDesc* info) {
    const DispatchEntry* e = FindEntry(map, memid);
    if (!e || !target) {
        Describe(excep, DISP_E_MEMBERNOTFOUND,
                 "no method with dispatch id " + std::to_string(memid));
        return DISP_E_MEMBERNOTFOUND;
    }
    UINT count = params ? params->cArgs : 0;
    if (count != e->params.size() || (count > 0 && !params->rgvarg)) {
        Describe(excep, DISP_E_BADPARAMCOUNT,
                 std::string(e->name) + " takes " + std::to_string(e->params.size()) +
                     " arguments, not " + std::to_string(count));
        return DISP_E_BADPARAMCOUNT;
    }
    // Arguments that all have their parameter's type already (a host that
    // knows the method's types passes them so) need no conversion: the
    // method reads them where they are.
    if (count == 0 || AllOfParameterTypes(*e, params->rgvarg, count))
        return CallEntry(*e, target, memid, count ? params->rgvarg : nullptr, result, excep, argErr,
                         info);
    return InvokeConverted(*e, target, memid, params->rgvarg, count, result, excep, argErr, info);
}

HRESULT DispatchMapHasNumberCall(const DispatchMap& map, DISPID memid) {
    const DispatchEntry* e = FindEntry(map, memid);
    return NumberCallOf(e) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT InvokeDispatchMapNumbers(const DispatchMap& map, CCmdTarget* target, DISPID memid,
                                 const double* args, UINT count, double* result,
                                 VARTYPE* resultType) {
    const DispatchEntry* e = FindEntry(map, memid);
    if (!target || !NumberCallOf(e)) return DISP_E_MEMBERNOTFOUND;
    if (count != e->params.size() || (count > 0 && !args)) return DISP_E_BADPARAMCOUNT;
    double value = 0;
    try {
        value = e->callNumbers(target, args);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (result) *result = value;
    if (resultType) *resultType = e->result;
    return S_OK;
}

HRESULT InvokeByName(IDispatch* object, const char* name, const std::vector<VARIANT>& args,
                     VARIANT* result, EXCEPINFO* excep, UINT* argErr) {
    if (!object) return E_POINTER;
    DISPID id = 0;
    HRESULT hr = object->GetIDsOfNames(name, &id);
    if (FAILED(hr)) {
        Describe(excep, hr, std::string("no method named ") + (name ? name : ""));
        return hr;
    }
    DISPPARAMS params{args.data(), static_cast<UINT>(args.size())};
    return object->Invoke(id, &params, result, excep, argErr);
}

}  // namespace win
