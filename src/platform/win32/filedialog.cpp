// CFileDialog on Win32: the system's common file dialog (comdlg32). The
// class library's filter form "Name|*.ext|...||" becomes the system's list
// of NUL-separated pairs.
//
// commdlg.h defines the OFN_ flags as macros; the four the class library
// declares as constants are taken out again before its header is read.
#include "platform/gdi/wintypes.h"

#include <commdlg.h>
#undef OFN_READONLY
#undef OFN_OVERWRITEPROMPT
#undef OFN_HIDEREADONLY
#undef OFN_FILEMUSTEXIST

#include <string>
#include <vector>

#include "platform/user/afx.h"
#include "platform/user/filedialog.h"

namespace win {

namespace {

// "Name|pattern|...||" to "Name\0pattern\0...\0\0", pairs up to the first
// empty field, as on Linux.
std::string SystemFilter(const std::string& filter) {
    std::string out;
    for (const FileDialogFilter& f : ParseFileDialogFilter(filter)) {
        out += f.name;
        out += '\0';
        out += f.pattern;
        out += '\0';
    }
    out += '\0';
    return out;
}

}  // namespace

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExt, LPCSTR fileName, DWORD flags,
                         LPCSTR filter, CWnd* parent)
    : m_open(openFileDialog),
      m_defaultExt(defaultExt ? defaultExt : ""),
      m_fileName(fileName ? fileName : ""),
      m_flags(flags),
      m_filter(filter ? filter : ""),
      m_parent(parent) {}

INT_PTR CFileDialog::DoModal() {
    m_path.clear();
    std::vector<char> path(kMaxFileDialogPath + 1, '\0');
    m_fileName.copy(path.data(), kMaxFileDialogPath);
    const std::string filter = SystemFilter(m_filter);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_parent ? m_parent->m_hWnd : nullptr;
    ofn.lpstrFilter = filter.size() > 1 ? filter.c_str() : nullptr;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = path.data();
    ofn.nMaxFile = static_cast<DWORD>(path.size());
    ofn.lpstrDefExt = m_defaultExt.empty() ? nullptr : m_defaultExt.c_str();
    // The explorer look, and the process's working folder left as it was:
    // relative picture paths of a panel go on meaning what they meant.
    ofn.Flags = m_flags | OFN_EXPLORER | OFN_NOCHANGEDIR;
    const BOOL chosen = m_open ? ::GetOpenFileNameA(&ofn) : ::GetSaveFileNameA(&ofn);
    if (!chosen || path[0] == '\0') return IDCANCEL;
    m_path = path.data();
    return IDOK;
}

}  // namespace win
