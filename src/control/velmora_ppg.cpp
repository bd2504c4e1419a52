#include "control/velmora_ppg.h"

#include "control/module_resources.h"
#include "control/resource_ids.h"
#include "control/velmora_guids.h"
#include "platform/ole/olereg.h"

using namespace win;

CVelmoraPropPage::CVelmoraPropPage()
    : COlePropertyPage(IDD_PROPPAGE_VELMORA, IDS_VELMORA_PPG_CAPTION) {
    EnsureModuleResources();
}

void CVelmoraPropPage::DoDataExchange(CDataExchange* dx) {
    DDP_PostProcessing(dx);
}

IUnknown* CreateVelmoraPropPageObject() {
    return static_cast<IPropertyPage*>(new CVelmoraPropPage);
}

BOOL UpdateVelmoraPropPageRegistry(BOOL registering) {
    if (!registering) return AfxOleUnregisterClass(CLSID_VelmoraPropPage, kVelmoraPropPageProgID);
    EnsureModuleResources();
    char name[256] = "";
    LoadStringA(GetModuleInstance(), IDS_VELMORA_PPG, name, sizeof name);
    return AfxOleRegisterPropertyPageClass(GetModuleInstance(), CLSID_VelmoraPropPage,
                                           kVelmoraPropPageProgID, name, afxRegApartmentThreading);
}
