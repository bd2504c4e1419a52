// The common file-open dialog.
#include "platform/user/filedialog.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/user/dialog.h"
#include "platform/user/edit.h"
#include "platform/user/modal.h"

namespace win {
namespace {

constexpr WORD kSelectionChanged = 1;  // LBN_SELCHANGE
constexpr WORD kDoubleClicked = 2;     // LBN_DBLCLK
constexpr int kListRowPad = 2;
constexpr int kListRowsDlu = 10;
constexpr int kListEdgeDlu = 3;  // room for the client edge
constexpr int kFileListRows = 8;
constexpr int kWheelRows = 3;
constexpr int kWheelDelta = 120;

// ---- The row lists (filters and files) --------------------------------------------

struct ListState {
    std::vector<std::string> rows;
    int selection = -1;
    int top = 0;  // first row shown
    HFONT font = nullptr;
};

std::unordered_map<HWND, ListState>& Lists() {
    static auto* lists = new std::unordered_map<HWND, ListState>();
    return *lists;
}

ListState* FindList(HWND hwnd) {
    auto it = Lists().find(hwnd);
    return it == Lists().end() ? nullptr : &it->second;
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

int VisibleRows(HWND hwnd, const ListState& s) {
    RECT rc{};
    GetClientRect(hwnd, &rc);
    return std::max(1, static_cast<int>(rc.bottom) / RowHeight(s));
}

// The bar's range follows the rows; a list that fits shows no bar.
void UpdateScrollBar(HWND hwnd, ListState& s) {
    int n = static_cast<int>(s.rows.size());
    int maxTop = std::max(0, n - VisibleRows(hwnd, s));
    s.top = std::clamp(s.top, 0, maxTop);
    SetScrollRange(hwnd, SB_VERT, 0, maxTop, TRUE);
    if (!FindList(hwnd)) return;
    SetScrollPos(hwnd, SB_VERT, s.top, TRUE);
}

void ScrollTo(HWND hwnd, ListState& s, int top) {
    int before = s.top;
    s.top = top;
    UpdateScrollBar(hwnd, s);
    if (s.top != before) InvalidateRect(hwnd, nullptr, FALSE);
}

void Notify(HWND hwnd, WORD code) {
    if (HWND parent = GetParent(hwnd)) {
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

void Select(HWND hwnd, ListState& s, int index) {
    if (s.rows.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(s.rows.size()) - 1);
    if (index == s.selection) return;
    s.selection = index;
    // Keep the selected row in view.
    int visible = VisibleRows(hwnd, s);
    if (index < s.top) ScrollTo(hwnd, s, index);
    if (index >= s.top + visible) ScrollTo(hwnd, s, index - visible + 1);
    InvalidateRect(hwnd, nullptr, FALSE);
    Notify(hwnd, kSelectionChanged);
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
    for (int i = s.top; i < static_cast<int>(s.rows.size()); ++i) {
        RECT row{rc.left, rc.top + (i - s.top) * h, rc.right, rc.top + (i - s.top + 1) * h};
        if (row.top >= rc.bottom) break;
        bool selected = i == s.selection;
        if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = row;
        text.left += 2;
        const std::string& name = s.rows[static_cast<std::size_t>(i)];
        DrawTextA(dc, name.c_str(), static_cast<int>(name.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT RowListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCDESTROY) {
        Lists().erase(hwnd);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ListState& s = Lists()[hwnd];
    switch (msg) {
        case kFilterListSetFilters: {
            auto* filters = reinterpret_cast<const std::vector<FileDialogFilter>*>(lParam);
            s.rows.clear();
            if (filters) {
                for (const FileDialogFilter& f : *filters) s.rows.push_back(f.name);
            }
            s.selection = s.rows.empty() ? -1 : 0;
            s.top = 0;
            UpdateScrollBar(hwnd, s);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case kRowListSetRows: {
            auto* rows = reinterpret_cast<const std::vector<std::string>*>(lParam);
            s.rows = rows ? *rows : std::vector<std::string>();
            s.selection = -1;
            s.top = 0;
            UpdateScrollBar(hwnd, s);
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        }
        case kRowListGetRow: {
            auto* out = reinterpret_cast<std::string*>(lParam);
            auto i = static_cast<std::size_t>(wParam);
            if (!out || i >= s.rows.size()) return FALSE;
            *out = s.rows[i];
            return TRUE;
        }
        case kRowListGetCount:
            return static_cast<LRESULT>(s.rows.size());
        case kFilterListGetSelection:
            return s.selection;
        case kFilterListSetSelection:
            Select(hwnd, s, static_cast<int>(wParam));
            return 0;
        case WM_SETFONT:
            s.font = reinterpret_cast<HFONT>(wParam);
            UpdateScrollBar(hwnd, s);
            return 0;
        case WM_GETFONT:
            return reinterpret_cast<LRESULT>(s.font);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            SetFocus(hwnd);
            ListState* again = FindList(hwnd);
            if (!again) return 0;
            int row = again->top + GET_Y_LPARAM(lParam) / RowHeight(*again);
            if (row >= static_cast<int>(again->rows.size())) return 0;
            Select(hwnd, *again, row);
            if (msg == WM_LBUTTONDBLCLK && FindList(hwnd)) Notify(hwnd, kDoubleClicked);
            return 0;
        }
        case WM_VSCROLL: {
            int visible = VisibleRows(hwnd, s);
            int top = s.top;
            switch (LOWORD(wParam)) {
                case SB_LINEUP:
                    top -= 1;
                    break;
                case SB_LINEDOWN:
                    top += 1;
                    break;
                case SB_PAGEUP:
                    top -= visible;
                    break;
                case SB_PAGEDOWN:
                    top += visible;
                    break;
                case SB_THUMBTRACK:
                case SB_THUMBPOSITION:
                    top = static_cast<std::int16_t>(HIWORD(wParam));
                    break;
                default:
                    return 0;
            }
            ScrollTo(hwnd, s, top);
            return 0;
        }
        case WM_MOUSEWHEEL: {
            int delta = static_cast<std::int16_t>(HIWORD(wParam));
            ScrollTo(hwnd, s, s.top - delta / kWheelDelta * kWheelRows);
            return 0;
        }
        case WM_KEYDOWN:
            if (wParam == VK_UP) Select(hwnd, s, s.selection - 1);
            if (wParam == VK_DOWN) Select(hwnd, s, s.selection + 1);
            if (wParam == VK_HOME) Select(hwnd, s, 0);
            if (wParam == VK_END) Select(hwnd, s, static_cast<int>(s.rows.size()) - 1);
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

void RegisterRowList() {
    WNDCLASSA existing{};
    if (GetClassInfoA(nullptr, kFilterListClass, &existing)) return;
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = RowListProc;
    wc.lpszClassName = kFilterListClass;
    RegisterClassA(&wc);
}

// ---- Files ------------------------------------------------------------------------

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HasExtension(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    return dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
}

// The folder a typed path points into ("" is the working folder), ending in '/'.
std::string FolderOf(const std::string& typed) {
    if (IsDirectory(typed)) return typed.back() == '/' ? typed : typed + "/";
    std::size_t slash = typed.find_last_of('/');
    if (slash != std::string::npos) return typed.substr(0, slash + 1);
    char cwd[kMaxFileDialogPath + 1] = {};
    if (getcwd(cwd, sizeof cwd)) {
        std::string folder = cwd;
        return folder.back() == '/' ? folder : folder + "/";
    }
    return "./";
}

bool Matches(const std::string& name, const std::string& patterns) {
    std::size_t start = 0;
    while (start <= patterns.size()) {
        std::size_t semi = patterns.find(';', start);
        if (semi == std::string::npos) semi = patterns.size();
        std::string p = patterns.substr(start, semi - start);
        p.erase(0, p.find_first_not_of(' '));
        if (!p.empty() && fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
        start = semi + 1;
    }
    return false;
}

// Sub-folders (with a trailing '/') first, then the files the filter lets
// through, each group sorted; hidden entries are left out.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& patterns) {
    std::vector<std::string> dirs, files;
    if (folder != "/") dirs.push_back("../");
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (name.empty() || name[0] == '.') continue;
            if (dirs.size() + files.size() >= kMaxFileDialogEntries) break;
            if (IsDirectory(folder + name)) {
                dirs.push_back(name + "/");
            } else if (patterns.empty() || Matches(name, patterns)) {
                files.push_back(name);
            }
        }
        closedir(d);
    }
    std::sort(dirs.begin() + (folder != "/" ? 1 : 0), dirs.end());
    std::sort(files.begin(), files.end());
    dirs.insert(dirs.end(), files.begin(), files.end());
    return dirs;
}

// ---- The dialog -------------------------------------------------------------------

int FilterListHeight(std::size_t filterCount) {
    int rows = static_cast<int>(std::clamp<std::size_t>(filterCount, 1, 6));
    return rows * kListRowsDlu + kListEdgeDlu;
}

constexpr int kFileListTop = 7;

DialogTemplate MakeTemplate(bool open, std::size_t filterCount) {
    int filterBottom = 25 + FilterListHeight(filterCount);
    int filesTop = filterBottom + 14;
    DialogTemplate t;
    t.cx = 260;
    t.cy = filesTop + kFileListRows * kListRowsDlu + kListEdgeDlu + kFileListTop;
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
        {DialogItemTemplate::kText, -1, "&Look in:", 7, filesTop - 11, 48, 8, SS_LEFT},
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
        RegisterRowList();
        HFONT font = reinterpret_cast<HFONT>(::win::SendMessageA(m_hWnd, WM_GETFONT, 0, 0));
        int filterBottom = 25 + FilterListHeight(m_filters.size());
        int filesTop = filterBottom + 14;
        HWND edit = Child(kEditClass, m_initial.c_str(), ES_AUTOHSCROLL, kFileNameEditId,
                          RECT{58, 7, 58 + 138, 7 + 12}, font);
        Child(kFilterListClass, nullptr, 0, kFilterListId, RECT{58, 25, 58 + 138, filterBottom},
              font);
        Child(kFilterListClass, nullptr, WS_VSCROLL, kFileListId,
              RECT{7, filesTop, 253, filesTop + kFileListRows * kListRowsDlu + kListEdgeDlu}, font);
        if (edit) ::win::SendMessageA(edit, EM_LIMITTEXT, kMaxFileDialogPath, 0);
        if (HWND list = ::win::GetDlgItem(m_hWnd, kFilterListId)) {
            ::win::SendMessageA(list, kFilterListSetFilters, 0,
                                reinterpret_cast<LPARAM>(&m_filters));
        }
        m_folder = FolderOf(m_initial);
        Refill();
        if (edit) {
            ::win::SetFocus(edit);
            ::win::SendMessageA(edit, EM_SETSEL, 0, -1);
        }
        return FALSE;  // the focus is set
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        int id = LOWORD(wParam);
        WORD code = HIWORD(wParam);
        if (id == kFilterListId && code == kSelectionChanged) {
            Refill();
            return TRUE;
        }
        if (id == kFileListId && (code == kSelectionChanged || code == kDoubleClicked)) {
            std::string row;
            HWND files = ::win::GetDlgItem(m_hWnd, kFileListId);
            int sel = static_cast<int>(::win::SendMessageA(files, kFilterListGetSelection, 0, 0));
            if (sel < 0 || !::win::SendMessageA(files, kRowListGetRow, static_cast<WPARAM>(sel),
                                                reinterpret_cast<LPARAM>(&row))) {
                return TRUE;
            }
            bool folder = !row.empty() && row.back() == '/';
            if (folder && code == kDoubleClicked) {
                Enter(row);
            } else if (!folder) {
                SetEditText(m_folder + row);
                if (code == kDoubleClicked) OnOK();
            }
            return TRUE;
        }
        return CDialog::OnCommand(wParam, lParam);
    }

    void OnOK() override {
        HWND edit = ::win::GetDlgItem(m_hWnd, kFileNameEditId);
        std::string path(kMaxFileDialogPath + 1, '\0');
        int n = edit ? ::win::GetWindowTextA(edit, path.data(), static_cast<int>(path.size())) : 0;
        path.resize(static_cast<std::size_t>(std::max(0, n)));
        // An empty name keeps the dialog up; a folder is opened in the list.
        if (path.empty()) return;
        if (IsDirectory(path)) {
            m_folder = FolderOf(path);
            SetEditText("");
            Refill();
            return;
        }
        if (!HasExtension(path) && !m_defaultExt.empty()) path += "." + m_defaultExt;
        // A name that must exist and does not keeps the dialog up too.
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
    HWND Child(const char* cls, const char* text, DWORD style, int id, RECT dlu, HFONT font) {
        MapDialogRect(m_hWnd, &dlu);
        HWND c = CreateWindowExA(
            WS_EX_CLIENTEDGE, cls, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, dlu.left,
            dlu.top, dlu.right - dlu.left, dlu.bottom - dlu.top, m_hWnd,
            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
        if (c) ::win::SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return c;
    }

    void SetEditText(const std::string& text) {
        if (HWND edit = ::win::GetDlgItem(m_hWnd, kFileNameEditId)) {
            ::win::SetWindowTextA(edit, text.c_str());
            ::win::SendMessageA(edit, EM_SETSEL, 0, -1);
        }
    }

    void Enter(const std::string& row) {
        if (row == "../") {
            std::string up = m_folder.substr(0, m_folder.size() - 1);
            std::size_t slash = up.find_last_of('/');
            m_folder = slash == std::string::npos ? std::string("/") : up.substr(0, slash + 1);
        } else if (m_folder.size() + row.size() <= kMaxFileDialogPath) {
            m_folder += row;
        }
        Refill();
    }

    void Refill() {
        HWND filters = ::win::GetDlgItem(m_hWnd, kFilterListId);
        int sel =
            filters ? static_cast<int>(::win::SendMessageA(filters, kFilterListGetSelection, 0, 0))
                    : -1;
        std::string patterns =
            sel >= 0 && sel < static_cast<int>(m_filters.size()) ? m_filters[sel].pattern : "";
        m_rows = ListFolder(m_folder, patterns);
        if (HWND files = ::win::GetDlgItem(m_hWnd, kFileListId)) {
            ::win::SendMessageA(files, kRowListSetRows, 0, reinterpret_cast<LPARAM>(&m_rows));
        }
    }

    std::vector<FileDialogFilter> m_filters;
    std::string m_initial;
    std::string m_defaultExt;
    DWORD m_flags;
    std::string m_folder;
    std::vector<std::string> m_rows;
};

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
