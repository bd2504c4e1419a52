// The page's files, embedded at build time from page/.
#include "platform/display/web/web_page.h"

namespace win {

namespace {

#include "web_page_files.inc"

const WebPageFile kFiles[] = {
    {"", "text/html; charset=utf-8", kPageHtml},
    {"velmora.js", "text/javascript; charset=utf-8", kPageScript},
    {"velmora.css", "text/css; charset=utf-8", kPageStyle},
};

}  // namespace

const WebPageFile* FindWebPageFile(std::string_view name) {
    for (const WebPageFile& f : kFiles)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace win
