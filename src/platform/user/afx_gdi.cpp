// The class library's GDI wrappers: CGdiObject and its kinds, CDC and the
// DCs of windows (CPaintDC, CClientDC, CWindowDC).
#include <map>
#include <memory>

#include "platform/user/afx.h"

namespace win {

namespace {

// Temporary wrappers handed out for handles the caller did not wrap (the
// object SelectObject displaced, CDC::FromHandle). They never delete what
// they wrap; wrappers of handles that have gone are dropped now and then.
constexpr std::size_t kTemporaryTrim = 256;

// Both maps are keyed by handle and hold their wrappers through unique_ptr, so a raw pointer
// handed out stays valid while other entries are added or removed. It ends when its own entry is
// trimmed or replaced.
struct TemporaryObjects {
    std::map<HGDIOBJ, std::unique_ptr<CGdiObject>> objects;
    std::map<HDC, std::unique_ptr<CDC>> dcs;
    // The wrappers must let go before the maps destroy them, because ~CGdiObject would otherwise
    // delete handles that belong to someone else.
    ~TemporaryObjects() {
        for (auto& [h, o] : objects) o->Detach();
        for (auto& [h, d] : dcs) d->Detach();
    }
    // Each map is swept only once it holds more than kTemporaryTrim entries, and only wrappers of
    // dead handles go. With 300 live handles nothing is removed and the map stays at 300.
    void Trim() {
        if (objects.size() > kTemporaryTrim) {
            for (auto it = objects.begin(); it != objects.end();) {
                // GetObjectType gives 0 for a handle that is no longer a GDI object.
                if (GetObjectType(it->first) == 0) {
                    it->second->Detach();
                    it = objects.erase(it);
                } else {
                    ++it;
                }
            }
        }
        if (dcs.size() > kTemporaryTrim) {
            for (auto it = dcs.begin(); it != dcs.end();) {
                if (GetObjectType(it->first) == 0) {
                    it->second->Detach();
                    it = dcs.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
};
TemporaryObjects& Temporaries() {
    static TemporaryObjects t;
    return t;
}

// Finds or makes the borrowed wrapper of h as a T. A null handle, as from a failed selection,
// gives null, and repeated calls for the same live handle and type give the same pointer.
template <typename T>
T* TemporaryOf(HGDIOBJ h) {
    if (!h) return nullptr;
    auto& t = Temporaries();
    t.Trim();
    auto it = t.objects.find(h);
    if (it != t.objects.end()) {
        // A handle value can be reused for another kind of object, so the cached wrapper may have
        // the wrong type: an entry made as CPen fails this cast when a CBrush is asked for, and is
        // replaced below.
        if (auto* typed = dynamic_cast<T*>(it->second.get())) return typed;
        // Without this, erasing the old wrapper would delete h itself just before it is wrapped
        // again.
        it->second->Detach();
        t.objects.erase(it);
    }
    auto obj = std::make_unique<T>();
    obj->m_hObject = h;
    T* raw = obj.get();
    t.objects[h] = std::move(obj);
    return raw;
}

}  // namespace

// ---- CGdiObject ----------------------------------------------------------------

CGdiObject::~CGdiObject() {
    DeleteObject();
}

// Takes ownership of h. It refuses a null handle, which is how the Create methods report a failed
// GDI call, and refuses while another handle is held, so call DeleteObject or Detach before
// reusing a wrapper.
BOOL CGdiObject::Attach(HGDIOBJ h) {
    if (!h || m_hObject) return FALSE;
    m_hObject = h;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    m_hObject = nullptr;
    return h;
}

// The member is cleared before the GDI call, so the wrapper is empty even if deletion fails, and a
// second call, or the destructor after an explicit one, does nothing.
BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    HGDIOBJ h = Detach();
    return ::win::DeleteObject(h);
}

BOOL CPen::CreatePen(int style, int width, COLORREF c) {
    return Attach(::win::CreatePen(style, width, c));
}

BOOL CBrush::CreateSolidBrush(COLORREF c) {
    return Attach(::win::CreateSolidBrush(c));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* lf) {
    return lf ? Attach(::win::CreateFontIndirectA(lf)) : FALSE;
}

// Converts tenths of a point to pixels at the DC's vertical resolution: 720 tenths make an inch,
// so 90 at 96 dpi gives 90 * 96 / 720 = 12. The height is stored as -12 because a negative
// lfHeight asks for character height rather than cell height.
BOOL CFont::CreatePointFont(int tenthsOfPoints, LPCSTR face, CDC* dc) {
    // Without a caller's DC the screen DC is borrowed for the resolution, and only that borrowed
    // one is released below.
    HDC hdc = dc ? dc->m_hAttribDC : ::win::GetDC(nullptr);
    LOGFONTA lf{};
    int dpi = hdc ? ::win::GetDeviceCaps(hdc, LOGPIXELSY) : 96;
    if (dpi <= 0) dpi = 96;
    lf.lfHeight = -MulDiv(tenthsOfPoints, dpi, 720);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    if (face) {
        std::size_t n = 0;
        // Stops at LF_FACESIZE - 1 characters to leave room for the terminator, so a longer face
        // name is cut.
        while (n < static_cast<std::size_t>(LF_FACESIZE - 1) && face[n]) {
            lf.lfFaceName[n] = face[n];
            ++n;
        }
        lf.lfFaceName[n] = 0;
    }
    if (!dc && hdc) ::win::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&lf);
}

int CFont::GetLogFont(LOGFONTA* out) {
    return out ? GetObjectA(m_hObject, sizeof(LOGFONTA), out) : 0;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int w, int h) {
    return Attach(::win::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, w, h));
}

BOOL CBitmap::LoadBitmap(UINT id) {
    return Attach(::win::LoadBitmapA(GetModuleInstance(), MAKEINTRESOURCEA(static_cast<int>(id))));
}

int CBitmap::GetBitmap(BITMAP* out) {
    return out ? GetObjectA(m_hObject, sizeof(BITMAP), out) : 0;
}

BOOL CRgn::CreateRectRgn(int l, int t, int r, int b) {
    return Attach(::win::CreateRectRgn(l, t, r, b));
}
BOOL CRgn::CreateRectRgnIndirect(const RECT* rc) {
    return rc ? Attach(::win::CreateRectRgnIndirect(rc)) : FALSE;
}
BOOL CRgn::CreateEllipticRgn(int l, int t, int r, int b) {
    return Attach(::win::CreateEllipticRgn(l, t, r, b));
}
BOOL CRgn::CreateEllipticRgnIndirect(const RECT* rc) {
    return rc ? Attach(::win::CreateEllipticRgnIndirect(rc)) : FALSE;
}
BOOL CRgn::CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return Attach(::win::CreateRoundRectRgn(l, t, r, b, w, h));
}
BOOL CRgn::CreatePolygonRgn(const POINT* pts, int count, int mode) {
    return Attach(::win::CreatePolygonRgn(pts, count, mode));
}
// The result goes into this object's region, which must already exist, for example from
// CreateRectRgn; no new handle is attached. b may be null for RGN_COPY, which uses only a.
int CRgn::CombineRgn(CRgn* a, CRgn* b, int mode) {
    return ::win::CombineRgn(static_cast<HRGN>(m_hObject),
                             a ? static_cast<HRGN>(a->m_hObject) : nullptr,
                             b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
}

// ---- CDC ------------------------------------------------------------------------

CDC::~CDC() {
    // Only a DC made by CreateCompatibleDC is deleted here; attached ones are left to whoever
    // obtained them.
    if (m_owned && m_hDC) ::win::DeleteDC(m_hDC);
    m_hDC = m_hAttribDC = nullptr;
}

// Gives one shared, non-owning wrapper per handle. The pointer should not be kept, as a later Trim
// drops it once the DC is gone.
CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc) return nullptr;
    auto& t = Temporaries();
    t.Trim();
    auto it = t.dcs.find(hdc);
    if (it != t.dcs.end()) return it->second.get();
    auto dc = std::make_unique<CDC>();
    dc->Attach(hdc);
    CDC* raw = dc.get();
    t.dcs[hdc] = std::move(dc);
    return raw;
}

BOOL CDC::Attach(HDC hdc) {
    if (!hdc || m_hDC) return FALSE;
    m_hDC = m_hAttribDC = hdc;
    m_owned = false;
    return TRUE;
}

// Ownership leaves with the handle: after detaching a DC made by CreateCompatibleDC, the caller
// has to delete it.
HDC CDC::Detach() {
    HDC h = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    m_owned = false;
    return h;
}

// Fails rather than replace a DC already held. A null dc asks for a memory DC compatible with the
// screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
    if (m_hDC) return FALSE;
    HDC h = ::win::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!h) return FALSE;
    m_hDC = m_hAttribDC = h;
    m_owned = true;
    return TRUE;
}

// Unlike the destructor, this does not look at m_owned: whatever DC is held gets deleted.
BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    HDC h = Detach();
    return ::win::DeleteDC(h);
}

int CDC::SaveDC() {
    return ::win::SaveDC(m_hDC);
}
BOOL CDC::RestoreDC(int saved) {
    return ::win::RestoreDC(m_hDC, saved);
}

// Returns a temporary wrapper of the displaced pen, to be selected back later. It is a different
// object from the CPen the caller may have made for that handle, so compare handles, not pointers.
// The brush, font and bitmap overloads work the same way.
CPen* CDC::SelectObject(CPen* pen) {
    if (!pen) return nullptr;
    return TemporaryOf<CPen>(::win::SelectObject(m_hDC, pen->m_hObject));
}
CBrush* CDC::SelectObject(CBrush* brush) {
    if (!brush) return nullptr;
    return TemporaryOf<CBrush>(::win::SelectObject(m_hDC, brush->m_hObject));
}
CFont* CDC::SelectObject(CFont* font) {
    if (!font) return nullptr;
    return TemporaryOf<CFont>(::win::SelectObject(m_hDC, font->m_hObject));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    if (!bitmap) return nullptr;
    return TemporaryOf<CBitmap>(::win::SelectObject(m_hDC, bitmap->m_hObject));
}
HGDIOBJ CDC::SelectObject(HGDIOBJ h) {
    return ::win::SelectObject(m_hDC, h);
}
// A null rgn removes the clipping region.
int CDC::SelectClipRgn(CRgn* rgn) {
    return ::win::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(rgn->m_hObject) : nullptr);
}

COLORREF CDC::SetTextColor(COLORREF c) {
    return ::win::SetTextColor(m_hDC, c);
}
COLORREF CDC::SetBkColor(COLORREF c) {
    return ::win::SetBkColor(m_hDC, c);
}
COLORREF CDC::GetBkColor() const {
    return ::win::GetBkColor(m_hAttribDC);
}
int CDC::SetBkMode(int mode) {
    return ::win::SetBkMode(m_hDC, mode);
}
UINT CDC::SetTextAlign(UINT align) {
    return ::win::SetTextAlign(m_hDC, align);
}
int CDC::SetMapMode(int mode) {
    return ::win::SetMapMode(m_hDC, mode);
}
int CDC::GetMapMode() const {
    return ::win::GetMapMode(m_hAttribDC);
}
CSize CDC::GetWindowExt() const {
    SIZE s{0, 0};
    GetWindowExtEx(m_hAttribDC, &s);
    return CSize(s);
}
CSize CDC::GetViewportExt() const {
    SIZE s{0, 0};
    GetViewportExtEx(m_hAttribDC, &s);
    return CSize(s);
}
// Returns the previous extent, which the GDI call writes to s; if the call fails without writing,
// the result is 0, 0. The other extent and origin setters follow the same pattern.
CSize CDC::SetWindowExt(int cx, int cy) {
    SIZE s{0, 0};
    SetWindowExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
}
CSize CDC::SetViewportExt(int cx, int cy) {
    SIZE s{0, 0};
    SetViewportExtEx(m_hDC, cx, cy, &s);
    return CSize(s);
}
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT p{0, 0};
    SetWindowOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT p{0, 0};
    SetViewportOrgEx(m_hDC, x, y, &p);
    return CPoint(p);
}
int CDC::GetClipBox(LPRECT rc) const {
    return ::win::GetClipBox(m_hDC, rc);
}
void CDC::LPtoDP(LPPOINT pts, int count) const {
    ::win::LPtoDP(m_hAttribDC, pts, count);
}
// A RECT is four integers laid out like two POINTs, left/top then right/bottom, so both corners
// are converted as an array of 2.
void CDC::LPtoDP(LPRECT rc) const {
    ::win::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(rc), 2);
}
void CDC::DPtoLP(LPPOINT pts, int count) const {
    ::win::DPtoLP(m_hAttribDC, pts, count);
}
void CDC::DPtoLP(LPRECT rc) const {
    ::win::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(rc), 2);
}
int CDC::GetDeviceCaps(int index) const {
    return ::win::GetDeviceCaps(m_hAttribDC, index);
}

// As the class library does it: the background colour is set and stays set.
void CDC::FillSolidRect(const RECT* rc, COLORREF c) {
    if (!rc) return;
    ::win::SetBkColor(m_hDC, c);
    // With ETO_OPAQUE and no text, only the rectangle is painted, in the background colour just
    // set, so no brush has to be created.
    ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, rc, nullptr, 0, nullptr);
}
void CDC::FillSolidRect(int x, int y, int w, int h, COLORREF c) {
    // Right and bottom are exclusive: x = 10 and w = 5 give right = 15 and fill columns 10 to 14
    // in device units.
    RECT rc{x, y, x + w, y + h};
    FillSolidRect(&rc, c);
}
BOOL CDC::BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
    // src may be null for raster operations that read no source, such as PATCOPY.
    return ::win::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
}
BOOL CDC::StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh,
                     DWORD rop) {
    return ::win::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
}
// Returns the position before the move, so the caller can go back to it.
CPoint CDC::MoveTo(int x, int y) {
    POINT p{0, 0};
    MoveToEx(m_hDC, x, y, &p);
    return CPoint(p);
}
BOOL CDC::LineTo(int x, int y) {
    return ::win::LineTo(m_hDC, x, y);
}
BOOL CDC::Rectangle(int l, int t, int r, int b) {
    return ::win::Rectangle(m_hDC, l, t, r, b);
}
BOOL CDC::Ellipse(int l, int t, int r, int b) {
    return ::win::Ellipse(m_hDC, l, t, r, b);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF c) {
    return ::win::SetPixel(m_hDC, x, y, c);
}
COLORREF CDC::GetPixel(int x, int y) const {
    return ::win::GetPixel(m_hDC, x, y);
}
BOOL CDC::TextOut(int x, int y, LPCSTR text, int count) {
    return ::win::TextOutA(m_hDC, x, y, text, count);
}
BOOL CDC::TextOut(int x, int y, const std::string& text) {
    // The length is passed explicitly, so an embedded null character does not end the text.
    return ::win::TextOutA(m_hDC, x, y, text.c_str(), static_cast<int>(text.size()));
}
int CDC::DrawText(LPCSTR text, int count, LPRECT rc, UINT format) {
    return ::win::DrawTextA(m_hDC, text, count, rc, format);
}
CSize CDC::GetTextExtent(LPCSTR text, int count) const {
    SIZE s{0, 0};
    GetTextExtentPoint32A(m_hAttribDC, text, count, &s);
    return CSize(s);
}
BOOL CDC::GetTextMetrics(TEXTMETRICA* out) const {
    return ::win::GetTextMetricsA(m_hAttribDC, out);
}

// ---- DCs of windows ----------------------------------------------------------------

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    // m_ps is filled here and must stay unchanged until the destructor gives it to EndPaint. A
    // null or windowless wnd leaves the DC empty.
    if (m_hWnd) Attach(BeginPaint(m_hWnd, &m_ps));
}
CPaintDC::~CPaintDC() {
    // Pairs with BeginPaint by testing the window, not the DC.
    if (m_hWnd) EndPaint(m_hWnd, &m_ps);
    Detach();
}

// The window handle is copied, so the release uses the same window even if the CWnd has since let
// go of it.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (m_hWnd) Attach(::win::GetDC(m_hWnd));
}
CClientDC::~CClientDC() {
    // Tests the DC, so nothing is released when GetDC failed or the DC was detached earlier.
    if (m_hDC) ::win::ReleaseDC(m_hWnd, m_hDC);
    Detach();
}

// The origin is the top left of the whole window, frame included, not of the client area as in
// CClientDC.
CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    if (m_hWnd) Attach(::win::GetWindowDC(m_hWnd));
}
CWindowDC::~CWindowDC() {
    if (m_hDC) ::win::ReleaseDC(m_hWnd, m_hDC);
    Detach();
}

}  // namespace win
