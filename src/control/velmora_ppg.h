// CVelmoraPropPage: the control's one property page (dialog 200, caption
// string 200), shown by the Properties verb.
#pragma once

#include "platform/ole/afxctl.h"

class CVelmoraPropPage : public win::COlePropertyPage {
  public:
    CVelmoraPropPage();
    void DoDataExchange(win::CDataExchange* dx) override;
};

// What the module's class factory for the page does.
win::IUnknown* CreateVelmoraPropPageObject();
win::BOOL UpdateVelmoraPropPageRegistry(win::BOOL registering);
