#include "platform/ole/dispatch.h"

#include <strings.h>

namespace win {

namespace {

const DispatchEntry* FindEntry(const DispatchMap& map, DISPID memid) {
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
    // The converted arguments live on the stack for the usual short lists: a
    // call by id is the hot path of every script, and the heap would cost it
    // as much as the conversion does.
    constexpr UINT kInlineArguments = 4;
    VARIANT inlineArgs[kInlineArguments];
    std::vector<VARIANT> heapArgs(count > kInlineArguments ? count : 0);
    VARIANT* converted = count > kInlineArguments ? heapArgs.data() : inlineArgs;
    for (UINT i = 0; i < count; ++i) {
        HRESULT hr = VariantChangeType(&converted[i], &params->rgvarg[i], 0, e->params[i]);
        if (FAILED(hr)) {
            if (argErr) *argErr = i;
            std::string what = std::string(e->name) + ": argument " + std::to_string(i + 1) +
                               ParamName(info, memid, i);
            if (hr == DISP_E_OVERFLOW)
                what += " is out of the range of a 32-bit integer";
            else
                what += std::string(" must be ") +
                        (e->params[i] == VT_BSTR ? "a string" : "a number") + ", not " +
                        VarTypeName(params->rgvarg[i].vt);
            Describe(excep, hr, what);
            return hr;
        }
    }
    VARIANT value = e->call(target, converted);
    if (result) *result = std::move(value);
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
