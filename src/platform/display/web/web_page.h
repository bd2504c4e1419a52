// The page a viewer loads (page/ beside this file, built into the module).
#pragma once

#include <string_view>

namespace win {

struct WebPageFile {
    std::string_view name;  // "", "velmora.js", "velmora.css"
    std::string_view contentType;
    std::string_view body;
};

// The file of that name, or null.
const WebPageFile* FindWebPageFile(std::string_view name);

}  // namespace win
