// Class factories of the module on Win32 (the system's IClassFactory), the
// module's object count that DllCanUnloadNow answers from, and creation of
// objects as the system does it.
#pragma once

#include <functional>

#include "platform/ole/com.h"

namespace win {

using ::CLSIDFromProgID;
using ::CoCreateInstance;
using ::CoGetClassObject;

// A class factory of the module. Factories are static objects that exist from
// module load to unload; they list themselves for DllGetClassObject and for
// the module's registration.
class COleObjectFactory : public IClassFactory {
  public:
    // create makes a new object with one reference, or null.
    using CreateFunction = std::function<IUnknown*()>;
    // Registers (TRUE) or unregisters (FALSE) the class.
    using RegistryFunction = std::function<BOOL(BOOL registering)>;

    COleObjectFactory(REFCLSID clsid, const char* progid, CreateFunction create,
                      RegistryFunction updateRegistry);
    ~COleObjectFactory();
    COleObjectFactory(const COleObjectFactory&) = delete;
    COleObjectFactory& operator=(const COleObjectFactory&) = delete;

    REFCLSID GetClassID() const { return m_clsid; }
    const char* GetProgID() const { return m_progid; }
    virtual BOOL UpdateRegistry(BOOL registering);
    // Every factory of the module, in the order they were made; stops at the
    // first failure.
    static BOOL UpdateRegistryAll(BOOL registering);
    static COleObjectFactory* Find(REFCLSID clsid);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    // Static objects: references count as module locks.
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

  private:
    CLSID m_clsid;
    const char* m_progid;
    CreateFunction m_create;
    RegistryFunction m_updateRegistry;
};

// The module's count of live objects and locks: DllCanUnloadNow answers S_OK
// only at zero.
void AfxOleLockApp();
void AfxOleUnlockApp();
LONG AfxOleGetLockCount();

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** out);
HRESULT AfxDllCanUnloadNow();

}  // namespace win
