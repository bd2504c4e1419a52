// The class library's filter form of the file dialog, read alike on Linux
// and on Win32.
#include "platform/user/filedialog.h"

namespace win {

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

}  // namespace win
