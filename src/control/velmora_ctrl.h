// CVelmoraCtrl: the control, whose window is the container of every IC, and
// its ten dispatch methods.
#pragma once

#include <string>

#include "container/dispatch_methods.h"
#include "control/instrument_requests.h"
#include "platform/ole/afxctl.h"

class CVelmoraCtrl : public win::COleControl, public ICContainerOps {
  public:
    CVelmoraCtrl();
    ~CVelmoraCtrl() override;

    // The ids given to addIC2Container, in call order.
    int m_nICCount;
    int m_ICIds[kMaxICCount];

    // The dispatch interface _DVelmora (dispatch ids 1 .. 10).
    int addIC2Container(const char* ICName, int id, const char* p1, const char* p2, const char* p3,
                        const char* p4, const char* p5, const char* p6, const char* p7,
                        const char* p8);
    double getICValue(int id, int m);
    int setICValue(int id, int m, double v);
    std::string getICString(int id, int m);
    int setICString(int id, int m, const char* v);
    int getICArraySize(int id, int m);
    double getICArrayX0(int id, int m);
    double getICArrayDT(int id, int m);
    int getICArray(int id, int m, int len, const char* data);
    int setICArray(int id, int m, int len, const char* data, double dt, double x0);

    void ShowAboutBox();

    // The instrument operations beyond the ten methods (remove, move, hide,
    // arrays by value): control/instrument_requests.h.
    void ServeInstrumentRequest(VelmoraInstrumentRequest& request);
    win::LRESULT WindowProc(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) override;

    // COleControl
    void DoPropExchange(win::CPropExchange* px) override;
    void OnResetState() override;
    win::HRESULT STDMETHODCALLTYPE GetClassID(win::CLSID* clsid) override;
    win::UINT GetUserTypeNameID() override;
    win::DWORD GetMiscStatus() override;
    using win::COleControl::GetMiscStatus;
    const win::CLSID* GetPropPageIDs(win::ULONG& count) override;
    const win::DispatchMap& GetDispatchMap() const override;
    win::HRESULT GetTypeLib(win::LCID lcid, win::ITypeLib** lib) override;

    // Window messages.
    void OnLButtonDown(win::UINT flags, win::CPoint pt) override;
    void OnPaint() override;

    // ICContainerOps
    void SendICCommand(int id, int code, int lParam) override;
    void RepaintContainer() override;
    bool ICPictureCurrent(int id) const override;
    void NoteRefreshOrder(const int* ids, int count) override;
    win::HWND GetContainerWindow() const override { return m_hWnd; }
};

// The persistent-state version (1.0) and the misc status of the control.
constexpr win::DWORD kVelmoraStateVersion = 0x00010000;
constexpr win::DWORD kVelmoraMiscStatus =
    win::OLEMISC_SETCLIENTSITEFIRST | win::OLEMISC_ACTIVATEWHENVISIBLE | win::OLEMISC_INSIDEOUT |
    win::OLEMISC_CANTLINKINSIDE | win::OLEMISC_RECOMPOSEONRESIZE;
static_assert(kVelmoraMiscStatus == 0x20191);

// What the module's class factory for the control does: a new control with
// one reference, and its registration (TRUE) or removal (FALSE).
win::IUnknown* CreateVelmoraCtrlObject();
win::BOOL UpdateVelmoraCtrlRegistry(win::BOOL registering);
