// Calls gdiscript cannot express (chords, dashed pens, clockwise arcs, map
// modes, stretching, raster operations, clip calls), compared pixel for pixel
// with the real GDI: the same case code in core_native/cases.inc is built with
// MinGW and run under Wine when both are installed (else the test skips).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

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

std::string ReferenceDir() {
    static std::string dir;
    static bool tried = false;
    if (tried) return dir;
    tried = true;
    const char* wine = "/usr/lib/wine/wine64";
    if (!Have("x86_64-w64-mingw32-gcc") ||
        std::system((std::string("test -x ") + wine).c_str()) != 0)
        return dir;
    // One folder per process: CTest runs the cases side by side.
    std::string out = testing::TempDir() + "core_native_" + std::to_string(getpid());
    std::string src = std::string(VELMORA_SOURCE_DIR) + "/tests/gdi/core_native";
    std::string exe = out + "/native.exe";
    std::string cmd = "mkdir -p " + out + " && x86_64-w64-mingw32-gcc -O1 -o " + exe + " " + src +
                      "/native_main.c -lgdi32 && ";
    const char* cache = std::getenv("GDI_ORACLE_CACHE");
    const char* home = std::getenv("HOME");
    std::string prefix = cache ? std::string(cache) + "/prefix"
                               : std::string(home ? home : "/tmp") + "/.cache/gdi-oracle/prefix";
    cmd += "WINEPREFIX=" + prefix + " WINEDEBUG=-all DISPLAY= " + wine + " " + exe + " Z:" + out +
           " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) == 0) dir = out;
    return dir;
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
    std::string dir = ReferenceDir();
    if (dir.empty()) GTEST_SKIP() << "MinGW or Wine not installed";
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
    std::string dir = ReferenceDir();
    if (dir.empty()) GTEST_SKIP() << "MinGW or Wine not installed";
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
