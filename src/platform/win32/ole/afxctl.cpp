// The control framework over the system's COM: a control is created by its
// class factory, sited and activated in place by an OLE container (which
// gives it its window as a child of the container's), drawn for the
// container through IViewObject, saved through IPersistStreamInit and called
// through IDispatch.
#include "platform/ole/afxctl.h"

#include <cstdio>
#include <cstring>

#include "platform/ole/factory.h"

namespace win {

namespace {

// Implements the two COM objects of the framework: a control base that a container drives through
// its interfaces, and a property page shown as a child dialog. A control normally gets its client
// site first. DoVerb then leads to InPlaceActivate, which takes the in-place site and creates or
// reuses the window, and InPlaceDeactivate undoes this in reverse. State goes through
// DoPropExchange, with a CPropExchange that either hands a version to the control or collects one
// from it. Both classes count their own references, delete themselves at zero and hold a lock on
// the module while they exist.
constexpr std::size_t kResourceStringSize = 256;

std::string LoadResourceString(UINT id) {
    // The buffer starts as an empty string, so an id with no string gives "". LoadStringA cuts a
    // longer text to 255 characters and its terminator.
    char text[kResourceStringSize] = "";
    ::LoadStringA(GetModuleInstance(), id, text, sizeof text);
    return text;
}

// A copy of a text for the caller to free with CoTaskMemFree.
LPOLESTR TaskString(const std::wstring& text) {
    // The size is in bytes and counts the terminator: a text of 5 characters needs (5 + 1) * 2 =
    // 12 bytes.
    auto* out = static_cast<LPOLESTR>(::CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (out) std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(OLECHAR));
    // Null when the allocation failed. GetUserType turns that into E_OUTOFMEMORY.
    return out;
}

// Style of the control window: a child that leaves its children alone when it
// erases or paints.
constexpr DWORD kControlChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

constexpr const char* kStateHeader = "VELMORA-STATE";
// The saved state is one short line; anything longer is not ours.
constexpr ULONG kStateMaxSize = 64;

// OLE extents are in HIMETRIC units of 0.01 mm, and an inch is 25.4 mm.
constexpr int kHimetricPerInch = 2540;

// Takes the pointer by reference so that the member itself becomes null. A second call then does
// nothing, and later null tests on the member stay true to what is held.
template <class T>
void ReleaseAndClear(T*& p) {
    if (p) p->Release();
    p = nullptr;
}

}  // namespace

// The direction is fixed when the exchange is built. On loading the control receives the stored
// version, on saving the exchange keeps the control's version for GetVersion.
BOOL CPropExchange::ExchangeVersion(DWORD& version, DWORD defaultVersion, BOOL) {
    if (m_loading) {
        // The condition groups as (m_hasVersion || m_version) ? m_version : defaultVersion. A
        // version of 0 that was never marked as present therefore yields the default, while any
        // nonzero one is taken as stored. The property bag's Load relies on this when it passes 0
        // for a bag without the property.
        version = m_hasVersion || m_version ? m_version : defaultVersion;
    } else {
        m_version = version;
    }
    m_hasVersion = true;
    return TRUE;
}

// ---- COleControl: the class library side -------------------------------------------

COleControl::COleControl() {
    // Pairs with AfxOleUnlockApp in the destructor, so the module counts as in use for as long as
    // the control exists.
    AfxOleLockApp();
}

COleControl::~COleControl() {
    // The window goes first, while the sites and sinks are still held, since destroying it sends
    // messages that can reach this object's handlers. The module lock is given up last.
    if (m_hWnd) DestroyWindow();
    ReleaseAndClear(m_inPlaceSite);
    ReleaseAndClear(m_clientSite);
    ReleaseAndClear(m_adviseHolder);
    ReleaseAndClear(m_viewSink);
    AfxOleUnlockApp();
}

// A null argument leaves the present id as it is. The dispatch id decides what QueryInterface
// answers to and which type info is loaded, the events id is what GetGUID reports.
void COleControl::InitializeIIDs(const IID* dispatch, const IID* events) {
    if (dispatch) m_dispatchIID = *dispatch;
    if (events) m_eventsIID = *events;
}

// The default exchanges nothing. A derived control overrides it, and the same override serves
// loading, saving and resetting.
void COleControl::DoPropExchange(CPropExchange*) {}

void COleControl::OnResetState() {
    // A loading exchange built without a version, so that DoPropExchange runs the same path as a
    // real load and can fall back on its defaults.
    CPropExchange px(TRUE);
    DoPropExchange(&px);
}

void COleControl::OnDraw(CDC*, const CRect&, const CRect&) {}

BOOL COleControl::OnProperties() {
    ULONG count = 0;
    const CLSID* ids = GetPropPageIDs(count);
    // A control without pages counts as success, so DoVerb answers S_OK to the properties verb and
    // no frame opens.
    if (!ids || count == 0) return TRUE;
    std::wstring caption = WideFromAnsi(GetUserTypeName().c_str());
    // The frame takes an array of objects. The address of this one pointer, with a count of 1,
    // serves as that array. The cast through IDispatch picks one of the several IUnknown bases,
    // the same one QueryInterface returns.
    IUnknown* self = static_cast<IDispatch*>(this);
    HRESULT hr = ::OleCreatePropertyFrame(m_hWnd, 0, 0, caption.c_str(), 1, &self, count,
                                          const_cast<CLSID*>(ids), LOCALE_USER_DEFAULT, 0, nullptr);
    return SUCCEEDED(hr);
}

void COleControl::OnPaint() {
    CPaintDC dc(this);
    CRect bounds;
    GetClientRect(&bounds);
    // OnDraw gets the whole client area as the bounds and the part that needs repainting as the
    // second rectangle, so an override can lay out by the first and limit its work by the second.
    OnDraw(&dc, bounds, CRect(dc.m_ps.rcPaint));
}

BOOL COleControl::OnEraseBkgnd(CDC* dc) {
    // A window nobody erases shows whatever the screen held there.
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, RGB(255, 255, 255));
    // TRUE tells Windows that the background is done.
    return TRUE;
}

std::string COleControl::GetUserTypeName() {
    return LoadResourceString(GetUserTypeNameID());
}

// ---- IUnknown ------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Each cast selects a different base and so a different vtable, which is why the casts cannot
    // be merged. IID_IUnknown must keep giving the IDispatch base, because COM compares that
    // pointer to tell whether two interfaces belong to one object. The IID_NULL test keeps an
    // unset m_dispatchIID from matching a request for the null id.
    if (iid == IID_IUnknown || iid == IID_IDispatch || (iid == m_dispatchIID && iid != IID_NULL))
        *out = static_cast<IDispatch*>(this);
    else if (iid == IID_IOleObject)
        *out = static_cast<IOleObject*>(this);
    else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceObject)
        *out = static_cast<IOleInPlaceObject*>(this);
    else if (iid == IID_IOleInPlaceActiveObject)
        *out = static_cast<IOleInPlaceActiveObject*>(this);
    else if (iid == IID_IOleControl)
        *out = static_cast<IOleControl*>(this);
    else if (iid == IID_IViewObject || iid == IID_IViewObject2)
        *out = static_cast<IViewObject2*>(this);
    else if (iid == IID_IPersist || iid == IID_IPersistStreamInit)
        *out = static_cast<IPersistStreamInit*>(this);
    else if (iid == IID_IPersistPropertyBag)
        *out = static_cast<IPersistPropertyBag*>(this);
    else if (iid == IID_IPersistStorage)
        *out = static_cast<IPersistStorage*>(this);
    else if (iid == IID_IProvideClassInfo || iid == IID_IProvideClassInfo2)
        *out = static_cast<IProvideClassInfo2*>(this);
    else if (iid == IID_IQuickActivate)
        *out = static_cast<IQuickActivate*>(this);
    else if (iid == IID_IObjectSafety)
        *out = static_cast<IObjectSafety*>(this);
    else if (iid == IID_ISpecifyPropertyPages)
        *out = static_cast<ISpecifyPropertyPages*>(this);
    else
        return E_NOINTERFACE;
    // The reference belongs to the caller. The unknown-interface branch returns before this point,
    // with *out null and the count unchanged.
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE COleControl::AddRef() {
    return ++m_refs;
}

ULONG STDMETHODCALLTYPE COleControl::Release() {
    // The count is copied to a local because the object, and m_refs with it, is gone after the
    // delete.
    ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
}

// ---- IDispatch -------------------------------------------------------------------------

HRESULT COleControl::LoadTypeInfo(REFGUID guid, ITypeInfo** info) {
    *info = nullptr;
    ITypeLib* lib = nullptr;
    HRESULT hr = GetTypeLib(LOCALE_NEUTRAL, &lib);
    // A call that succeeds but gives no library must still become a failure, or the callers would
    // take the null info for a good one.
    if (FAILED(hr) || !lib) return FAILED(hr) ? hr : TYPE_E_LIBNOTREGISTERED;
    hr = lib->GetTypeInfoOfGuid(guid, info);
    // The type info keeps what it needs of its library alive, so the library can be released here.
    lib->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE COleControl::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    // Answers 1 only if the type info really loads, so a missing type library is reported as 0 and
    // not as an error.
    ITypeInfo* info = nullptr;
    *count = SUCCEEDED(LoadTypeInfo(m_dispatchIID, &info)) ? 1 : 0;
    if (info) info->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
    if (!info) return E_POINTER;
    *info = nullptr;
    // There is a single type info, at index 0.
    if (index != 0) return DISP_E_BADINDEX;
    return LoadTypeInfo(m_dispatchIID, info);
}

HRESULT STDMETHODCALLTYPE COleControl::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID,
                                                     DISPID* ids) {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (!names || !ids || count == 0) return E_INVALIDARG;
    // The first name is the method's; the others its arguments' (their
    // positions), as the type library names them.
    HRESULT hr = DispatchIdOfName(GetDispatchMap(), names[0], &ids[0]);
    // The argument ids are filled before the result is tested, so the caller finds DISPID_UNKNOWN
    // in them even when the method name was not found. With names {method, arg}, ids[0] comes from
    // the dispatch map and ids[1] from ArgumentPositions.
    for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (FAILED(hr) || count == 1) return hr;
    return ArgumentPositions(ids[0], names, count, ids);
}

HRESULT STDMETHODCALLTYPE COleControl::Invoke(DISPID id, REFIID iid, LCID, WORD flags,
                                              DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                                              UINT* argErr) {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    // Named arguments are put in their places first.
    std::vector<VARIANT> ordered;
    // Starts zeroed, so cNamedArgs stays 0 and the dispatch map sees positional arguments only.
    // Both this and the vector are declared outside the branch because params points into them
    // during the call below.
    DISPPARAMS positional{};
    if (params && params->cNamedArgs > 0) {
        HRESULT hr = OrderNamedArguments(id, *params, &ordered, argErr);
        if (FAILED(hr)) return hr;
        positional.rgvarg = ordered.data();
        positional.cArgs = static_cast<UINT>(ordered.size());
        params = &positional;
    }
    // The object stays alive through a call that may pump messages.
    AddRef();
    HRESULT hr =
        InvokeDispatchMap(GetDispatchMap(), this, id, flags, params, result, excep, argErr);
    // This may be the last reference and delete the object, so nothing after it may touch a
    // member. The result is already in a local.
    Release();
    return hr;
}

// ---- IOleObject ------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::SetClientSite(IOleClientSite* site) {
    // The new site is referenced before the old one is released. If both are the same object, the
    // other order could destroy it in between. A null site just drops the old one. SetAdvise and
    // SetPageSite keep the same order.
    if (site) site->AddRef();
    ReleaseAndClear(m_clientSite);
    m_clientSite = site;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::GetClientSite(IOleClientSite** site) {
    if (!site) return E_POINTER;
    *site = m_clientSite;
    if (m_clientSite) m_clientSite->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::SetHostNames(LPCOLESTR, LPCOLESTR) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::Close(DWORD) {
    // Leaves the in-place state while the site is still known, so that the container is told
    // before the advise sinks hear of the close.
    InPlaceDeactivate();
    if (m_hWnd) DestroyWindow();
    if (m_adviseHolder) m_adviseHolder->SendOnClose();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::SetMoniker(DWORD, IMoniker*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleControl::InitFromData(IDataObject*, BOOL, DWORD) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleControl::GetClipboardData(DWORD, IDataObject** data) {
    if (data) *data = nullptr;
    return E_NOTIMPL;
}

HRESULT COleControl::InPlaceActivate(LONG verb, IOleClientSite* site, HWND parent,
                                     LPCRECT position) {
    // The site given with the verb is used if there is one, otherwise the one from SetClientSite.
    if (!site) site = m_clientSite;
    IOleInPlaceSite* inPlace = nullptr;
    // Asks for the in-place site only if none is held. A later verb on an active control skips
    // this block, so OnInPlaceActivate is not sent twice.
    if (!m_inPlaceSite && site &&
        SUCCEEDED(site->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlace)))) {
        // Compared with S_OK because a site refuses with S_FALSE, which SUCCEEDED would accept.
        if (inPlace->CanInPlaceActivate() != S_OK) {
            inPlace->Release();
            return E_FAIL;
        }
        inPlace->OnInPlaceActivate();
        // The reference from QueryInterface passes to the member here. InPlaceDeactivate or the
        // destructor releases it.
        m_inPlaceSite = inPlace;
    }
    // An empty rectangle stands in until the site or the extent supplies a real one.
    RECT pos = position ? *position : RECT{0, 0, 0, 0};
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    if (m_inPlaceSite) {
        // The site's window and rectangle hold over what DoVerb was given.
        HWND siteWindow = nullptr;
        if (SUCCEEDED(m_inPlaceSite->GetWindow(&siteWindow)) && siteWindow) parent = siteWindow;
        RECT clip{};
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof frameInfo;
        RECT sitePos{};
        if (SUCCEEDED(
                m_inPlaceSite->GetWindowContext(&frame, &document, &sitePos, &clip, &frameInfo)))
            pos = sitePos;
    }
    if (!position && !m_inPlaceSite) {
        // No site and no rectangle: the extent the container gave.
        HDC screen = ::GetDC(nullptr);
        // Converts HIMETRIC to pixels at the screen's resolution: an extent of 5080 at 96 dpi
        // gives 5080 * 96 / 2540 = 192 pixels. MulDiv keeps the product in 64 bits, so a large
        // extent does not overflow it.
        pos.right = ::MulDiv(m_extent.cx, ::GetDeviceCaps(screen, LOGPIXELSX), kHimetricPerInch);
        pos.bottom = ::MulDiv(m_extent.cy, ::GetDeviceCaps(screen, LOGPIXELSY), kHimetricPerInch);
        ::ReleaseDC(nullptr, screen);
    }
    HRESULT hr = S_OK;
    if (!parent) {
        hr = E_INVALIDARG;  // an in-place object needs a window to live in
    } else if (m_hWnd) {
        ::SetParent(m_hWnd, parent);
        // A window left from an earlier activation, perhaps hidden by OLEIVERB_HIDE, is moved to
        // the present parent and rectangle and shown again, which keeps its contents.
        MoveWindow(pos.left, pos.top, pos.right - pos.left, pos.bottom - pos.top, TRUE);
        ShowWindow(SW_SHOW);
    } else if (!CreateEx(0, nullptr, "", kControlChildStyle, pos.left, pos.top,
                         pos.right - pos.left, pos.bottom - pos.top, parent, nullptr)) {
        hr = E_FAIL;
    }
    // GetWindowContext handed over references to both. They are released on the failure paths too,
    // since those only set hr and fall through to here.
    if (frame) frame->Release();
    if (document) document->Release();
    // Follows the window's creation because UIActivate returns at once without a window.
    if (SUCCEEDED(hr) && verb == OLEIVERB_UIACTIVATE) UIActivate(true);
    if (SUCCEEDED(hr) && site) site->ShowObject();
    return hr;
}

void COleControl::UIActivate(bool takeFocus) {
    if (!m_hWnd) return;
    if (!m_uiActive) {
        // Set before the site and frame are called, so a nested call, say from a focus change they
        // cause, does not announce the activation again.
        m_uiActive = true;
        IOleInPlaceFrame* frame = nullptr;
        IOleInPlaceUIWindow* document = nullptr;
        if (m_inPlaceSite) {
            m_inPlaceSite->OnUIActivate();
            RECT pos{}, clip{};
            OLEINPLACEFRAMEINFO frameInfo{};
            frameInfo.cb = sizeof frameInfo;
            m_inPlaceSite->GetWindowContext(&frame, &document, &pos, &clip, &frameInfo);
        }
        // The frame and the document window both learn which object is active. UIDeactivate passes
        // null to the same two to take it back.
        if (frame) frame->SetActiveObject(this, nullptr);
        if (document) document->SetActiveObject(this, nullptr);
        if (frame) frame->Release();
        if (document) document->Release();
    }
    // A focus already inside the control (an instrument's) stays there.
    HWND focus = ::GetFocus();
    // IsChild is false for a null focus, so the control also takes the focus when no window of
    // this thread has it.
    if (takeFocus && focus != m_hWnd && !::IsChild(m_hWnd, focus)) ::SetFocus(m_hWnd);
}

HRESULT STDMETHODCALLTYPE COleControl::DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG,
                                              HWND parent, LPCRECT position) {
    switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_UIACTIVATE:
            // These four verbs share one path. The verb goes along because only
            // OLEIVERB_UIACTIVATE continues to UIActivate there.
            return InPlaceActivate(verb, site, parent, position);
        case OLEIVERB_HIDE:
            if (m_hWnd) ShowWindow(SW_HIDE);
            return S_OK;
        case OLEIVERB_PROPERTIES:
            return OnProperties() ? S_OK : E_FAIL;
        default:
            // An unknown positive verb gets OLEOBJ_S_INVALIDVERB, which is a success code, so
            // SUCCEEDED holds for it. An unknown negative one fails with E_NOTIMPL.
            return verb > 0 ? OLEOBJ_S_INVALIDVERB : E_NOTIMPL;
    }
}

HRESULT STDMETHODCALLTYPE COleControl::Update() {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::IsUpToDate() {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::GetUserClassID(CLSID* clsid) {
    return GetClassID(clsid);
}

HRESULT STDMETHODCALLTYPE COleControl::GetUserType(DWORD, LPOLESTR* name) {
    if (!name) return E_POINTER;
    *name = TaskString(WideFromAnsi(GetUserTypeName().c_str()));
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE COleControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    // Only stored, in HIMETRIC. The window keeps its size until SetObjectRects or an activation
    // moves it.
    m_extent = *size;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!size) return E_POINTER;
    *size = m_extent;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::Advise(IAdviseSink* sink, DWORD* connection) {
    // The holder is made on the first connection, so Unadvise, EnumAdvise and Close must each
    // allow for its being null.
    if (!m_adviseHolder && FAILED(::CreateOleAdviseHolder(&m_adviseHolder))) return E_OUTOFMEMORY;
    return m_adviseHolder->Advise(sink, connection);
}

HRESULT STDMETHODCALLTYPE COleControl::Unadvise(DWORD connection) {
    return m_adviseHolder ? m_adviseHolder->Unadvise(connection) : OLE_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE COleControl::EnumAdvise(IEnumSTATDATA** advise) {
    if (!advise) return E_POINTER;
    *advise = nullptr;
    return m_adviseHolder ? m_adviseHolder->EnumAdvise(advise) : S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::GetMiscStatus(DWORD, DWORD* status) {
    if (!status) return E_POINTER;
    *status = GetMiscStatus();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::SetColorScheme(LOGPALETTE*) {
    return E_NOTIMPL;
}

// ---- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject ---------------------------

HRESULT STDMETHODCALLTYPE COleControl::GetWindow(HWND* hwnd) {
    if (!hwnd) return E_POINTER;
    *hwnd = m_hWnd;
    // Fails until an activation has created the window, and again after a deactivation.
    return m_hWnd ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE COleControl::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleControl::InPlaceDeactivate() {
    // Must come first: it needs m_inPlaceSite to reach the frame, and the container should drop
    // its active object before the window disappears.
    UIDeactivate();
    if (m_hWnd) DestroyWindow();
    if (m_inPlaceSite) {
        IOleInPlaceSite* site = m_inPlaceSite;
        // Cleared before the site is called, so a nested InPlaceDeactivate finds nothing left to
        // do and the site is neither notified nor released twice. The local keeps the reference
        // until the notification is over.
        m_inPlaceSite = nullptr;
        site->OnInPlaceDeactivate();
        site->Release();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::UIDeactivate() {
    if (!m_uiActive) return S_OK;
    // Cleared before the calls out, for the same reason as the flag in UIActivate: a nested call
    // returns at the test above.
    m_uiActive = false;
    if (m_inPlaceSite) {
        IOleInPlaceFrame* frame = nullptr;
        IOleInPlaceUIWindow* document = nullptr;
        RECT pos{}, clip{};
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof frameInfo;
        m_inPlaceSite->GetWindowContext(&frame, &document, &pos, &clip, &frameInfo);
        if (frame) frame->SetActiveObject(nullptr, nullptr);
        if (document) document->SetActiveObject(nullptr, nullptr);
        if (frame) frame->Release();
        if (document) document->Release();
        m_inPlaceSite->OnUIDeactivate(FALSE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (!position) return E_POINTER;
    // Without a window the rectangle is ignored, and the next activation asks the site for its
    // position anew.
    if (m_hWnd)
        MoveWindow(position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::ReactivateAndUndo() {
    return INPLACE_E_NOTUNDOABLE;
}

HRESULT STDMETHODCALLTYPE COleControl::OnFrameWindowActivate(BOOL) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::OnDocWindowActivate(BOOL) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::EnableModeless(BOOL) {
    return S_OK;
}

// ---- IOleControl -------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    // No mnemonics: the instruments take their keys while they have the focus.
    info->cb = sizeof *info;
    info->hAccel = nullptr;
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::OnMnemonic(MSG*) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::OnAmbientPropertyChange(DISPID) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::FreezeEvents(BOOL) {
    return S_OK;
}

// ---- IViewObject2 ------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC,
                                                   LOGPALETTE** colors) {
    if (colors) *colors = nullptr;
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE COleControl::Freeze(DWORD, LONG, void*, DWORD*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleControl::Unfreeze(DWORD) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COleControl::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    if (sink) sink->AddRef();
    ReleaseAndClear(m_viewSink);
    m_viewSink = sink;
    m_viewAspects = aspects;
    m_viewFlags = flags;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = m_viewAspects;
    if (flags) *flags = m_viewFlags;
    // An empty sink is returned as null, and a real one with a reference for the caller.
    if (sink) {
        *sink = m_viewSink;
        if (m_viewSink) m_viewSink->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*,
                                                 LPSIZEL size) {
    return GetExtent(aspect, size);
}

// ---- IPersistStreamInit ------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::IsDirty() {
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE COleControl::Load(LPSTREAM stream) {
    if (!stream) return E_POINTER;
    // One byte more than is read, so the terminator fits even when all 64 bytes arrive.
    char data[kStateMaxSize + 1] = "";
    ULONG read = 0;
    if (FAILED(stream->Read(data, kStateMaxSize, &read))) return STG_E_READFAULT;
    data[read] = '\0';
    unsigned version = 0;
    char header[32] = "";
    // Both fields must convert, and %31s leaves room for the terminator in header[32]. The version
    // is hexadecimal: "version=00010000" reads as 65536. The text is checked in full before
    // DoPropExchange runs, so a foreign stream leaves the control as it was.
    if (std::sscanf(data, "%31s version=%x", header, &version) != 2 ||
        std::strcmp(header, kStateHeader) != 0)
        return E_FAIL;
    CPropExchange px(TRUE, version);
    DoPropExchange(&px);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::Save(LPSTREAM stream, BOOL) {
    if (!stream) return E_POINTER;
    CPropExchange px(FALSE);
    // The control puts its version into the exchange here, and the line below reads it back with
    // GetVersion.
    DoPropExchange(&px);
    char text[kStateMaxSize];
    // The line takes 13 characters of header, a space, 8 for "version=", 8 hex digits and a
    // newline, 31 in all. A longer header must still fit both this buffer and the 31 characters
    // that Load accepts.
    int n = std::snprintf(text, sizeof text, "%s version=%08x\n", kStateHeader,
                          static_cast<unsigned>(px.GetVersion()));
    ULONG written = 0;
    HRESULT hr = stream->Write(text, static_cast<ULONG>(n), &written);
    // A stream may succeed and yet take fewer bytes, so the count is compared as well.
    return SUCCEEDED(hr) && written == static_cast<ULONG>(n) ? S_OK : STG_E_WRITEFAULT;
}

HRESULT STDMETHODCALLTYPE COleControl::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    // An upper bound for the container to reserve, larger than the 31 bytes Save writes.
    size->QuadPart = kStateMaxSize;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::InitNew() {
    OnResetState();
    return S_OK;
}

// ---- IProvideClassInfo, ISpecifyPropertyPages ---------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::GetClassInfo(ITypeInfo** info) {
    if (!info) return E_POINTER;
    CLSID clsid;
    GetClassID(&clsid);
    // Looks up the type info of the class itself, by its CLSID, where GetTypeInfo gives that of
    // the dispatch interface.
    return LoadTypeInfo(clsid, info);
}

HRESULT STDMETHODCALLTYPE COleControl::GetPages(CAUUID* pages) {
    if (!pages) return E_POINTER;
    ULONG count = 0;
    const CLSID* ids = GetPropPageIDs(count);
    // Emptied before anything can fail, so the caller never sees a count without an array. The
    // array comes from CoTaskMemAlloc because the caller frees it.
    pages->cElems = 0;
    pages->pElems = nullptr;
    if (!ids || count == 0) return S_OK;
    pages->pElems = static_cast<GUID*>(::CoTaskMemAlloc(count * sizeof(GUID)));
    if (!pages->pElems) return E_OUTOFMEMORY;
    std::memcpy(pages->pElems, ids, count * sizeof(GUID));
    pages->cElems = count;
    return S_OK;
}

// ---- COlePropertyPage ------------------------------------------------------------------

COlePropertyPage::COlePropertyPage(UINT dialogId, UINT captionId)
    : CDialog(dialogId), m_captionId(captionId) {
    AfxOleLockApp();
}

COlePropertyPage::~COlePropertyPage() {
    if (m_hWnd) DestroyWindow();
    ReleaseObjects();
    ReleaseAndClear(m_site);
    AfxOleUnlockApp();
}

// Gives back the references that SetObjects took. The list is cleared so that the destructor or
// the next SetObjects does not release them again.
void COlePropertyPage::ReleaseObjects() {
    for (IUnknown* o : m_objects) o->Release();
    m_objects.clear();
}

void COlePropertyPage::DoDataExchange(CDataExchange* dx) {
    DDP_PostProcessing(dx);
}

void DDP_PostProcessing(CDataExchange*) {}

BOOL COlePropertyPage::UpdateData(BOOL saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(&dx);
    // Counts the transfers in both directions, from Activate and from Apply.
    ++m_exchanges;
    return TRUE;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid != IID_IUnknown && iid != IID_IPropertyPage) return E_NOINTERFACE;
    *out = static_cast<IPropertyPage*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE COlePropertyPage::AddRef() {
    return ++m_refs;
}

ULONG STDMETHODCALLTYPE COlePropertyPage::Release() {
    ULONG n = --m_refs;
    if (n == 0) delete this;
    return n;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::SetPageSite(IPropertyPageSite* site) {
    if (site) site->AddRef();
    ReleaseAndClear(m_site);
    m_site = site;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::Activate(HWND parent, LPCRECT rc, BOOL) {
    // A page that already has its window stays where it is, and its fields are not filled again.
    if (m_hWnd) return S_OK;
    if (!parent || !CreateIndirectChild(CWnd::FromHandle(parent))) return E_FAIL;
    if (rc) MoveWindow(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, TRUE);
    // FALSE moves data from the page to its controls, which must exist by then. Apply makes the
    // opposite transfer with TRUE.
    UpdateData(FALSE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::Deactivate() {
    // Only the window goes. The objects and the site stay, so the page can be activated again.
    if (m_hWnd) DestroyWindow();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::GetPageInfo(PROPPAGEINFO* info) {
    if (!info) return E_POINTER;
    // The page's size: its dialog resource's, in dialog units of the
    // system font (the frame lays out around it).
    HRSRC found = ::FindResourceA(GetModuleInstance(), MAKEINTRESOURCEA(m_templateId),
                                  reinterpret_cast<LPCSTR>(RT_DIALOG));
    HGLOBAL loaded = found ? ::LoadResource(GetModuleInstance(), found) : nullptr;
    const auto* words = loaded ? static_cast<const WORD*>(::LockResource(loaded)) : nullptr;
    if (!words) return E_FAIL;
    short cx = 0, cy = 0;
    // An extended template starts with version 1 and the signature 0xFFFF. In its packed layout
    // the width lies at byte 22 and the height at byte 24, and memcpy reads them without a
    // matching struct. A plain DLGTEMPLATE starts with its style instead.
    if (words[0] == 1 && words[1] == 0xFFFF) {  // DLGTEMPLATEEX
        std::memcpy(&cx, reinterpret_cast<const BYTE*>(words) + 22, sizeof cx);
        std::memcpy(&cy, reinterpret_cast<const BYTE*>(words) + 24, sizeof cy);
    } else {
        const auto* t = reinterpret_cast<const DLGTEMPLATE*>(words);
        cx = t->cx;
        cy = t->cy;
    }
    // The low word is the base width and the high word the base height of the system font. A
    // dialog unit is a quarter of the one and an eighth of the other: with bases 8 and 16, a page
    // of 200 by 100 units becomes 400 by 200 pixels.
    LONG units = ::GetDialogBaseUnits();
    std::wstring title = WideFromAnsi(LoadResourceString(m_captionId).c_str());
    info->cb = sizeof *info;
    info->pszTitle = TaskString(title);
    info->size.cx = ::MulDiv(cx, LOWORD(units), 4);
    info->size.cy = ::MulDiv(cy, HIWORD(units), 8);
    info->pszDocString = nullptr;
    info->pszHelpFile = nullptr;
    info->dwHelpContext = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::SetObjects(ULONG count, IUnknown** objects) {
    // The old set is dropped before the arguments are checked, so a count of 0 simply clears the
    // page. Null entries are skipped, and m_objects can be shorter than count.
    ReleaseObjects();
    if (count && !objects) return E_POINTER;
    for (ULONG i = 0; i < count; ++i)
        if (objects[i]) {
            objects[i]->AddRef();
            m_objects.push_back(objects[i]);
        }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::Show(UINT cmdShow) {
    if (m_hWnd) ShowWindow(static_cast<int>(cmdShow));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::Move(LPCRECT rc) {
    if (!rc) return E_POINTER;
    if (m_hWnd) MoveWindow(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, TRUE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::IsPageDirty() {
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::Apply() {
    // Without a window there are no controls to read, and the call succeeds with nothing done.
    if (m_hWnd) UpdateData(TRUE);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::Help(LPCOLESTR) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE COlePropertyPage::TranslateAccelerator(MSG* msg) {
    // IsDialogMessageA handles Tab, arrows and the other dialog keys. S_OK tells the frame that
    // the message is used up, S_FALSE that it should go on with it.
    return m_hWnd && msg && ::IsDialogMessageA(m_hWnd, msg) ? S_OK : S_FALSE;
}

}  // namespace win
