// The gdiscript reader and the GDI calls it makes, over any script: every
// line is either read and drawn or refused with a message.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "script_runner.h"

namespace {

// Surfaces up to the reader's limit (16384 a side, 1 GiB) are sound but
// cost the fuzzer a second each: scripts that ask for more than this side
// are left out, so that the runs go to the calls.
constexpr long kMaxFuzzedSide = 2048;

bool AsksForALargeSurface(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        if (line.compare(first, 4, "size") != 0 && line.compare(first, 6, "pixels") != 0) continue;
        for (std::size_t i = first; i < line.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(line[i]))) continue;
            std::size_t j = i;
            while (j < line.size() && std::isdigit(static_cast<unsigned char>(line[j]))) ++j;
            if (j - i > 5 ||
                std::strtol(line.substr(i, j - i).c_str(), nullptr, 10) > kMaxFuzzedSide)
                return true;
            i = j;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (AsksForALargeSurface(text)) return 0;
    const gdiscript::RunResult r = gdiscript::RunScriptText("fuzz", std::move(text), "/dev/null");
    if (r.status == 2 && r.message.empty()) std::abort();  // a refusal always says why
    return 0;
}
