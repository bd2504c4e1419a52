// The module's class factories on Win32, behind the system's IClassFactory,
// and its object count; the list of factories is factory_list.cpp's.
#include "platform/ole/factory.h"

namespace win {

namespace {

volatile LONG g_lockCount = 0;

}  // namespace

HRESULT STDMETHODCALLTYPE COleObjectFactory::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
        *out = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE COleObjectFactory::AddRef() {
    AfxOleLockApp();
    return 2;
}

ULONG STDMETHODCALLTYPE COleObjectFactory::Release() {
    AfxOleUnlockApp();
    return 1;
}

HRESULT STDMETHODCALLTYPE COleObjectFactory::CreateInstance(IUnknown* outer, REFIID iid,
                                                            void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    IUnknown* object = m_create ? m_create() : nullptr;
    if (!object) return E_OUTOFMEMORY;
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE COleObjectFactory::LockServer(BOOL lock) {
    if (lock)
        AfxOleLockApp();
    else
        AfxOleUnlockApp();
    return S_OK;
}

void AfxOleLockApp() {
    ::InterlockedIncrement(&g_lockCount);
}
void AfxOleUnlockApp() {
    if (g_lockCount > 0) ::InterlockedDecrement(&g_lockCount);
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

}  // namespace win
