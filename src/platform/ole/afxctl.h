// The class library's framework for controls: the module object, the
// control class (a window that is also an OLE object with a dispatch
// interface), property pages and the property frame that shows them.
#pragma once

#include <string>
#include <vector>

#include "platform/ole/com.h"
#include "platform/ole/dispatch.h"
#include "platform/ole/typeinfo.h"
#include "platform/user/afx.h"

namespace win {

constexpr IID IID_IPersistStreamInit = {
    0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
constexpr IID IID_IPropertyPage = {
    0xB196B28D, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

// OLE misc status bits of controls.
constexpr DWORD OLEMISC_RECOMPOSEONRESIZE = 0x00000001;
constexpr DWORD OLEMISC_CANTLINKINSIDE = 0x00000010;
constexpr DWORD OLEMISC_INSIDEOUT = 0x00000080;
constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x00000100;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x00020000;

// The Apply button of the property frame.
constexpr int ID_APPLY_NOW = 0x3021;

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

// A host's saved state of a control: what DoPropExchange exchanged.
class IPersistStreamInit : public IUnknown {
  public:
    virtual HRESULT InitNew() = 0;
    virtual HRESULT Load(const std::string& data) = 0;
    virtual HRESULT Save(std::string* data) = 0;

  protected:
    ~IPersistStreamInit() = default;
};

class CPropExchange {
  public:
    explicit CPropExchange(BOOL loading, DWORD version = 0)
        : m_loading(loading), m_version(version) {}
    BOOL IsLoading() const { return m_loading; }
    // Loading: version receives the saved version (defaultVersion when none
    // was saved). Saving: version is recorded.
    BOOL ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL convert = TRUE);
    DWORD GetVersion() const { return m_version; }
    bool HasVersion() const { return m_hasVersion; }

  private:
    BOOL m_loading;
    DWORD m_version;
    bool m_hasVersion = false;
};

// ---- Control -----------------------------------------------------------------------

// A control object: a COM object (reference counted, created by its class
// factory) whose window comes into being when the host activates it in place
// and is the parent of everything the control shows.
class COleControl : public CWnd,
                    public CCmdTarget,
                    public IDispatch,
                    public INumberDispatch,
                    public IOleObject,
                    public IOleWindow,
                    public ISpecifyPropertyPages,
                    public IPersistStreamInit {
  public:
    COleControl();
    ~COleControl() override;

    void InitializeIIDs(const IID* dispatch, const IID* events);

    // What the class's declaration macros provide.
    virtual HRESULT GetClassID(CLSID* clsid) = 0;
    virtual UINT GetUserTypeNameID() = 0;
    virtual DWORD GetMiscStatus() = 0;
    virtual const CLSID* GetPropPageIDs(ULONG& count) = 0;
    virtual const DispatchMap& GetDispatchMap() const = 0;
    virtual HRESULT GetTypeLib(LCID lcid, ITypeLib** lib) = 0;

    virtual void DoPropExchange(CPropExchange* px);
    virtual void OnResetState();
    // Draws the control's own picture (the base draws nothing).
    virtual void OnDraw(CDC* dc, const CRect& bounds, const CRect& invalid);
    // The Properties verb: the property frame with the control's pages.
    virtual BOOL OnProperties();
    void OnPaint() override;

    std::string GetUserTypeName();

    // IUnknown
    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    // IDispatch
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const char* name, DISPID* id) override;
    HRESULT Invoke(DISPID id, const DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                   UINT* argErr) override;
    // INumberDispatch
    HRESULT InvokeNumbers(DISPID id, const double* args, UINT count, double* result,
                          VARTYPE* resultType) override;
    HRESULT HasNumberCall(DISPID id) override;
    // IOleObject: the activation verbs create the window as a child of parent
    // at position (or move it there); OLEIVERB_PROPERTIES runs OnProperties.
    HRESULT DoVerb(LONG verb, HWND parent, const RECT* position) override;
    HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;
    HRESULT GetUserClassID(CLSID* clsid) override;
    HRESULT GetUserType(std::string* name) override;
    HRESULT Close() override;
    // IOleWindow
    HRESULT GetWindow(HWND* hwnd) override;
    // ISpecifyPropertyPages
    HRESULT GetPages(std::vector<CLSID>* pages) override;
    // IPersistStreamInit
    HRESULT InitNew() override;
    HRESULT Load(const std::string& data) override;
    HRESULT Save(std::string* data) override;

  protected:
    IID m_dispatchIID = GUID_NULL;
    IID m_eventsIID = GUID_NULL;

  private:
    ULONG m_refs = 1;
    ITypeInfo* m_typeInfo = nullptr;
    bool m_typeInfoLooked = false;
};

// ---- Property pages --------------------------------------------------------------

class CDataExchange {
  public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate)
        : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// What a property frame does with a page.
class IPropertyPage : public IUnknown {
  public:
    // Creates the page window as a child of parent at rc (pixels).
    virtual HRESULT Activate(HWND parent, const RECT* rc) = 0;
    virtual HRESULT Deactivate() = 0;
    // The page's caption and its size in dialog units.
    virtual HRESULT GetPageInfo(std::string* title, SIZE* size) = 0;
    virtual HRESULT Apply() = 0;
    virtual HWND GetPageWindow() = 0;

  protected:
    ~IPropertyPage() = default;
};

class COlePropertyPage : public CDialog, public CCmdTarget, public IPropertyPage {
  public:
    COlePropertyPage(UINT dialogId, UINT captionId);
    ~COlePropertyPage() override;

    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate);
    int ExchangeCount() const { return m_exchanges; }

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT Activate(HWND parent, const RECT* rc) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(std::string* title, SIZE* size) override;
    HRESULT Apply() override;
    HWND GetPageWindow() override { return m_hWnd; }

  protected:
    UINT m_captionId;

  private:
    ULONG m_refs = 1;
    int m_exchanges = 0;
};

// The page's side of a data exchange: counts it as done for the page. The
// pages of this module have no property controls, so nothing else is carried.
void DDP_PostProcessing(CDataExchange* dx);

// The modal property frame: caption "<name> Properties", the page's caption
// above the page, OK, Cancel and Apply. Returns when the user closes it:
// S_OK, or the failure of creating a page.
HRESULT OleCreatePropertyFrame(HWND owner, const char* objectName, const std::vector<CLSID>& pages);
// The dialog template id the frame registers for itself.
constexpr UINT kPropertyFrameTemplateId = 0x7F10;

}  // namespace win
