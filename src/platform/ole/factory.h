// Class factories of the module, the module's object count, and creation of
// objects by class id or ProgID as a host does it.
#pragma once

#include <functional>

#include "platform/ole/com.h"

namespace win {

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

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

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;  // static objects: references count as module locks
    ULONG Release() override;
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT LockServer(BOOL lock) override;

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

// The class id the registry gives a ProgID: S_OK, or CO_E_CLASSSTRING.
HRESULT CLSIDFromProgID(const char* progid, CLSID* clsid);
// The factory of a class that the registry lists as an in-process server and
// that this process's module provides; REGDB_E_CLASSNOTREG otherwise.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, REFIID iid, void** out);
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** out);

}  // namespace win
