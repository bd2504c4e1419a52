#include "control/velmora_ctrl.h"

#include "container/command_block.h"
#include "container/ic_support.h"
#include "control/about_dialog.h"
#include "control/module_resources.h"
#include "control/resource_ids.h"
#include "control/velmora_app.h"
#include "control/velmora_guids.h"
#include "platform/ole/olereg.h"
#include "platform/user/picture_retention.h"

using namespace win;

CVelmoraCtrl::CVelmoraCtrl() : m_nICCount(0), m_ICIds{} {
    EnsureModuleLoaded();
    EnsureModuleResources();
    InitializeIIDs(&DIID__DVelmora, &DIID__DVelmoraEvents);
}

CVelmoraCtrl::~CVelmoraCtrl() = default;

// ---- Dispatch methods ---------------------------------------------------------------

int CVelmoraCtrl::addIC2Container(const char* ICName, int id, const char* p1, const char* p2,
                                  const char* p3, const char* p4, const char* p5, const char* p6,
                                  const char* p7, const char* p8) {
    return DispatchAddIC2Container(*this, m_nICCount, m_ICIds, ICName, id, p1, p2, p3, p4, p5, p6,
                                   p7, p8);
}

double CVelmoraCtrl::getICValue(int id, int m) {
    return DispatchGetICValue(*this, id, m);
}

int CVelmoraCtrl::setICValue(int id, int m, double v) {
    return DispatchSetICValue(*this, id, m, v);
}

std::string CVelmoraCtrl::getICString(int id, int m) {
    return DispatchGetICString(*this, id, m);
}

int CVelmoraCtrl::setICString(int id, int m, const char* v) {
    return DispatchSetICString(*this, id, m, v);
}

int CVelmoraCtrl::getICArraySize(int id, int m) {
    return DispatchGetICArraySize(*this, id, m);
}

double CVelmoraCtrl::getICArrayX0(int id, int m) {
    return DispatchGetICArrayX0(*this, id, m);
}

double CVelmoraCtrl::getICArrayDT(int id, int m) {
    return DispatchGetICArrayDT(*this, id, m);
}

int CVelmoraCtrl::getICArray(int id, int m, int len, const char* data) {
    return DispatchGetICArray(*this, id, m, len, data);
}

int CVelmoraCtrl::setICArray(int id, int m, int len, const char* data, double dt, double x0) {
    return DispatchSetICArray(*this, id, m, len, data, dt, x0);
}

const DispatchMap& CVelmoraCtrl::GetDispatchMap() const {
    static const DispatchMap map = {
        DispFunction(1, "addIC2Container", &CVelmoraCtrl::addIC2Container),
        DispFunction(2, "getICValue", &CVelmoraCtrl::getICValue),
        DispFunction(3, "setICValue", &CVelmoraCtrl::setICValue),
        DispFunction(4, "getICString", &CVelmoraCtrl::getICString),
        DispFunction(5, "setICString", &CVelmoraCtrl::setICString),
        DispFunction(6, "getICArraySize", &CVelmoraCtrl::getICArraySize),
        DispFunction(7, "getICArrayX0", &CVelmoraCtrl::getICArrayX0),
        DispFunction(8, "getICArrayDT", &CVelmoraCtrl::getICArrayDT),
        WithMaximum(DispFunction(9, "getICArray", &CVelmoraCtrl::getICArray), kArrayLengthArgument,
                    kMaxArrayLength),
        WithMaximum(DispFunction(10, "setICArray", &CVelmoraCtrl::setICArray), kArrayLengthArgument,
                    kMaxArrayLength),
    };
    return map;
}

void CVelmoraCtrl::ShowAboutBox() {
    ::ShowAboutBox();
}

// ---- Control scaffolding --------------------------------------------------------------

void CVelmoraCtrl::DoPropExchange(CPropExchange* px) {
    DWORD version = kVelmoraStateVersion;
    px->ExchangeVersion(version, kVelmoraStateVersion);
    COleControl::DoPropExchange(px);
}

void CVelmoraCtrl::OnResetState() {
    COleControl::OnResetState();
}

HRESULT STDMETHODCALLTYPE CVelmoraCtrl::GetClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_Velmora;
    return S_OK;
}

UINT CVelmoraCtrl::GetUserTypeNameID() {
    return IDS_VELMORA;
}

DWORD CVelmoraCtrl::GetMiscStatus() {
    return kVelmoraMiscStatus;
}

const CLSID* CVelmoraCtrl::GetPropPageIDs(ULONG& count) {
    static const CLSID pages[] = {CLSID_VelmoraPropPage};
    count = 1;
    return pages;
}

HRESULT CVelmoraCtrl::GetTypeLib(LCID lcid, ITypeLib** lib) {
    return LoadRegTypeLib(LIBID_VELMORALib, kVelmoraLibMajor, kVelmoraLibMinor, lcid, lib);
}

// ---- Window messages -------------------------------------------------------------------

void CVelmoraCtrl::OnLButtonDown(UINT flags, CPoint pt) {
    HandleControlLButtonDown(
        pt.x, pt.y,
        [this] {
            CRect rc;
            GetWindowRect(&rc);
            return rc.Height();
        },
        [this] { ShowAboutBox(); }, [this, flags, pt] { COleControl::OnLButtonDown(flags, pt); });
}

void CVelmoraCtrl::OnPaint() {
    CPaintDC dc(this);
    DispatchRefreshICs(*this, m_nICCount, m_ICIds);
}

void CVelmoraCtrl::SendICCommand(int id, int code, int lParam) {
    if (!m_hWnd) return;
    win::SendDlgItemMessage(m_hWnd, id, WM_COMMAND, static_cast<WPARAM>(code), lParam);
}

bool CVelmoraCtrl::ICPictureCurrent(int id) const {
    if (!m_hWnd || !win::PictureRetentionEnabled()) return false;
    win::HWND child = win::GetDlgItem(m_hWnd, id);
    // No child with that id: the refresh would reach nobody.
    return !child || win::IsWindowPictureCurrent(child);
}

void CVelmoraCtrl::NoteRefreshOrder(const int* ids, int count) {
    if (m_hWnd) win::SetRefreshOrder(m_hWnd, ids, count);
}

void CVelmoraCtrl::RepaintContainer() {
    if (m_hWnd) win::RedrawWindow(m_hWnd, nullptr, nullptr, kRepaintFlags);
}

// ---- Class ----------------------------------------------------------------------------

IUnknown* CreateVelmoraCtrlObject() {
    return static_cast<IDispatch*>(new CVelmoraCtrl);
}

BOOL UpdateVelmoraCtrlRegistry(BOOL registering) {
    if (!registering) return AfxOleUnregisterClass(CLSID_Velmora, kVelmoraCtrlProgID);
    EnsureModuleResources();
    char name[256] = "";
    LoadStringA(GetModuleInstance(), IDS_VELMORA, name, sizeof name);
    return AfxOleRegisterControlClass(GetModuleInstance(), CLSID_Velmora, kVelmoraCtrlProgID, name,
                                      IDB_VELMORA, afxRegApartmentThreading, kVelmoraMiscStatus,
                                      LIBID_VELMORALib, kVelmoraLibMajor, kVelmoraLibMinor);
}
