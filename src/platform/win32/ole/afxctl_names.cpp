// Named arguments: GetIDsOfNames gives an argument's position from the
// names the type library has for the method's parameters (as an automation
// client's "setICValue(v:=40, id:=5, m:=0)" asks), and Invoke puts named
// arguments in their places before the call goes the way of one without
// names.
#include "platform/ole/afxctl.h"

namespace win {

namespace {

// The number of parameters of the method with dispatch id method.
bool ParameterCount(ITypeInfo* info, DISPID method, UINT* count) {
    TYPEATTR* attr = nullptr;
    if (FAILED(info->GetTypeAttr(&attr))) return false;
    const UINT funcs = attr->cFuncs;
    info->ReleaseTypeAttr(attr);
    for (UINT i = 0; i < funcs; ++i) {
        FUNCDESC* f = nullptr;
        if (FAILED(info->GetFuncDesc(i, &f))) continue;
        const bool found = f->memid == method;
        if (found) *count = static_cast<UINT>(f->cParams);
        info->ReleaseFuncDesc(f);
        if (found) return true;
    }
    return false;
}

}  // namespace

HRESULT COleControl::ArgumentPositions(DISPID method, LPOLESTR* names, UINT count, DISPID* ids) {
    ITypeInfo* info = nullptr;
    if (FAILED(LoadTypeInfo(m_dispatchIID, &info)) || !info) return DISP_E_UNKNOWNNAME;
    // The type library's own lookup names the method and its parameters;
    // the method's name is the one our map matched.
    std::vector<DISPID> found(count, DISPID_UNKNOWN);
    HRESULT hr = info->GetIDsOfNames(names, count, found.data());
    info->Release();
    if (found[0] != method) return DISP_E_UNKNOWNNAME;
    for (UINT i = 1; i < count; ++i) ids[i] = found[i];
    return hr == S_OK ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT COleControl::OrderNamedArguments(DISPID method, const DISPPARAMS& params,
                                         std::vector<VARIANT>* ordered, UINT* argErr) {
    if (!params.rgdispidNamedArgs || params.cNamedArgs > params.cArgs ||
        (params.cArgs && !params.rgvarg))
        return E_INVALIDARG;
    ITypeInfo* info = nullptr;
    UINT count = 0;
    const bool known = SUCCEEDED(LoadTypeInfo(m_dispatchIID, &info)) && info &&
                       ParameterCount(info, method, &count);
    if (info) info->Release();
    if (!known) return DISP_E_MEMBERNOTFOUND;
    if (params.cArgs > count) return DISP_E_BADPARAMCOUNT;
    // Position p (0 the first parameter) goes to ordered[count - 1 - p].
    ordered->assign(count, VARIANT{});
    std::vector<bool> given(count, false);
    const UINT unnamed = params.cArgs - params.cNamedArgs;
    for (UINT k = 0; k < unnamed; ++k) {  // the first parameters, last first after the named
        const UINT position = unnamed - 1 - k;
        (*ordered)[count - 1 - position] = params.rgvarg[params.cNamedArgs + k];
        given[position] = true;
    }
    for (UINT i = 0; i < params.cNamedArgs; ++i) {
        const DISPID position = params.rgdispidNamedArgs[i];
        if (position < 0 || static_cast<UINT>(position) >= count || given[position]) {
            if (argErr) *argErr = i;
            return DISP_E_PARAMNOTFOUND;
        }
        (*ordered)[count - 1 - position] = params.rgvarg[i];
        given[position] = true;
    }
    for (UINT p = 0; p < count; ++p)
        if (!given[p]) {
            if (argErr) *argErr = count - 1 - p;
            return DISP_E_PARAMNOTOPTIONAL;
        }
    return S_OK;
}

}  // namespace win
