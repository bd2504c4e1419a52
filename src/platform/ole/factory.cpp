#include "platform/ole/factory.h"

#include "platform/ole/registry.h"

namespace win {

namespace {

LONG g_lockCount = 0;

}  // namespace

HRESULT COleObjectFactory::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG COleObjectFactory::AddRef() {
    AfxOleLockApp();
    return 2;
}

ULONG COleObjectFactory::Release() {
    AfxOleUnlockApp();
    return 1;
}

HRESULT COleObjectFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = m_create ? m_create() : nullptr;
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

HRESULT COleObjectFactory::LockServer(BOOL lock) {
    if (lock)
        AfxOleLockApp();
    else
        AfxOleUnlockApp();
    return S_OK;
}

void AfxOleLockApp() {
    ++g_lockCount;
}
void AfxOleUnlockApp() {
    if (g_lockCount > 0) --g_lockCount;
}
LONG AfxOleGetLockCount() {
    return g_lockCount;
}

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    COleObjectFactory* f = COleObjectFactory::Find(clsid);
    if (!f) return CLASS_E_CLASSNOTAVAILABLE;
    return f->QueryInterface(iid, out);
}

HRESULT AfxDllCanUnloadNow() {
    return g_lockCount == 0 ? S_OK : S_FALSE;
}

HRESULT CLSIDFromProgID(const char* progid, CLSID* clsid) {
    if (!progid || !clsid) return E_INVALIDARG;
    RegistryFile registry;
    if (!registry.Load()) return CO_E_CLASSSTRING;
    auto text = registry.GetValue(ProgIDRegistryKey(progid) + "\\CLSID");
    if (!text) return CO_E_CLASSSTRING;
    auto guid = GUIDFromString(*text);
    if (!guid) return CO_E_CLASSSTRING;
    *clsid = *guid;
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!(context & CLSCTX_INPROC_SERVER)) return REGDB_E_CLASSNOTREG;
    RegistryFile registry;
    if (!registry.Load() || !registry.GetValue(ClassRegistryKey(clsid) + "\\InprocServer32"))
        return REGDB_E_CLASSNOTREG;
    HRESULT hr = AfxDllGetClassObject(clsid, iid, out);
    return hr == CLASS_E_CLASSNOTAVAILABLE ? REGDB_E_CLASSNOTREG : hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    IClassFactory* factory = nullptr;
    HRESULT hr =
        CoGetClassObject(clsid, context, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    hr = factory->CreateInstance(outer, iid, out);
    factory->Release();
    return hr;
}

}  // namespace win
