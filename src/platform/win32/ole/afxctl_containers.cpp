// What other containers ask a control for beside the in-place interfaces:
// its verbs (a container's verb menu), saving it in a property bag (VB-style
// forms, HTML) or a storage (Office documents), its class and event
// interface in one call, activation in one call, and how safe it is.
#include <cstring>

#include "platform/ole/afxctl.h"
#include "platform/ole/factory.h"

namespace win {

namespace {

// The verbs a container shows: the primary verb (activate in place, with the
// keyboard) and the property frame. OLEVERB's names are not const.
OLECHAR kEditName[] = L"&Edit";
OLECHAR kPropertiesName[] = L"&Properties...";
const OLEVERB kVerbs[] = {
    {OLEIVERB_PRIMARY, kEditName, MF_STRING | MF_ENABLED, OLEVERBATTRIB_ONCONTAINERMENU},
    {OLEIVERB_PROPERTIES, kPropertiesName, MF_STRING | MF_ENABLED, OLEVERBATTRIB_ONCONTAINERMENU},
};
constexpr ULONG kVerbCount = sizeof kVerbs / sizeof kVerbs[0];

// The enumerator of kVerbs; each verb's name is the caller's copy to free
// with CoTaskMemFree.
class VerbEnumerator final : public IEnumOLEVERB {
  public:
    explicit VerbEnumerator(ULONG at = 0) : m_at(at) { AfxOleLockApp(); }
    ~VerbEnumerator() { AfxOleUnlockApp(); }
    VerbEnumerator(const VerbEnumerator&) = delete;
    VerbEnumerator& operator=(const VerbEnumerator&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IEnumOLEVERB) return E_NOINTERFACE;
        *out = static_cast<IEnumOLEVERB*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG n = --m_refs;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, OLEVERB* verbs, ULONG* fetched) override {
        if (!verbs || (count > 1 && !fetched)) return E_POINTER;
        ULONG n = 0;
        for (; n < count && m_at < kVerbCount; ++n, ++m_at) {
            verbs[n] = kVerbs[m_at];
            const std::size_t size = (std::wcslen(kVerbs[m_at].lpszVerbName) + 1) * sizeof(OLECHAR);
            verbs[n].lpszVerbName = static_cast<LPOLESTR>(::CoTaskMemAlloc(size));
            if (!verbs[n].lpszVerbName) {
                for (ULONG i = 0; i < n; ++i) ::CoTaskMemFree(verbs[i].lpszVerbName);
                if (fetched) *fetched = 0;
                return E_OUTOFMEMORY;
            }
            std::memcpy(verbs[n].lpszVerbName, kVerbs[m_at].lpszVerbName, size);
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        const ULONG left = kVerbCount - m_at;
        m_at += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        m_at = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumOLEVERB** copy) override {
        if (!copy) return E_POINTER;
        *copy = new VerbEnumerator(m_at);
        return S_OK;
    }

  private:
    ULONG m_refs = 1;
    ULONG m_at;
};

// The property that carries the saved state's version in a property bag.
constexpr const wchar_t* kVersionProperty = L"_Version";
// The stream of a storage that holds the saved state.
constexpr const wchar_t* kContentsStream = L"Contents";

// What IObjectSafety can be asked about: the persistence interfaces are safe
// for untrusted data; the dispatch interface is not safe for untrusted
// callers and says so.
bool IsPersistence(REFIID iid) {
    return iid == IID_IPersistStreamInit || iid == IID_IPersistStream ||
           iid == IID_IPersistPropertyBag || iid == IID_IPersistStorage || iid == IID_IPersist;
}

}  // namespace

// ---- IOleObject::EnumVerbs -----------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::EnumVerbs(IEnumOLEVERB** verbs) {
    if (!verbs) return E_POINTER;
    *verbs = new VerbEnumerator;
    return S_OK;
}

// ---- IPersistPropertyBag -------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::Load(IPropertyBag* bag, IErrorLog* log) {
    if (!bag) return E_POINTER;
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    DWORD version = 0;
    bool saved = false;
    if (SUCCEEDED(bag->Read(kVersionProperty, &v, log))) {
        VARIANT i4;
        ::VariantInit(&i4);
        // A version that is no number is not ours.
        if (FAILED(::VariantChangeType(&i4, &v, 0, VT_I4))) {
            ::VariantClear(&v);
            return E_INVALIDARG;
        }
        version = static_cast<DWORD>(i4.lVal);
        saved = true;
    }
    ::VariantClear(&v);
    // A bag without the property is a new control's (defaults).
    CPropExchange px(TRUE, saved ? version : 0);
    DoPropExchange(&px);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::Save(IPropertyBag* bag, BOOL, BOOL) {
    if (!bag) return E_POINTER;
    CPropExchange px(FALSE);
    DoPropExchange(&px);
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = static_cast<LONG>(px.GetVersion());
    return bag->Write(kVersionProperty, &v);
}

// ---- IPersistStorage -------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::InitNew(IStorage* storage) {
    if (!storage) return E_POINTER;
    return InitNew();
}

HRESULT STDMETHODCALLTYPE COleControl::Load(IStorage* storage) {
    if (!storage) return E_POINTER;
    IStream* stream = nullptr;
    HRESULT hr =
        storage->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream);
    if (FAILED(hr)) return hr;
    hr = Load(stream);
    stream->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE COleControl::Save(IStorage* storage, BOOL) {
    if (!storage) return E_POINTER;
    IStream* stream = nullptr;
    HRESULT hr = storage->CreateStream(
        kContentsStream, STGM_CREATE | STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream);
    if (FAILED(hr)) return hr;
    hr = Save(stream, TRUE);
    stream->Release();
    return hr;
}

HRESULT STDMETHODCALLTYPE COleControl::SaveCompleted(IStorage*) {
    return S_OK;  // no storage is held between calls
}

HRESULT STDMETHODCALLTYPE COleControl::HandsOffStorage() {
    return S_OK;
}

// ---- IProvideClassInfo2 --------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::GetGUID(DWORD kind, GUID* guid) {
    if (!guid) return E_POINTER;
    *guid = GUID_NULL;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *guid = m_eventsIID;
    return S_OK;
}

// ---- IQuickActivate --------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::QuickActivate(QACONTAINER* container, QACONTROL* control) {
    if (!container || !control) return E_POINTER;
    if (container->cbSize < sizeof(QACONTAINER) || control->cbSize < sizeof(QACONTROL))
        return E_INVALIDARG;
    SetClientSite(container->pClientSite);
    if (container->pAdviseSink) SetAdvise(DVASPECT_CONTENT, 0, container->pAdviseSink);
    const ULONG size = control->cbSize;
    std::memset(control, 0, size);
    control->cbSize = size;
    control->dwMiscStatus = GetMiscStatus();
    // No events and no property notifications to connect: the cookies stay 0.
    return S_OK;
}

HRESULT STDMETHODCALLTYPE COleControl::SetContentExtent(LPSIZEL size) {
    return SetExtent(DVASPECT_CONTENT, size);
}

HRESULT STDMETHODCALLTYPE COleControl::GetContentExtent(LPSIZEL size) {
    return GetExtent(DVASPECT_CONTENT, size);
}

// ---- IObjectSafety ---------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE COleControl::GetInterfaceSafetyOptions(REFIID iid, DWORD* supported,
                                                                 DWORD* enabled) {
    if (!supported || !enabled) return E_POINTER;
    *supported = 0;
    *enabled = 0;
    if (IsPersistence(iid)) {
        *supported = INTERFACESAFE_FOR_UNTRUSTED_DATA;
        *enabled = m_safetyEnabled & INTERFACESAFE_FOR_UNTRUSTED_DATA;
        return S_OK;
    }
    if (iid == IID_IDispatch || iid == IID_IUnknown || iid == m_dispatchIID)
        return S_OK;  // nothing is safe for an untrusted caller
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE COleControl::SetInterfaceSafetyOptions(REFIID iid, DWORD mask,
                                                                 DWORD enabled) {
    if (IsPersistence(iid)) {
        if (mask & ~static_cast<DWORD>(INTERFACESAFE_FOR_UNTRUSTED_DATA)) return E_FAIL;
        m_safetyEnabled = (m_safetyEnabled & ~mask) | (enabled & mask);
        return S_OK;
    }
    if (iid == IID_IDispatch || iid == IID_IUnknown || iid == m_dispatchIID)
        return (mask & enabled) ? E_FAIL : S_OK;  // asking for no safety is granted
    return E_NOINTERFACE;
}

}  // namespace win
