#include "control/velmora_app.h"

#include "container/ic_support.h"
#include "control/about_dialog.h"
#include "control/module_resources.h"
#include "control/velmora_ctrl.h"
#include "control/velmora_guids.h"
#include "control/velmora_ppg.h"
#include "platform/ole/factory.h"
#include "platform/ole/olereg.h"

using namespace win;

CVelmoraApp theApp;

BOOL CVelmoraApp::InitInstance() {
    return COleControlModule::InitInstance();
}

int CVelmoraApp::ExitInstance() {
    return COleControlModule::ExitInstance();
}

namespace {

// What the platform does when it loads and unloads the module: the module
// object starts, and the ICs learn how to show the About box.
struct ModuleLoad {
    ModuleLoad() {
        SetAboutBoxFunction(&ShowAboutBox);
        theApp.InitInstance();
    }
    ~ModuleLoad() {
        theApp.ExitInstance();
        SetAboutBoxFunction(nullptr);
    }
} g_moduleLoad;

// The module's two class factories, from load to unload.
COleObjectFactory g_velmoraCtrlFactory(CLSID_Velmora, kVelmoraCtrlProgID, &CreateVelmoraCtrlObject,
                                       &UpdateVelmoraCtrlRegistry);
COleObjectFactory g_velmoraPropPageFactory(CLSID_VelmoraPropPage, kVelmoraPropPageProgID,
                                           &CreateVelmoraPropPageObject,
                                           &UpdateVelmoraPropPageRegistry);

}  // namespace

void EnsureModuleLoaded() {
    // The module's statics are constructed at load time; referring to them
    // here is what keeps them in a static link.
    (void)&g_moduleLoad;
}

HRESULT DllRegisterServer() {
    EnsureModuleResources();
    if (!AfxOleRegisterTypeLib(GetModuleInstance(), LIBID_VELMORALib)) return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(TRUE)) return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT DllUnregisterServer() {
    // The type library's interfaces are found among the module's resources:
    // a process that only unregisters (an uninstaller) has to load them too,
    // or their keys stay behind.
    EnsureModuleResources();
    if (!AfxOleUnregisterTypeLib(LIBID_VELMORALib, kVelmoraLibMajor, kVelmoraLibMinor))
        return SELFREG_E_TYPELIB;
    if (!COleObjectFactory::UpdateRegistryAll(FALSE)) return SELFREG_E_CLASS;
    return S_OK;
}

HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    EnsureModuleResources();
    return AfxDllGetClassObject(clsid, iid, out);
}

HRESULT DllCanUnloadNow() {
    return AfxDllCanUnloadNow();
}
