// Calls gdiscript cannot express (chords, dashed pens, clockwise arcs, map
// modes, stretching, raster operations, clip calls), compared pixel for pixel
// with the real GDI: the same case code in core_native/cases.inc is built with
// MinGW and run under Wine (in the build tree's prefix, tests/windows/wine-run.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core_fixture.h"
#include "platform/gdi/gdi.h"

namespace native_cases {
using namespace win;
#include "core_native/cases.inc"
#include "core_native/values.inc"
}  // namespace native_cases

namespace {

bool Have(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The output of a command (its first 4 KiB).
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        out.assign(buffer, std::fread(buffer, 1, sizeof buffer, p));
        pclose(p);
    }
    return out;
}

// What the reference pictures are made of: the program's sources and the
// versions of the compiler and of Wine. Another key is another folder.
std::string ReferenceKey(const std::string& src, const char* wine) {
    std::string all;
    for (const char* name : {"native_main.c", "cases.inc", "values.inc"}) {
        std::ifstream in(src + "/" + name, std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        all += '\0';
    }
    all += Output(std::string("x86_64-w64-mingw32-gcc -v 2>&1; ") + wine + " --version 2>&1");
    char key[32];
    std::snprintf(key, sizeof key, "%016zx", std::hash<std::string>{}(all));
    return key;
}

// The real GDI's pictures of the cases, made once for all the processes
// that CTest runs side by side (a lock lets one make them while the others
// wait) and kept in the build tree under their key. `dir` is empty when they
// cannot be made; `error` says why (MinGW and Wine come with scripts/setup,
// so that is a failure).
struct Reference {
    std::string dir;
    std::string error;
};

const Reference& ReferenceDir() {
    static Reference ref;
    static bool tried = false;
    if (tried) return ref;
    tried = true;
    const char* wine = "/usr/lib/wine/wine64";
    if (!Have("x86_64-w64-mingw32-gcc") ||
        std::system((std::string("test -x ") + wine).c_str()) != 0) {
        ref.error =
            "MinGW (x86_64-w64-mingw32-gcc) or Wine (wine64) is missing: scripts/setup "
            "installs both";
        return ref;
    }
    std::string src = std::string(VELMORA_SOURCE_DIR) + "/tests/gdi/core_native";
    std::string root = std::string(VELMORA_BINARY_DIR) + "/gdi-native";
    std::string out = root + "/" + ReferenceKey(src, wine);
    // The Wine prefix of the reference renderer of tests/gdi/oracle.
    const std::string prefixTree = std::string(VELMORA_BINARY_DIR) + "/gdi-reference";
    std::error_code error;
    std::filesystem::create_directories(root, error);
    const int lock = open((root + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock < 0) {
        ref.error = "cannot open " + root + "/lock";
        return ref;
    }
    flock(lock, LOCK_EX);
    // Made in a folder of its own and renamed when whole.
    const std::string log = root + "/reference.log";
    if (!std::filesystem::exists(out, error)) {
        const std::string part = out + ".part";
        std::filesystem::remove_all(part, error);
        std::string cmd = "{ mkdir -p " + part + " && x86_64-w64-mingw32-gcc -O1 -o " + part +
                          "/native.exe " + src + "/native_main.c -lgdi32 && ";
        cmd += "mkdir -p " + prefixTree + " && " + VELMORA_SOURCE_DIR +
               "/tests/windows/wine-run.sh " + prefixTree + " " + part + "/native.exe Z:" + part +
               "; } >" + log + " 2>&1";
        if (std::system(cmd.c_str()) == 0) std::filesystem::rename(part, out, error);
        std::filesystem::remove_all(part, error);
    }
    if (std::filesystem::exists(out + "/values.txt", error)) {
        ref.dir = out;
    } else {
        std::ifstream in(log, std::ios::binary);
        ref.error =
            "the real GDI's pictures could not be made (" + log + "):\n" +
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    flock(lock, LOCK_UN);
    close(lock);
    return ref;
}

std::vector<unsigned char> ReadPpm(const std::string& path, int* w, int* h) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> *w >> *h >> max;
    in.get();
    std::vector<unsigned char> rgb(static_cast<std::size_t>(*w) * *h * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    if (!in || magic != "P6") rgb.clear();
    return rgb;
}

class NativeCase : public ::testing::TestWithParam<int> {};

TEST_P(NativeCase, MatchesTheRealGdi) {
    const auto& c = native_cases::kCases[GetParam()];
    core_test::Surface s(CASE_W, CASE_H);
    c.fn(s.dc());
    const Reference& reference = ReferenceDir();
    ASSERT_FALSE(reference.dir.empty()) << reference.error;
    const std::string& dir = reference.dir;
    int w = 0, h = 0;
    std::vector<unsigned char> ref = ReadPpm(dir + "/" + c.name + ".ppm", &w, &h);
    ASSERT_EQ(w, CASE_W);
    ASSERT_EQ(h, CASE_H);
    ASSERT_FALSE(ref.empty());
    int differ = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &ref[(static_cast<std::size_t>(y) * w + x) * 3];
            win::COLORREF ours = s.At(x, y);
            if (p[0] != win::GetRValue(ours) || p[1] != win::GetGValue(ours) ||
                p[2] != win::GetBValue(ours)) {
                if (!differ++) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
    EXPECT_EQ(differ, 0) << c.name << ": first at " << firstX << "," << firstY;
    if (differ) {  // ours beside the reference, for ppmdiff
        std::ofstream out(dir + "/" + c.name + ".ours.ppm", std::ios::binary);
        out << "P6\n" << w << " " << h << "\n255\n";
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                win::COLORREF ours = s.At(x, y);
                out << static_cast<char>(win::GetRValue(ours))
                    << static_cast<char>(win::GetGValue(ours))
                    << static_cast<char>(win::GetBValue(ours));
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NativeCase,
                         ::testing::Range(0, static_cast<int>(sizeof native_cases::kCases /
                                                              sizeof native_cases::kCases[0])),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(native_cases::kCases[info.param].name);
                         });

// The results of region, clip, SaveDC, mapping and object calls, line by
// line, against the real GDI's.
TEST(NativeValues, CallResultsMatchTheRealGdi) {
    core_test::Surface s(CASE_W, CASE_H);
    static char ours[8192];
    native_cases::values_case(s.dc(), ours, sizeof ours);
    const Reference& reference = ReferenceDir();
    ASSERT_FALSE(reference.dir.empty()) << reference.error;
    const std::string& dir = reference.dir;
    std::ifstream in(dir + "/values.txt", std::ios::binary);
    std::string ref((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(ref.empty());
    std::istringstream a(ref), b(ours);
    std::string la, lb;
    int line = 0;
    while (std::getline(a, la)) {
        ++line;
        ASSERT_TRUE(static_cast<bool>(std::getline(b, lb))) << "missing line " << line;
        EXPECT_EQ(lb, la) << "line " << line;
    }
    EXPECT_FALSE(static_cast<bool>(std::getline(b, lb))) << "extra line " << lb;
}

}  // namespace
