// The class library's framework for controls on Win32: the module object,
// the control class (a window that is also an in-place OLE object with a
// dispatch interface, over the system's COM) and property pages, which the
// system's property frame (OleCreatePropertyFrame) shows.
#pragma once

#include <string>
#include <vector>

#include "platform/ole/com.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/typeinfo.h"
#include "platform/user/afx.h"

// After the platform's headers, which include the system's once and lean.
#include <objsafe.h>

// The layers above spell this misc status bit win::OLEMISC_SETCLIENTSITEFIRST;
// Windows defines it as a macro besides the enumerator of oleidl.h.
#undef OLEMISC_SETCLIENTSITEFIRST

namespace win {

using ::OLEMISC_ACTIVATEWHENVISIBLE;
using ::OLEMISC_CANTLINKINSIDE;
using ::OLEMISC_INSIDEOUT;
using ::OLEMISC_RECOMPOSEONRESIZE;
using ::OLEMISC_SETCLIENTSITEFIRST;

// ---- Module ------------------------------------------------------------------------

class CWinApp {
  public:
    CWinApp() = default;
    virtual ~CWinApp() = default;
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
};

class COleControlModule : public CWinApp {};

// ---- Persistence -----------------------------------------------------------------

class CPropExchange {
  public:
    explicit CPropExchange(BOOL loading, DWORD version = 0)
        : m_loading(loading), m_version(version) {}
    BOOL IsLoading() const { return m_loading; }
    // Loading: version receives the saved version (defaultVersion when none
    // was saved). Saving: version is recorded.
    BOOL ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL convert = TRUE);
    DWORD GetVersion() const { return m_version; }

  private:
    BOOL m_loading;
    DWORD m_version;
    bool m_hasVersion = false;
};

// ---- Control -----------------------------------------------------------------------

// A control object: a COM object created by its class factory, whose window
// comes into being when the container activates it in place (IOleObject::
// DoVerb through the container's IOleInPlaceSite) and is the parent of
// everything the control shows.
class COleControl : public CWnd,
                    public CCmdTarget,
                    public IDispatch,
                    public IOleObject,
                    public IOleInPlaceObject,
                    public IOleInPlaceActiveObject,
                    public IOleControl,
                    public IViewObject2,
                    public IPersistStreamInit,
                    public IPersistPropertyBag,
                    public IPersistStorage,
                    public IProvideClassInfo2,
                    public IQuickActivate,
                    public IObjectSafety,
                    public ISpecifyPropertyPages {
  public:
    COleControl();
    ~COleControl() override;

    void InitializeIIDs(const IID* dispatch, const IID* events);

    // What the class's declaration macros provide.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override = 0;
    virtual UINT GetUserTypeNameID() = 0;
    virtual DWORD GetMiscStatus() = 0;
    virtual const CLSID* GetPropPageIDs(ULONG& count) = 0;
    virtual const DispatchMap& GetDispatchMap() const = 0;
    virtual HRESULT GetTypeLib(LCID lcid, ITypeLib** lib) = 0;

    virtual void DoPropExchange(CPropExchange* px);
    virtual void OnResetState();
    // Draws the control's own picture (the base draws nothing).
    virtual void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid);
    // The Properties verb: the system's property frame with the control's pages.
    virtual BOOL OnProperties();
    void OnPaint() override;
    // White, as the control's window starts on Linux; the instruments'
    // transparent parts show it through.
    BOOL OnEraseBkgnd(CDC* dc) override;
    // WM_PRINTCLIENT (and WM_PRINT, PrintWindow): the control and every
    // instrument painted into dc by their own paints (PrintInto).
    void OnPrintClient(CDC* dc, UINT flags) override;
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // Paints the control's client area, white and then each visible child
    // window from the bottom of the order up (each clipped to itself and its
    // shape), into dc with the client's origin at dc's logical origin.
    void PrintInto(HDC dc);

    std::string GetUserTypeName();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                                     UINT* argErr) override;
    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR object) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD which, IMoniker* moniker) override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD assign, DWORD which, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject* data, BOOL creation,
                                           DWORD reserved) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD reserved, IDataObject** data) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG msg, IOleClientSite* site, LONG index,
                                     HWND parent, LPCRECT position) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override;
    HRESULT STDMETHODCALLTYPE IsUpToDate() override;
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD form, LPOLESTR* name) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* sink, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD connection) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advise) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE* palette) override;
    // IOleWindow (of IOleInPlaceObject and IOleInPlaceActiveObject)
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* hwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enter) override;
    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;
    // IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG msg) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL activate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT border, IOleInPlaceUIWindow* window,
                                           BOOL frame) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL enable) override;
    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO* info) override;
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG* msg) override;
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID id) override;
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL freeze) override;
    // IViewObject2
    HRESULT STDMETHODCALLTYPE Draw(DWORD aspect, LONG index, void* aspectInfo,
                                   DVTARGETDEVICE* device, HDC targetDC, HDC drawDC,
                                   LPCRECTL bounds, LPCRECTL window,
                                   BOOL(STDMETHODCALLTYPE* cont)(ULONG_PTR),
                                   ULONG_PTR contArg) override;
    HRESULT STDMETHODCALLTYPE GetColorSet(DWORD aspect, LONG index, void* aspectInfo,
                                          DVTARGETDEVICE* device, HDC targetDC,
                                          LOGPALETTE** colors) override;
    HRESULT STDMETHODCALLTYPE Freeze(DWORD aspect, LONG index, void* aspectInfo,
                                     DWORD* freeze) override;
    HRESULT STDMETHODCALLTYPE Unfreeze(DWORD freeze) override;
    HRESULT STDMETHODCALLTYPE SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    HRESULT STDMETHODCALLTYPE GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, LONG index, DVTARGETDEVICE* device,
                                        LPSIZEL size) override;
    // IPersistStreamInit
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;
    // IPersistPropertyBag (InitNew, IsDirty shared with the stream's)
    HRESULT STDMETHODCALLTYPE Load(IPropertyBag* bag, IErrorLog* log) override;
    HRESULT STDMETHODCALLTYPE Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;
    // IPersistStorage: the stream's state in the storage's stream "Contents"
    HRESULT STDMETHODCALLTYPE InitNew(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE Load(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE Save(IStorage* storage, BOOL sameAsLoad) override;
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage* storage) override;
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override;
    // IProvideClassInfo2
    HRESULT STDMETHODCALLTYPE GetClassInfo(ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetGUID(DWORD kind, GUID* guid) override;
    // IQuickActivate: the site, the advise sinks and the extent in one call
    HRESULT STDMETHODCALLTYPE QuickActivate(QACONTAINER* container, QACONTROL* control) override;
    HRESULT STDMETHODCALLTYPE SetContentExtent(LPSIZEL size) override;
    HRESULT STDMETHODCALLTYPE GetContentExtent(LPSIZEL size) override;
    // IObjectSafety: safe to initialise from untrusted data through the
    // three persistence interfaces (the state is one checked version line);
    // never safe for untrusted callers through IDispatch (a script's call
    // runs commands in the host and opens the files it names).
    HRESULT STDMETHODCALLTYPE GetInterfaceSafetyOptions(REFIID iid, DWORD* supported,
                                                        DWORD* enabled) override;
    HRESULT STDMETHODCALLTYPE SetInterfaceSafetyOptions(REFIID iid, DWORD mask,
                                                        DWORD enabled) override;
    // ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;

  protected:
    IID m_dispatchIID = IID_NULL;
    IID m_eventsIID = IID_NULL;

  private:
    HRESULT InPlaceActivate(LONG verb, IOleClientSite* site, HWND parent, LPCRECT position);
    // Tells the site and the frames that the control is the active object
    // (their keys come through TranslateAccelerator); takes the focus when
    // takeFocus.
    void UIActivate(bool takeFocus);
    HRESULT LoadTypeInfo(REFGUID guid, ITypeInfo** info);
    // The positions of the arguments names[1 .. count-1] of method (from the
    // type library) into ids[1 ..]; DISP_E_UNKNOWNNAME when one is not its.
    HRESULT ArgumentPositions(DISPID method, LPOLESTR* names, UINT count, DISPID* ids);
    // The arguments of a call with named ones, last first as a call without
    // names has them; DISP_E_PARAMNOTFOUND for a position the method does
    // not have or one given twice, DISP_E_PARAMNOTOPTIONAL for one missing.
    HRESULT OrderNamedArguments(DISPID method, const DISPPARAMS& params,
                                std::vector<VARIANT>* ordered, UINT* argErr);

    ULONG m_refs = 1;
    IOleClientSite* m_clientSite = nullptr;
    IOleInPlaceSite* m_inPlaceSite = nullptr;
    IOleAdviseHolder* m_adviseHolder = nullptr;
    IAdviseSink* m_viewSink = nullptr;
    DWORD m_viewAspects = 0;
    DWORD m_viewFlags = 0;
    SIZEL m_extent{2540, 1270};  // HIMETRIC: 96 x 48 pixels until the container sets it
    bool m_uiActive = false;
    DWORD m_safetyEnabled = 0;  // the IObjectSafety options set for initialisation
};

// ---- Property pages --------------------------------------------------------------

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

class COlePropertyPage : public CDialog, public CCmdTarget, public IPropertyPage {
  public:
    COlePropertyPage(UINT dialogId, UINT captionId);
    ~COlePropertyPage() override;

    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate);
    int ExchangeCount() const { return m_exchanges; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE SetPageSite(IPropertyPageSite* site) override;
    HRESULT STDMETHODCALLTYPE Activate(HWND parent, LPCRECT rc, BOOL modal) override;
    HRESULT STDMETHODCALLTYPE Deactivate() override;
    HRESULT STDMETHODCALLTYPE GetPageInfo(PROPPAGEINFO* info) override;
    HRESULT STDMETHODCALLTYPE SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT STDMETHODCALLTYPE Show(UINT cmdShow) override;
    HRESULT STDMETHODCALLTYPE Move(LPCRECT rc) override;
    HRESULT STDMETHODCALLTYPE IsPageDirty() override;
    HRESULT STDMETHODCALLTYPE Apply() override;
    HRESULT STDMETHODCALLTYPE Help(LPCOLESTR helpDir) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG* msg) override;

  protected:
    UINT m_captionId;

  private:
    void ReleaseObjects();

    ULONG m_refs = 1;
    int m_exchanges = 0;
    IPropertyPageSite* m_site = nullptr;
    std::vector<IUnknown*> m_objects;
};

// The page's side of a data exchange: counts it as done for the page. The
// pages of this module have no property controls, so nothing else is carried.
void DDP_PostProcessing(CDataExchange* dx);

}  // namespace win
