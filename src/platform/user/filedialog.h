// The common file-open dialog: a modal dialog with the path in an edit
// box, the filter list of the class library's filter string, the list of
// the folder's sub-folders and of its files that the chosen filter lets
// through (a click puts a file's path in the edit box, a double-click opens
// a file or a folder), and OK/Cancel.
// A display's queued file answer is taken first (headless runs): a path
// confirms, a cancel cancels.
#pragma once

#include <string>
#include <vector>

#include "platform/user/afx.h"

namespace win {

// The dialog's template id and its items.
constexpr UINT kFileDialogTemplateId = 0x7F01;
constexpr int kFileNameEditId = 1152;
constexpr int kFilterListId = 1136;
constexpr int kFileListId = 1120;
// Most entries listed from one folder.
constexpr std::size_t kMaxFileDialogEntries = 2000;
// Longest path the dialog returns (longer ones are refused, not cut).
constexpr std::size_t kMaxFileDialogPath = 4096;
// Most filters kept from a filter string.
constexpr std::size_t kMaxFileDialogFilters = 64;

struct FileDialogFilter {
    std::string name;     // "BMP Files (*.bmp)"
    std::string pattern;  // "*.bmp" (several separated by ';')
};
// "Name|pattern|Name|pattern||": pairs up to the first empty field (a name
// without a pattern ends the list).
std::vector<FileDialogFilter> ParseFileDialogFilter(const std::string& filter);

// The dialog for code without class-library objects: true and *path when
// the user confirmed a path, false when cancelled.
bool ShowFileOpenDialog(HWND owner, const char* filter, const char* initialName, DWORD flags,
                        std::string* path);

// The row lists inside the dialog (filters; folders and files).
constexpr const char* kFilterListClass = "VelmoraFilterList";
constexpr UINT kFilterListSetFilters =
    WM_USER + 100;  // lParam: const std::vector<FileDialogFilter>*
constexpr UINT kFilterListGetSelection = WM_USER + 101;
constexpr UINT kFilterListSetSelection = WM_USER + 102;
constexpr UINT kRowListSetRows = WM_USER + 103;  // lParam: const std::vector<std::string>*
constexpr UINT kRowListGetRow = WM_USER + 104;   // wParam: row, lParam: std::string*
constexpr UINT kRowListGetCount = WM_USER + 105;

}  // namespace win
