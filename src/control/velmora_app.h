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

// Registers the type library, then every class of the module:
// S_OK, SELFREG_E_TYPELIB or SELFREG_E_CLASS.
win::HRESULT DllRegisterServer();
// Removes both again, with the same results.
win::HRESULT DllUnregisterServer();
win::HRESULT DllGetClassObject(win::REFCLSID clsid, win::REFIID iid, void** out);
// S_OK when no object of the module is alive and no factory is locked.
win::HRESULT DllCanUnloadNow();
