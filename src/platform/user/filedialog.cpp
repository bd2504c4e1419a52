// The common file-open dialog.
#include "platform/user/filedialog.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/user/dialog.h"
#include "platform/user/edit.h"
#include "platform/user/modal.h"

namespace win {
namespace {

constexpr WORD kSelectionChanged = 1;  // LBN_SELCHANGE
constexpr int kListRowPad = 2;
constexpr int kListRowsDlu = 10;
constexpr int kListEdgeDlu = 3;  // room for the client edge

// ---- The filter list ------------------------------------------------------------

struct ListState {
    std::vector<FileDialogFilter> filters;
    int selection = 0;
    HFONT font = nullptr;
    bool focused = false;
};

std::unordered_map<HWND, ListState>& Lists() {
    static auto* lists = new std::unordered_map<HWND, ListState>();
    return *lists;
}

int RowHeight(const ListState& s) {
    HDC dc = CreateCompatibleDC(nullptr);
    int h = 13;
    if (dc) {
        HGDIOBJ old =
            SelectObject(dc, s.font ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
        TEXTMETRICA tm{};
        if (GetTextMetricsA(dc, &tm)) h = tm.tmHeight;
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    return h + kListRowPad;
}

void Select(HWND hwnd, ListState& s, int index) {
    if (s.filters.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(s.filters.size()) - 1);
    if (index == s.selection) return;
    s.selection = index;
    InvalidateRect(hwnd, nullptr, FALSE);
    if (HWND parent = GetParent(hwnd)) {
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), kSelectionChanged),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

void PaintList(HWND hwnd, ListState& s) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT rc{};
    GetClientRect(hwnd, &rc);
    FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ old =
        SelectObject(dc, s.font ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    int h = RowHeight(s);
    for (std::size_t i = 0; i < s.filters.size(); ++i) {
        RECT row{rc.left, rc.top + static_cast<int>(i) * h, rc.right,
                 rc.top + static_cast<int>(i + 1) * h};
        if (row.top >= rc.bottom) break;
        bool selected = static_cast<int>(i) == s.selection;
        if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = row;
        text.left += 2;
        const std::string& name = s.filters[i].name;
        DrawTextA(dc, name.c_str(), static_cast<int>(name.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT FilterListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        Lists().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ListState& s = Lists()[hwnd];
    switch (msg) {
        case kFilterListSetFilters: {
            auto* filters = reinterpret_cast<const std::vector<FileDialogFilter>*>(lParam);
            s.filters = filters ? *filters : std::vector<FileDialogFilter>();
            s.selection = 0;
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case kFilterListGetSelection:
            return s.filters.empty() ? -1 : s.selection;
        case kFilterListSetSelection:
            Select(hwnd, s, static_cast<int>(wParam));
            return 0;
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s.font);
        case WM_LBUTTONDOWN: {
            SetFocus(hwnd);
            auto it = Lists().find(hwnd);
            if (it == Lists().end()) return 0;
            Select(hwnd, it->second, GET_Y_LPARAM(lParam) / RowHeight(it->second));
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_UP) Select(hwnd, s, s.selection - 1);
            if (wParam == VK_DOWN) Select(hwnd, s, s.selection + 1);
            if (wParam == VK_HOME) Select(hwnd, s, 0);
            if (wParam == VK_END) Select(hwnd, s, static_cast<int>(s.filters.size()) - 1);
            if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB) {
                DialogHandleKey(hwnd, static_cast<UINT>(wParam));
            }
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintList(hwnd, s);
            return 0;
        default:
            return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

void RegisterFilterList() {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, kFilterListClass, &existing)) return;
    WNDCLASSA wc{};
    wc.lpfnWndProc = FilterListProc;
    wc.lpszClassName = kFilterListClass;
    RegisterClassA(&wc);
}

// ---- The dialog -------------------------------------------------------------------

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HasExtension(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

DialogTemplate MakeTemplate(bool open, std::size_t filterCount) {
    int rows = static_cast<int>(std::clamp<std::size_t>(filterCount, 1, 6));
    int listHeight = rows * kListRowsDlu + kListEdgeDlu;
    DialogTemplate t;
    t.cx = 260;
    t.cy = std::max(46, 25 + listHeight + 7);
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = open ? "Open" : "Save As";
    t.pointSize = kDefaultDialogPointSize;
    t.face = kDefaultDialogFace;
    t.items = {
        {DialogItemTemplate::kText, -1, "File &name:", 7, 9, 48, 8, SS_LEFT},
        {DialogItemTemplate::kText, -1, "Files of &type:", 7, 27, 48, 8, SS_LEFT},
        {DialogItemTemplate::kPushButton, IDOK, open ? "&Open" : "&Save", 203, 6, 50, 14,
         BS_DEFPUSHBUTTON | WS_TABSTOP},
        {DialogItemTemplate::kPushButton, IDCANCEL, "Cancel", 203, 24, 50, 14,
         BS_PUSHBUTTON | WS_TABSTOP},
    };
    return t;
}

class FileOpenDialog : public CDialog {
  public:
    FileOpenDialog(CWnd* parent, std::vector<FileDialogFilter> filters, std::string initial,
                   std::string defaultExt, DWORD flags)
        : CDialog(kFileDialogTemplateId, parent),
          m_filters(std::move(filters)),
          m_initial(std::move(initial)),
          m_defaultExt(std::move(defaultExt)),
          m_flags(flags) {}

    std::string m_chosen;

    BOOL OnInitDialog() override {
        RegisterFilterList();
        HFONT font = reinterpret_cast<HFONT>(::win::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
        int rows = static_cast<int>(std::clamp<std::size_t>(m_filters.size(), 1, 6));
        RECT editRc{58, 7, 58 + 138, 7 + 12};
        RECT listRc{58, 25, 58 + 138, 25 + rows * kListRowsDlu + kListEdgeDlu};
        MapDialogRect(m_hWnd, &editRc);
        MapDialogRect(m_hWnd, &listRc);
        HWND edit =
            CreateWindowExA(WS_EX_CLIENTEDGE, kEditClass, m_initial.c_str(),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, editRc.left,
                            editRc.top, editRc.right - editRc.left, editRc.bottom - editRc.top,
                            m_hWnd, reinterpret_cast<HMENU>(kFileNameEditId), nullptr, nullptr);
        HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, kFilterListClass, nullptr,
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP, listRc.left, listRc.top,
                                    listRc.right - listRc.left, listRc.bottom - listRc.top, m_hWnd,
                                    reinterpret_cast<HMENU>(kFilterListId), nullptr, nullptr);
        if (edit) {
            ::win::SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            ::win::SendMessageA(edit, EM_LIMITTEXT, kMaxFileDialogPath, 0);
        }
        if (list) {
            ::win::SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
            ::win::SendMessageA(list, kFilterListSetFilters, 0,
                                reinterpret_cast<LPARAM>(&m_filters));
        }
        if (edit) {
            ::win::SetFocus(edit);
            ::win::SendMessageA(edit, EM_SETSEL, 0, -1);
        }
        return FALSE;  // the focus is set
    }

    void OnOK() override {
        HWND edit = ::win::GetDlgItem(m_hWnd, kFileNameEditId);
        std::string path(kMaxFileDialogPath + 1, '\0');
        int n = edit ? ::win::GetWindowTextA(edit, path.data(), static_cast<int>(path.size())) : 0;
        path.resize(static_cast<std::size_t>(std::max(0, n)));
        // An empty name, or one that must exist and does not, keeps the dialog up.
        if (path.empty()) return;
        if (!HasExtension(path) && !m_defaultExt.empty()) path += "." + m_defaultExt;
        if ((m_flags & OFN_FILEMUSTEXIST) && !FileExists(path)) {
            if (edit) {
                ::win::SetFocus(edit);
                ::win::SendMessageA(edit, EM_SETSEL, 0, -1);
            }
            return;
        }
        m_chosen = path;
        EndDialog(IDOK);
    }

  private:
    std::vector<FileDialogFilter> m_filters;
    std::string m_initial;
    std::string m_defaultExt;
    DWORD m_flags;
};

}  // namespace

std::vector<FileDialogFilter> ParseFileDialogFilter(const std::string& filter) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= filter.size()) {
        std::size_t bar = filter.find('|', start);
        if (bar == std::string::npos) bar = filter.size();
        fields.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    std::vector<FileDialogFilter> out;
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        // An empty field ends the list, as the double NUL of the system's form does.
        if (fields[i].empty() || fields[i + 1].empty() || out.size() >= kMaxFileDialogFilters) {
            break;
        }
        out.push_back(FileDialogFilter{fields[i], fields[i + 1]});
    }
    return out;
}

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
    if (std::optional<ModalAnswer> answer = TakeModalAnswer(ModalKind::kFile)) {
        if (answer->result != IDOK || answer->path.empty() ||
            answer->path.size() > kMaxFileDialogPath) {
            return IDCANCEL;
        }
        m_path = answer->path;
        return IDOK;
    }
    std::vector<FileDialogFilter> filters = ParseFileDialogFilter(m_filter);
    RegisterDialogTemplate(kFileDialogTemplateId, MakeTemplate(m_open != 0, filters.size()));
    FileOpenDialog dialog(m_parent, std::move(filters), m_fileName.substr(0, kMaxFileDialogPath),
                          m_defaultExt, m_flags);
    INT_PTR result = dialog.DoModal();
    if (result != IDOK || dialog.m_chosen.empty()) return IDCANCEL;
    m_path = dialog.m_chosen;
    return IDOK;
}

bool ShowFileOpenDialog(HWND owner, const char* filter, const char* initialName, DWORD flags,
                        std::string* path) {
    CWnd* parent = owner && IsWindow(owner) ? CWnd::FromHandle(owner) : nullptr;
    CFileDialog dialog(TRUE, nullptr, initialName, flags, filter, parent);
    if (dialog.DoModal() != IDOK) return false;
    if (path) *path = dialog.GetPathName();
    return true;
}

}  // namespace win
