#include "platform/ole/dispatch.h"

#include <cwctype>
#include <new>

namespace win {

namespace {

const DispatchEntry* FindEntry(const DispatchMap& map, DISPID memid) {
    for (const DispatchEntry& e : map)
        if (e.memid == memid) return &e;
    return nullptr;
}

bool EqualNoCase(const char* a, const wchar_t* b) {
    for (; *a && *b; ++a, ++b)
        if (std::towlower(static_cast<unsigned char>(*a)) != std::towlower(*b)) return false;
    return *a == 0 && *b == 0;
}

// The converted arguments of one call, cleared however the call ends.
class ConvertedArguments {
  public:
    explicit ConvertedArguments(UINT count) : m_values(count) {
        for (DispArgValue& a : m_values) ::VariantInit(&a.v);
    }
    ~ConvertedArguments() {
        for (DispArgValue& a : m_values) ::VariantClear(&a.v);
    }
    ConvertedArguments(const ConvertedArguments&) = delete;
    ConvertedArguments& operator=(const ConvertedArguments&) = delete;
    DispArgValue* Values() { return m_values.data(); }

  private:
    std::vector<DispArgValue> m_values;
};

}  // namespace

HRESULT DispatchIdOfName(const DispatchMap& map, const wchar_t* name, DISPID* id) {
    if (!id) return E_POINTER;
    if (name)
        for (const DispatchEntry& e : map)
            if (EqualNoCase(e.name, name)) {
                *id = e.memid;
                return S_OK;
            }
    *id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT InvokeDispatchMap(const DispatchMap& map, CCmdTarget* target, DISPID memid, WORD flags,
                          DISPPARAMS* params, VARIANT* result, EXCEPINFO*, UINT* argErr) {
    const DispatchEntry* e = FindEntry(map, memid);
    if (!e || !target) return DISP_E_MEMBERNOTFOUND;
    // Every member is a method; a host may ask for one as a property get too.
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    if (!params) return E_INVALIDARG;
    if (params->cNamedArgs != 0) return DISP_E_NONAMEDARGS;
    const UINT count = params->cArgs;
    if (count != e->params.size()) return DISP_E_BADPARAMCOUNT;
    if (count > 0 && !params->rgvarg) return E_INVALIDARG;
    ConvertedArguments converted(count);
    for (UINT i = 0; i < count; ++i) {
        // Automation passes the last argument first.
        const UINT slot = count - 1 - i;
        VARIANT source;
        ::VariantInit(&source);
        HRESULT hr = ::VariantCopyInd(&source, &params->rgvarg[slot]);
        if (SUCCEEDED(hr))
            hr = ::VariantChangeType(&converted.Values()[i].v, &source, 0, e->params[i]);
        ::VariantClear(&source);
        if (FAILED(hr)) {
            if (argErr) *argErr = slot;
            return hr == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
        }
        if (e->params[i] == VT_BSTR) {
            BSTR text = converted.Values()[i].v.bstrVal;
            converted.Values()[i].text = AnsiFromBSTR(text, ::SysStringLen(text));
        }
    }
    for (const auto& [param, most] : e->maxima) {
        if (converted.Values()[param].v.lVal > most) {
            if (argErr) *argErr = count - 1 - param;
            return E_INVALIDARG;
        }
    }
    VARIANT value;
    ::VariantInit(&value);
    try {
        e->call(target, converted.Values(), &value);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (result)
        *result = value;
    else
        ::VariantClear(&value);
    return S_OK;
}

}  // namespace win
