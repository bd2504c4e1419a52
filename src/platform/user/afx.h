// The class-library side of the window layer: CWnd with virtual message
// handlers (a handler a class does not override does the default processing
// of the message), CStatic, CEdit, CDialog, CFileDialog, and the thin
// GDI wrappers CDC, CPaintDC, CClientDC, CWindowDC, CGdiObject, CPen, CBrush,
// CFont, CBitmap, CRgn, plus CPoint, CSize and CRect.
//
// A CWnd object is bound to its window from creation to WM_NCDESTROY; after
// that its PostNcDestroy runs (the place where objects that belong to their
// window delete themselves).
#pragma once

#include <string>
#include <vector>

#include "platform/user/user.h"

namespace win {

// ---- Value types ------------------------------------------------------------

struct CPoint : POINT {
    CPoint() : POINT{0, 0} {}
    CPoint(int x_, int y_) : POINT{x_, y_} {}
    explicit CPoint(LPARAM lp) : POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)} {}
    CPoint(POINT p) : POINT(p) {}
};

struct CSize : SIZE {
    CSize() : SIZE{0, 0} {}
    CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    CSize(SIZE s) : SIZE(s) {}
};

struct CRect : RECT {
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& rc) : RECT(rc) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

// ---- GDI wrappers -------------------------------------------------------------

class CGdiObject {
  public:
    CGdiObject() = default;
    virtual ~CGdiObject();  // deletes the object it holds
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();
};

class CPen : public CGdiObject {
  public:
    CPen() = default;
    CPen(int style, int width, COLORREF c) { CreatePen(style, width, c); }
    BOOL CreatePen(int style, int width, COLORREF c);
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBrush : public CGdiObject {
  public:
    CBrush() = default;
    explicit CBrush(COLORREF c) { CreateSolidBrush(c); }
    BOOL CreateSolidBrush(COLORREF c);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CFont : public CGdiObject {
  public:
    BOOL CreateFontIndirect(const LOGFONTA* lf);
    BOOL CreatePointFont(int tenthsOfPoints, LPCSTR face, class CDC* dc = nullptr);
    int GetLogFont(LOGFONTA* out);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBitmap : public CGdiObject {
  public:
    BOOL CreateCompatibleBitmap(class CDC* dc, int w, int h);
    BOOL LoadBitmap(UINT id);
    int GetBitmap(BITMAP* out);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CRgn : public CGdiObject {
  public:
    BOOL CreateRectRgn(int l, int t, int r, int b);
    BOOL CreateRectRgnIndirect(const RECT* rc);
    BOOL CreateEllipticRgn(int l, int t, int r, int b);
    BOOL CreateEllipticRgnIndirect(const RECT* rc);
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h);
    BOOL CreatePolygonRgn(const POINT* pts, int count, int mode);
    int CombineRgn(CRgn* a, CRgn* b, int mode);
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
};

// A device context. m_hDC is the output DC, m_hAttribDC the one queried for
// attributes (the same handle here).
class CDC {
  public:
    CDC() = default;
    virtual ~CDC();  // deletes a DC it created (CreateCompatibleDC), detaches others
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC hdc);  // a temporary wrapper, valid for the current message

    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    int SaveDC();
    BOOL RestoreDC(int saved);

    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    HGDIOBJ SelectObject(HGDIOBJ h);
    int SelectClipRgn(CRgn* rgn);

    COLORREF SetTextColor(COLORREF c);
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    UINT SetTextAlign(UINT align);
    int SetMapMode(int mode);
    int GetMapMode() const;
    CSize GetWindowExt() const;
    CSize GetViewportExt() const;
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE s) { return SetWindowExt(s.cx, s.cy); }
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE s) { return SetViewportExt(s.cx, s.cy); }
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT p) { return SetWindowOrg(p.x, p.y); }
    CPoint SetViewportOrg(int x, int y);
    int GetClipBox(LPRECT rc) const;
    void LPtoDP(LPPOINT pts, int count = 1) const;
    void LPtoDP(LPRECT rc) const;
    void DPtoLP(LPPOINT pts, int count = 1) const;
    void DPtoLP(LPRECT rc) const;
    int GetDeviceCaps(int index) const;

    void FillSolidRect(const RECT* rc, COLORREF c);
    void FillSolidRect(int x, int y, int w, int h, COLORREF c);
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh,
                    DWORD rop);
    CPoint MoveTo(int x, int y);
    BOOL LineTo(int x, int y);
    BOOL Rectangle(int l, int t, int r, int b);
    BOOL Ellipse(int l, int t, int r, int b);
    COLORREF SetPixel(int x, int y, COLORREF c);
    COLORREF GetPixel(int x, int y) const;
    BOOL TextOut(int x, int y, LPCSTR text, int count);
    BOOL TextOut(int x, int y, const std::string& text);
    int DrawText(LPCSTR text, int count, LPRECT rc, UINT format);
    CSize GetTextExtent(LPCSTR text, int count) const;
    BOOL GetTextMetrics(TEXTMETRICA* out) const;

  protected:
    bool m_owned = false;  // created here (CreateCompatibleDC): deleted by the destructor
};

// BeginPaint in the constructor, EndPaint in the destructor.
class CPaintDC : public CDC {
  public:
    explicit CPaintDC(class CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

  protected:
    HWND m_hWnd = nullptr;
};

// GetDC / ReleaseDC of a window's client area.
class CClientDC : public CDC {
  public:
    explicit CClientDC(class CWnd* wnd);
    ~CClientDC() override;

  protected:
    HWND m_hWnd = nullptr;
};

// GetWindowDC / ReleaseDC of a whole window.
class CWindowDC : public CDC {
  public:
    explicit CWindowDC(class CWnd* wnd);
    ~CWindowDC() override;

  protected:
    HWND m_hWnd = nullptr;
};

// ---- Windows ----------------------------------------------------------------

class CWnd {
  public:
    CWnd() = default;
    virtual ~CWnd();  // destroys a window still bound to the object
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }
    // The object bound to a window, or a temporary wrapper for a window that
    // has none (valid for the current message).
    static CWnd* FromHandle(HWND hwnd);
    static CWnd* FromHandlePermanent(HWND hwnd);  // null when no object is bound

    // Creation. A null class name means the class library's default window
    // class (kDefaultWindowClass: CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW).
    virtual BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* context = nullptr);
    BOOL Create(LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect, HWND parent,
                UINT id);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                  int w, int h, HWND parent, HMENU idOrMenu, LPVOID param = nullptr);
    BOOL CreateEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id, LPVOID param = nullptr);
    virtual BOOL DestroyWindow();
    BOOL Attach(HWND hwnd);
    HWND Detach();

    // Message processing. WindowProc dispatches to the handlers below; a
    // handler that is not overridden calls Default(), the default processing
    // of the message being handled.
    virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Default();
    virtual void PostNcDestroy() {}

    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);  // default command handling: FALSE
    virtual void OnPaint();
    virtual BOOL OnEraseBkgnd(CDC* dc);
    // WM_PRINTCLIENT: paint the client area into dc, as a paint would show
    // it; the default processing by default.
    virtual void OnPrintClient(CDC* dc, UINT flags);
    virtual void OnSize(UINT type, int cx, int cy);
    virtual void OnLButtonDown(UINT flags, CPoint pt);
    virtual void OnLButtonUp(UINT flags, CPoint pt);
    virtual void OnLButtonDblClk(UINT flags, CPoint pt);
    virtual void OnRButtonDown(UINT flags, CPoint pt);
    virtual void OnRButtonUp(UINT flags, CPoint pt);
    virtual void OnMouseMove(UINT flags, CPoint pt);
    virtual void OnChar(UINT ch, UINT repeat, UINT flags);
    virtual void OnKeyDown(UINT vk, UINT repeat, UINT flags);
    virtual void OnKeyUp(UINT vk, UINT repeat, UINT flags);
    virtual void OnSetFocus(CWnd* oldWnd);
    virtual void OnKillFocus(CWnd* newWnd);
    virtual void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
    virtual void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);
    virtual void OnTimer(UINT_PTR id);
    virtual int OnCreate(CREATESTRUCTA* cs);
    virtual void OnDestroy();
    virtual void OnNcDestroy();

    // Wrappers of the USER calls on this window.
    LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int id, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    CWnd* GetDlgItem(int id) const;
    int GetDlgCtrlID() const;
    CWnd* GetParent() const;
    BOOL ShowWindow(int cmd);
    BOOL MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE);
    BOOL MoveWindow(const RECT* rc, BOOL repaint = TRUE);
    BOOL SetWindowPos(const CWnd* after, int x, int y, int w, int h, UINT flags);
    void GetWindowRect(LPRECT rc) const;
    void GetClientRect(LPRECT rc) const;
    void ClientToScreen(LPPOINT pt) const;
    void ClientToScreen(LPRECT rc) const;
    void ScreenToClient(LPPOINT pt) const;
    void ScreenToClient(LPRECT rc) const;
    BOOL RedrawWindow(const RECT* rc = nullptr, CRgn* rgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rc, BOOL erase = TRUE);
    void UpdateWindow();
    int SetWindowRgn(HRGN rgn, BOOL redraw);
    void SetWindowText(LPCSTR text);
    int GetWindowText(LPSTR out, int max) const;
    std::string GetWindowText() const;
    int GetWindowTextLength() const;
    void SetFont(CFont* font, BOOL redraw = TRUE);
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* SetCapture();
    static CWnd* GetCapture();
    CDC* GetDC();
    CDC* GetWindowDC();
    int ReleaseDC(CDC* dc);
    BOOL ShowScrollBar(UINT bar, BOOL show = TRUE);
    void SetScrollRange(int bar, int min, int max, BOOL redraw = TRUE);
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE);
    int GetScrollPos(int bar) const;
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    BOOL IsWindowVisible() const;
    UINT_PTR SetTimer(UINT_PTR id, UINT ms, void* proc = nullptr);
    BOOL KillTimer(UINT_PTR id);

  protected:
    // The message being handled (for Default()).
    UINT m_currentMsg = 0;
    WPARAM m_currentWParam = 0;
    LPARAM m_currentLParam = 0;
    WNDPROC m_superProc = nullptr;  // the class's own procedure, for subclassed standard controls
    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct CWndAccess;  // the window layer's binding of objects to windows
};

// The window procedure of class-library windows: routes to the bound CWnd.
LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class CStatic : public CWnd {
  public:
    // A child window of the default class (or "STATIC" with SS_ styles is not
    // needed by the system: CStatic objects here use the default class).
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, HWND parent, UINT id = 0xFFFF);
    using CWnd::Create;
};

// The standard single-line "EDIT" control.
class CEdit : public CWnd {
  public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::Create;
    BOOL CreateEx(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    using CWnd::CreateEx;
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    DWORD GetSel() const;
    void ReplaceSel(LPCSTR text);
    void LimitText(int max);
};

// Dialog templates in dialog units, registered by id (the module's dialog
// resources). Controls are static texts, icons and push buttons.
struct DialogItemTemplate {
    enum Kind { kText, kIcon, kPushButton } kind;
    int id;
    std::string text;  // for kIcon: the icon resource id as decimal text
    int x, y, cx, cy;
    DWORD style;
};
struct DialogTemplate {
    int cx, cy;
    DWORD style;
    std::string caption;
    int pointSize;
    std::string face;
    std::vector<DialogItemTemplate> items;
};
void RegisterDialogTemplate(UINT id, DialogTemplate tmpl);
const DialogTemplate* FindDialogTemplate(UINT id);

class CDialog : public CWnd {
  public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;
    // Runs the dialog modally; returns IDOK, IDCANCEL or the EndDialog code;
    // -1 when the template is missing.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless as a child of parent (property pages).
    BOOL CreateIndirectChild(CWnd* parent);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    UINT GetTemplateId() const { return m_templateId; }

  protected:
    UINT m_templateId;
    CWnd* m_parentWnd;
    int m_result = 0;
    bool m_ended = false;
};

// The common file-open dialog. Filter in the class library's form
// "Name (*.ext)|*.ext|...||".
class CFileDialog {
  public:
    CFileDialog(BOOL openFileDialog, LPCSTR defaultExt = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = 0, LPCSTR filter = nullptr, CWnd* parent = nullptr);
    virtual ~CFileDialog() = default;
    virtual INT_PTR DoModal();  // IDOK when a path was chosen, IDCANCEL otherwise
    std::string GetPathName() const { return m_path; }
    std::string GetFilter() const { return m_filter; }
    DWORD GetFlags() const { return m_flags; }

  protected:
    BOOL m_open;
    std::string m_defaultExt;
    std::string m_fileName;
    DWORD m_flags;
    std::string m_filter;
    CWnd* m_parent;
    std::string m_path;
};
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

}  // namespace win
