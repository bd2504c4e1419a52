// CDialog on Win32: the dialog comes from the module's dialog resource and
// the system runs it (DialogBoxParam for a modal one, CreateDialogParam for a
// child page); the object is bound to the dialog window from WM_INITDIALOG
// and hears its OK and Cancel.
#include "platform/user/afx.h"

namespace win {

namespace {

// The dialog procedure of every CDialog: the object comes with
// WM_INITDIALOG and lets go at WM_NCDESTROY.
INT_PTR CALLBACK CDialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CDialog*>(lParam);
        ::SetWindowLongPtrA(hwnd, DWLP_USER, lParam);
        dialog->Attach(hwnd);
        return dialog->OnInitDialog();
    }
    auto* dialog = reinterpret_cast<CDialog*>(::GetWindowLongPtrA(hwnd, DWLP_USER));
    if (!dialog) return FALSE;
    switch (msg) {
        case WM_COMMAND:
            if (dialog->OnCommand(wParam, lParam)) return TRUE;
            if (LOWORD(wParam) == IDOK) {
                dialog->OnOK();
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                dialog->OnCancel();
                return TRUE;
            }
            return FALSE;
        case WM_NCDESTROY:
            ::SetWindowLongPtrA(hwnd, DWLP_USER, 0);
            dialog->Detach();
            return FALSE;
        default:
            return FALSE;
    }
}

}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parentWnd(parent) {}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal() {
    if (m_hWnd) return -1;
    HWND owner = m_parentWnd ? m_parentWnd->m_hWnd : ::GetActiveWindow();
    if (owner && ::IsWindow(owner)) {
        if (HWND root = ::GetAncestor(owner, GA_ROOT)) owner = root;
    } else {
        owner = nullptr;
    }
    m_ended = false;
    m_result = IDCANCEL;
    INT_PTR result = ::DialogBoxParamA(GetModuleInstance(), MAKEINTRESOURCEA(m_templateId), owner,
                                       CDialogProc, reinterpret_cast<LPARAM>(this));
    m_hWnd = nullptr;
    return result;
}

BOOL CDialog::CreateIndirectChild(CWnd* parent) {
    if (!parent || !::IsWindow(parent->m_hWnd) || m_hWnd) return FALSE;
    m_ended = false;
    HWND hwnd = ::CreateDialogParamA(GetModuleInstance(), MAKEINTRESOURCEA(m_templateId),
                                     parent->m_hWnd, CDialogProc, reinterpret_cast<LPARAM>(this));
    if (!hwnd) return FALSE;
    ::ShowWindow(hwnd, SW_SHOW);
    return TRUE;
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    if (!m_hWnd) return;
    if (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD)
        ::ShowWindow(m_hWnd, SW_HIDE);  // a page: the frame destroys it
    else
        ::EndDialog(m_hWnd, result);
}

}  // namespace win
