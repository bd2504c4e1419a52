// velmora-kinds check|write SOURCE_DIR: the parts of the reference made from
// the kinds' description (kind_pages.h). "check" lists every difference and
// what is missing (a page, its first picture, a block) and fails on any;
// "write" puts the made parts into the files, then checks.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/kinds/kind_pages.h"

namespace fs = std::filesystem;

namespace {

// Returns true with an empty string for an empty file; false means only that the file could not be
// opened, and then *text is left as it was. Binary mode keeps line endings as they are on disk, so
// the later comparison is byte for byte.
bool Read(const fs::path& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *text = s.str();
    return true;
}

bool Write(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

// The first line where two texts part, for the message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream x(a), y(b);
    std::string lx, ly;
    for (int line = 1;; ++line) {
        // Both reads happen before any test, so neither stream falls a line behind the other.
        const bool gx = static_cast<bool>(std::getline(x, lx));
        const bool gy = static_cast<bool>(std::getline(y, ly));
        if (!gx && !gy) return "";
        if (!gx || !gy || lx != ly)
            return "line " + std::to_string(line) + ":\n    is:        " + (gx ? lx : "(end)") +
                   "\n    should be: " + (gy ? ly : "(end)");
    }
}

struct Run {
    bool write = false;
    // Gathered over the whole run instead of stopping at the first, and main's exit code depends
    // on whether it is empty.
    std::vector<std::string> problems;

    // kind is null for a page that belongs to no single kind, and is not used when help is true.
    void File(const fs::path& path, const KindDescription* kind, bool help) {
        std::string text;
        if (!Read(path, &text)) {
            problems.push_back(path.string() + ": missing");
            return;
        }
        // The regenerating call may add problems of its own, so a run can fail in write mode too,
        // even where the text comes out unchanged.
        const std::string made = help ? RegenerateHelp(path.string(), text, problems)
                                      : RegenerateBlocks(path.string(), text, kind, problems);
        // An unchanged file is never opened for writing.
        if (made == text) return;
        if (write) {
            if (!Write(path, made)) problems.push_back(path.string() + ": cannot be written");
            return;
        }
        problems.push_back(path.string() + ": differs from the kinds' description at " +
                           FirstDifference(text, made));
    }
};

}  // namespace

int main(int argc, char** argv) {
    // strcmp gives nonzero for a mismatch, so the inner test holds when argv[1] is neither word;
    // argc is tested first because argv[1] may not exist.
    if (argc != 3 || (std::strcmp(argv[1], "check") && std::strcmp(argv[1], "write"))) {
        std::fprintf(stderr, "usage: velmora-kinds check|write SOURCE_DIR\n");
        return 2;
    }
    const fs::path top = argv[2];
    Run run;
    run.write = !std::strcmp(argv[1], "write");
    const fs::path pages = top / "doc" / "instruments";
    for (const KindDescription& kind : KindDescriptions()) {
        run.File(pages / (std::string(kind.key) + ".md"), &kind, false);
        const fs::path picture = pages / "img" / (std::string(kind.key) + "-1.png");
        // Only existence is tested, and write mode does not create the picture, so a missing one
        // fails both modes.
        if (!fs::exists(picture)) run.problems.push_back(picture.string() + ": missing");
    }
    // A page for a key that names no kind is a page too many.
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(pages, error)) {
        if (entry.path().extension() != ".md") continue;
        const std::string key = entry.path().stem().string();
        const KindDescription* kind = FindKindDescription(key.c_str());
        // The second test demands the exact spelling of the key, even if the lookup accepted
        // another.
        if (!kind || key != kind->key)
            run.problems.push_back(entry.path().string() + ": no kind has this page's key");
    }
    run.File(top / "doc" / "README.md", nullptr, false);
    run.File(top / "README.md", nullptr, false);
    run.File(top / "octave" / "velmora.m", nullptr, true);
    for (const std::string& problem : run.problems) std::fprintf(stderr, "%s\n", problem.c_str());
    if (!run.problems.empty()) {
        std::fprintf(stderr,
                     "velmora-kinds: %zu problem(s); 'velmora-kinds write %s' makes the "
                     "generated parts anew\n",
                     run.problems.size(), argv[2]);
        // 1 stands for problems found, 2 for wrong usage.
        return 1;
    }
    std::printf("velmora-kinds: the reference agrees with the kinds' description (%d kinds)\n",
                kKindCount);
    return 0;
}
