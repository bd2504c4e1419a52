#include "platform/ole/afxctl.h"

#include <cstdio>
#include <cstring>

#include "platform/ole/factory.h"
#include "platform/user/dialog.h"

namespace win {

namespace {

constexpr std::size_t kResourceStringSize = 256;

std::string LoadResourceString(UINT id) {
    char text[kResourceStringSize] = "";
    LoadStringA(GetModuleInstance(), id, text, sizeof text);
    return text;
}

// Style of the control window: a child that leaves its children alone when it
// erases or paints.
constexpr DWORD kControlChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr DWORD kControlPopupStyle = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;

constexpr const char* kStateHeader = "VELMORA-STATE";

}  // namespace

BOOL CPropExchange::ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL) {
    if (m_loading) {
        version = m_hasVersion || m_version ? m_version : defaultVersion;
    } else {
        m_version = version;
    }
    m_hasVersion = true;
    return TRUE;
}

// ---- COleControl -------------------------------------------------------------------

COleControl::COleControl() {
    AfxOleLockApp();
}

COleControl::~COleControl() {
    if (m_hWnd) DestroyWindow();
    AfxOleUnlockApp();
}

void COleControl::InitializeIIDs(const IID* dispatch, const IID* events) {
    if (dispatch) m_dispatchIID = *dispatch;
    if (events) m_eventsIID = *events;
}

void COleControl::DoPropExchange(CPropExchange*) {}

void COleControl::OnResetState() {
    CPropExchange px(TRUE);
    DoPropExchange(&px);
}

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

BOOL COleControl::OnProperties() {
    ULONG count = 0;
    const CLSID* ids = GetPropPageIDs(count);
    std::vector<CLSID> pages(ids, ids + (ids ? count : 0));
    return SUCCEEDED(OleCreatePropertyFrame(m_hWnd, GetUserTypeName().c_str(), pages));
}

void COleControl::OnPaint() {
    CPaintDC dc(this);
    CRect bounds;
    GetClientRect(&bounds);
    OnDraw(&dc, bounds, CRect(dc.m_ps.rcPaint));
}

std::string COleControl::GetUserTypeName() {
    return LoadResourceString(GetUserTypeNameID());
}

HRESULT COleControl::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDispatch || (iid == m_dispatchIID && iid != GUID_NULL))
        *out = static_cast<IDispatch*>(this);
    else if (iid == IID_INumberDispatch)
        *out = static_cast<INumberDispatch*>(this);
    else if (iid == IID_IOleObject)
        *out = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow)
        *out = static_cast<IOleWindow*>(this);
    else if (iid == IID_ISpecifyPropertyPages)
        *out = static_cast<ISpecifyPropertyPages*>(this);
    else if (iid == IID_IPersistStreamInit)
        *out = static_cast<IPersistStreamInit*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

ULONG COleControl::AddRef() {
    return ++m_refs;
}

ULONG COleControl::Release() {
    ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
}

HRESULT COleControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    ITypeLib* lib = nullptr;
    *count = SUCCEEDED(GetTypeLib(0, &lib)) && lib && lib->FindInterface(m_dispatchIID) ? 1 : 0;
    return S_OK;
}

HRESULT COleControl::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    ITypeLib* lib = nullptr;
    HRESULT hr = GetTypeLib(lcid, &lib);
    if (FAILED(hr)) return hr;
    *info = lib ? lib->FindInterface(m_dispatchIID) : nullptr;
    return *info ? S_OK : TYPE_E_ELEMENTNOTFOUND;
}

HRESULT COleControl::GetIDsOfNames(const char* name, DISPID* id) {
    return DispatchIdOfName(GetDispatchMap(), name, id);
}

HRESULT COleControl::Invoke(DISPID id, const DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                            UINT* argErr) {
    // The type information only names parameters in error descriptions; it is
    // looked up once, since that reads the registry.
    if (!m_typeInfoLooked) {
        m_typeInfoLooked = true;
        GetTypeInfo(0, 0, &m_typeInfo);
    }
    // The object stays alive through a call that may pump messages.
    AddRef();
    HRESULT hr =
        InvokeDispatchMap(GetDispatchMap(), this, id, params, result, excep, argErr, m_typeInfo);
    Release();
    return hr;
}

HRESULT COleControl::InvokeNumbers(DISPID id, const double* args, UINT count, double* result,
                                   VARTYPE* resultType) {
    // As Invoke: the object stays alive through a call that may pump messages.
    AddRef();
    HRESULT hr =
        InvokeDispatchMapNumbers(GetDispatchMap(), this, id, args, count, result, resultType);
    Release();
    return hr;
}

HRESULT COleControl::HasNumberCall(DISPID id) {
    return DispatchMapHasNumberCall(GetDispatchMap(), id);
}

HRESULT COleControl::DoVerb(LONG verb, HWND parent, const RECT* position) {
    switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_UIACTIVATE:
        case OLEIVERB_INPLACEACTIVATE: {
            RECT rc = position ? *position : RECT{0, 0, 100, 50};
            int w = rc.right - rc.left, h = rc.bottom - rc.top;
            if (m_hWnd) {
                if (position) MoveWindow(rc.left, rc.top, w, h, TRUE);
                ShowWindow(SW_SHOW);
                return S_OK;
            }
            DWORD style = parent ? kControlChildStyle : kControlPopupStyle;
            if (!CreateEx(0, nullptr, "", style, rc.left, rc.top, w, h, parent, nullptr))
                return E_FAIL;
            return S_OK;
        }
        case OLEIVERB_HIDE:
            if (m_hWnd) ShowWindow(SW_HIDE);
            return S_OK;
        case OLEIVERB_PROPERTIES:
            return OnProperties() ? S_OK : E_FAIL;
        default:
            return OLEOBJ_E_INVALIDVERB;
    }
}

HRESULT COleControl::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = GetMiscStatus();
    return S_OK;
}

HRESULT COleControl::GetUserClassID(CLSID* clsid) {
    return GetClassID(clsid);
}

HRESULT COleControl::GetUserType(std::string* name) {
    if (!name) return E_POINTER;
    *name = GetUserTypeName();
    return S_OK;
}

HRESULT COleControl::Close() {
    if (m_hWnd) DestroyWindow();
    return S_OK;
}

HRESULT COleControl::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = m_hWnd;
    return m_hWnd ? S_OK : E_FAIL;
}

HRESULT COleControl::GetPages(std::vector<CLSID>* pages) {
    if (!pages) return E_POINTER;
    ULONG count = 0;
    const CLSID* ids = GetPropPageIDs(count);
    pages->assign(ids, ids + (ids ? count : 0));
    return S_OK;
}

HRESULT COleControl::InitNew() {
    OnResetState();
    return S_OK;
}

HRESULT COleControl::Load(const std::string& data) {
    unsigned version = 0;
    char header[32] = "";
    if (std::sscanf(data.c_str(), "%31s version=%x", header, &version) != 2 ||
        std::strcmp(header, kStateHeader) != 0)
        return E_FAIL;
    CPropExchange px(TRUE, version);
    DoPropExchange(&px);
    return S_OK;
}

HRESULT COleControl::Save(std::string* data) {
    if (!data) return E_POINTER;
    CPropExchange px(FALSE);
    DoPropExchange(&px);
    char text[64];
    std::snprintf(text, sizeof text, "%s version=%08x\n", kStateHeader,
                  static_cast<unsigned>(px.GetVersion()));
    *data = text;
    return S_OK;
}

// ---- COlePropertyPage --------------------------------------------------------------

COlePropertyPage::COlePropertyPage(UINT dialogId, UINT captionId)
    : CDialog(dialogId), m_captionId(captionId) {
    AfxOleLockApp();
}

COlePropertyPage::~COlePropertyPage() {
    AfxOleUnlockApp();
}

void COlePropertyPage::DoDataExchange(CDataExchange* dx) {
    DDP_PostProcessing(dx);
}

void DDP_PostProcessing(CDataExchange*) {}

BOOL COlePropertyPage::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    ++m_exchanges;
    return TRUE;
}

HRESULT COlePropertyPage::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IPropertyPage) return E_NOINTERFACE;
    *out = static_cast<IPropertyPage*>(this);
    AddRef();
    return S_OK;
}

ULONG COlePropertyPage::AddRef() {
    return ++m_refs;
}

ULONG COlePropertyPage::Release() {
    ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
}

HRESULT COlePropertyPage::Activate(HWND parent, const RECT* rc) {
    if (m_hWnd) return S_OK;
    if (!CreateIndirectChild(CWnd::FromHandle(parent))) return E_FAIL;
    if (rc) MoveWindow(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, TRUE);
    UpdateData(FALSE);
    ShowWindow(SW_SHOW);
    return S_OK;
}

HRESULT COlePropertyPage::Deactivate() {
    if (m_hWnd) DestroyWindow();
    return S_OK;
}

HRESULT COlePropertyPage::GetPageInfo(std::string* title, SIZE* size) {
    const DialogTemplate* tmpl = FindDialogTemplate(m_templateId);
    if (!tmpl) return E_FAIL;
    if (title) *title = LoadResourceString(m_captionId);
    if (size) *size = SIZE{tmpl->cx, tmpl->cy};
    return S_OK;
}

HRESULT COlePropertyPage::Apply() {
    if (m_hWnd) UpdateData(TRUE);
    return S_OK;
}

// ---- Property frame ----------------------------------------------------------------

namespace {

// Frame layout in dialog units: the page's caption as a tab label above the
// page, the buttons in a row below it.
constexpr int kFrameMargin = 7;
constexpr int kFrameTabHeight = 12;
constexpr int kFrameButtonWidth = 50;
constexpr int kFrameButtonHeight = 14;
constexpr int kFrameButtonGap = 5;
constexpr int kFrameTabTextId = 0x3022;

class CPropertyFrame : public CDialog {
  public:
    CPropertyFrame(IPropertyPage* page, CWnd* owner)
        : CDialog(kPropertyFrameTemplateId, owner), m_page(page) {}

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SIZE size{};
        m_page->GetPageInfo(nullptr, &size);
        RECT rc{kFrameMargin, kFrameMargin + kFrameTabHeight, kFrameMargin + size.cx,
                kFrameMargin + kFrameTabHeight + size.cy};
        MapDialogRect(m_hWnd, &rc);
        m_page->Activate(m_hWnd, &rc);
        return TRUE;
    }
    void OnOK() override {
        m_page->Apply();
        CDialog::OnOK();
    }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == ID_APPLY_NOW) {
            m_page->Apply();
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

  private:
    IPropertyPage* m_page;
};

DialogTemplate FrameTemplate(const std::string& caption, const std::string& title, SIZE page) {
    DialogTemplate t;
    int buttonsTop = kFrameMargin + kFrameTabHeight + page.cy + kFrameMargin;
    t.cx = page.cx + 2 * kFrameMargin;
    t.cy = buttonsTop + kFrameButtonHeight + kFrameMargin;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.caption = caption;
    t.pointSize = 8;
    t.face = "MS Sans Serif";
    t.items.push_back({DialogItemTemplate::kText, kFrameTabTextId, title, kFrameMargin,
                       kFrameMargin, page.cx, kFrameTabHeight - 2, SS_LEFT | WS_VISIBLE});
    struct Button {
        int id;
        const char* text;
        DWORD style;
    } buttons[] = {{IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP},
                   {IDCANCEL, "Cancel", BS_PUSHBUTTON | WS_TABSTOP},
                   {ID_APPLY_NOW, "&Apply", BS_PUSHBUTTON | WS_TABSTOP}};
    int x = t.cx - kFrameMargin - 3 * kFrameButtonWidth - 2 * kFrameButtonGap;
    for (const Button& b : buttons) {
        t.items.push_back({DialogItemTemplate::kPushButton, b.id, b.text, x, buttonsTop,
                           kFrameButtonWidth, kFrameButtonHeight, b.style | WS_VISIBLE});
        x += kFrameButtonWidth + kFrameButtonGap;
    }
    return t;
}

}  // namespace

HRESULT OleCreatePropertyFrame(HWND owner, const char* objectName,
                               const std::vector<CLSID>& pages) {
    if (pages.empty()) return S_OK;
    // One page is all a control of this module has; a frame shows the first.
    void* object = nullptr;
    HRESULT hr =
        CoCreateInstance(pages[0], nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, &object);
    if (FAILED(hr)) {
        IClassFactory* factory = nullptr;
        // An unregistered module still shows its own pages.
        if (FAILED(AfxDllGetClassObject(pages[0], IID_IClassFactory,
                                        reinterpret_cast<void**>(&factory))))
            return hr;
        hr = factory->CreateInstance(nullptr, IID_IPropertyPage, &object);
        factory->Release();
        if (FAILED(hr)) return hr;
    }
    IPropertyPage* page = static_cast<IPropertyPage*>(object);
    std::string title;
    SIZE size{};
    hr = page->GetPageInfo(&title, &size);
    if (SUCCEEDED(hr)) {
        std::string caption = std::string(objectName ? objectName : "") + " Properties";
        RegisterDialogTemplate(kPropertyFrameTemplateId, FrameTemplate(caption, title, size));
        CPropertyFrame frame(page, owner ? CWnd::FromHandle(owner) : nullptr);
        frame.DoModal();
        page->Deactivate();
    }
    page->Release();
    return hr;
}

}  // namespace win
