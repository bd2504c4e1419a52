// The common file-open dialog: a modal dialog with the path in an edit
// box, the filter list of the class library's filter string and OK/Cancel.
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

// The filter list inside the dialog (one row per filter).
constexpr const char* kFilterListClass = "VelmoraFilterList";
constexpr UINT kFilterListSetFilters =
    WM_USER + 100;  // lParam: const std::vector<FileDialogFilter>*
constexpr UINT kFilterListGetSelection = WM_USER + 101;
constexpr UINT kFilterListSetSelection = WM_USER + 102;

}  // namespace win
