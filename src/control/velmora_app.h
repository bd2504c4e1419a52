// The module object and the four exports of a self-registering in-process
// server.
#pragma once

#include "platform/ole/afxctl.h"

class CVelmoraApp : public win::COleControlModule {
  public:
    win::BOOL InitInstance() override;
    int ExitInstance() override;
};

extern CVelmoraApp theApp;

// The module comes into being with its first object: a control that a C++
// host constructs directly (not through the class factory) still has the
// module's start-up behind it (the About box of every IC, the factories).
// Linking a control links the module.
void EnsureModuleLoaded();

// Registers the type library, then every class of the module:
// S_OK, SELFREG_E_TYPELIB or SELFREG_E_CLASS.
win::HRESULT DllRegisterServer();
// Removes both again, with the same results.
win::HRESULT DllUnregisterServer();
win::HRESULT DllGetClassObject(win::REFCLSID clsid, win::REFIID iid, void** out);
// S_OK when no object of the module is alive and no factory is locked.
win::HRESULT DllCanUnloadNow();
