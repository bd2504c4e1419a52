// The module's class factories and object count on Win32: the same bookkeeping
// as on Linux, behind the system's IClassFactory.
#include "platform/ole/factory.h"

#include <algorithm>
#include <vector>

namespace win {

namespace {

std::vector<COleObjectFactory*>& Factories() {
    static std::vector<COleObjectFactory*> factories;
    return factories;
}

volatile LONG g_lockCount = 0;

}  // namespace

COleObjectFactory::COleObjectFactory(REFCLSID clsid, const char* progid, CreateFunction create,
                                     RegistryFunction updateRegistry)
    : m_clsid(clsid),
      m_progid(progid),
      m_create(std::move(create)),
      m_updateRegistry(std::move(updateRegistry)) {
    Factories().push_back(this);
}

COleObjectFactory::~COleObjectFactory() {
    auto& list = Factories();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

BOOL COleObjectFactory::UpdateRegistry(BOOL registering) {
    return m_updateRegistry ? m_updateRegistry(registering) : TRUE;
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL registering) {
    for (COleObjectFactory* f : Factories())
        if (!f->UpdateRegistry(registering)) return FALSE;
    return TRUE;
}

COleObjectFactory* COleObjectFactory::Find(REFCLSID clsid) {
    for (COleObjectFactory* f : Factories())
        if (f->m_clsid == clsid) return f;
    return nullptr;
}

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
