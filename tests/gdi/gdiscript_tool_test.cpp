// The gdiscript tool as a user runs it: files in, PPMs out, and a stop with
// the file, the line and the fault at the first line it cannot read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core_fixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/surface.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
    int status = -1;
    std::string err;
};

class GdiscriptTool : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velmora_gdiscript_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    std::string Out(const std::string& name) { return (dir_ / name).string(); }

    ToolRun Tool(const std::string& args) {
        const std::string errPath = Out("stderr.txt");
        const std::string cmd =
            std::string(VELMORA_BINARY_DIR) + "/bin/gdiscript " + args + " 2>" + errPath;
        ToolRun r;
        const int raw = std::system(cmd.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream in(errPath);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }

    // The PPM's size and the RGB of pixel (x, y).
    static bool ReadPpm(const std::string& path, int* w, int* h, std::string* pixels) {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxval = 0;
        if (!(in >> magic >> *w >> *h >> maxval) || magic != "P6" || maxval != 255) return false;
        in.get();
        pixels->assign(static_cast<std::size_t>(*w) * *h * 3, '\0');
        return static_cast<bool>(
            in.read(pixels->data(), static_cast<std::streamsize>(pixels->size())));
    }
    static unsigned Rgb(const std::string& px, int w, int x, int y) {
        const auto* p = reinterpret_cast<const unsigned char*>(px.data()) +
                        (static_cast<std::size_t>(y) * w + x) * 3;
        return (p[0] << 16) | (p[1] << 8) | p[2];
    }

    fs::path dir_;
};

TEST_F(GdiscriptTool, RendersFilesIntoBinaryPpms) {
    const std::string a = Write("a.txt",
                                "# a red square on blue\n"
                                "size 10 8 0xFF0000\n"
                                "pen null 1 0\n"
                                "brush 0x0000FF   # red\n"
                                "rectangle 2 2 6 6\n"
                                "setpixel 9 7 0x00FF00\n");
    const std::string b = Write("b.txt", "size 3 2\r\nsetpixel 0 0 0x000000\r\n");
    const ToolRun r = Tool(a + " " + Out("a.ppm") + " " + b + " " + Out("b.ppm"));
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    std::string px;
    ASSERT_TRUE(ReadPpm(Out("a.ppm"), &w, &h, &px));
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 8);
    EXPECT_EQ(Rgb(px, w, 0, 0), 0x0000FFu);  // background 0xFF0000 is blue as a COLORREF
    EXPECT_EQ(Rgb(px, w, 3, 3), 0xFF0000u);
    EXPECT_EQ(Rgb(px, w, 6, 6), 0x0000FFu);  // right and bottom edges excluded
    EXPECT_EQ(Rgb(px, w, 9, 7), 0x00FF00u);
    ASSERT_TRUE(ReadPpm(Out("b.ppm"), &w, &h, &px));
    EXPECT_EQ(Rgb(px, w, 0, 0), 0x000000u);
    EXPECT_EQ(Rgb(px, w, 1, 0), 0xFFFFFFu);
}

TEST_F(GdiscriptTool, PixelBlocksContinueOverLinesAndTextKeepsItsHash) {
    const std::string in = Write("p.txt",
                                 "size 4 4\n"
                                 "pixels 1 1 2 2 0x0000FF # the first row\n"
                                 "  0x00FF00\n"
                                 "0xFF0000 # and the second\n"
                                 "   0x010203\n"
                                 "font -12 400 0 0 0 0 Liberation Sans\n"
                                 "textout 40 40 #1 is not a comment\n");
    const ToolRun r = Tool(in + " " + Out("p.ppm"));
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    std::string px;
    ASSERT_TRUE(ReadPpm(Out("p.ppm"), &w, &h, &px));
    EXPECT_EQ(Rgb(px, w, 1, 1), 0xFF0000u);
    EXPECT_EQ(Rgb(px, w, 2, 1), 0x00FF00u);
    EXPECT_EQ(Rgb(px, w, 1, 2), 0x0000FFu);
    EXPECT_EQ(Rgb(px, w, 2, 2), 0x030201u);
}

struct BadLine {
    const char* script;
    int line;
    const char* message;
};

class GdiscriptToolBadLine : public GdiscriptTool, public ::testing::WithParamInterface<BadLine> {};

TEST_P(GdiscriptToolBadLine, StopsWithFileLineAndFaultAndWritesNothing) {
    const BadLine& c = GetParam();
    const std::string in = Write("bad.txt", c.script);
    const ToolRun r = Tool(in + " " + Out("bad.ppm"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(in + ":" + std::to_string(c.line) + ": " + c.message), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(Out("bad.ppm")));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, GdiscriptToolBadLine,
    ::testing::Values(
        BadLine{"rectangle 0 0 1 1\n", 1, "no surface yet"}, BadLine{"", 0, "no surface yet"},
        BadLine{"size 10 10\n\nfrobnicate 1\n", 3, "unknown call: frobnicate"},
        BadLine{"size 10 10\nrectangle 1 2 3\n", 2, "missing number"},
        BadLine{"size 10 10\nrectangle 1 2 3 4x\n", 2, "not a number: 4x"},
        BadLine{"size 10 10\nrectangle 1 2 3 4#x\n", 2, "not a number: 4#x"},
        BadLine{"size 10 10\nmoveto 1 2 3\n", 2, "extra tokens at end of line"},
        BadLine{"size 0 10\n", 1, "bad size"}, BadLine{"size 16385 1\n", 1, "bad size"},
        BadLine{"size 10 10\npen wavy 1 0\n", 2, "unknown pen style: wavy"},
        BadLine{"size 10 10\nbkmode sideways\n", 2, "bkmode is transparent or opaque"},
        BadLine{"size 10 10\ntextalign middle\n", 2, "textalign is left, center or right"},
        BadLine{"size 10 10\nclip star 1 2\n", 2, "unknown shape: star"},
        BadLine{"size 10 10\nclip\n", 2, "missing shape"},
        BadLine{"size 10 10\nclipop nand rect 0 0 1 1\n", 2, "clipop is"},
        BadLine{"size 10 10\npolygon 0\n", 2, "bad point count"},
        BadLine{"size 10 10\npolygon 4097\n", 2, "bad point count"},
        BadLine{"size 10 10\npixels 0 0 2 2 1 2\n3\n", 3, "missing number"},
        BadLine{"size 10 10\npixels 0 0 0 1\n", 2, "bad pixel block size"},
        BadLine{"size 10 10\ngradrect d 0 0 0 1 1 0\n", 2, "gradrect is h or v"},
        BadLine{"size 10 10\nbrush\n", 2, "missing colour"}));

TEST_F(GdiscriptTool, LinesLongerThanTheReadersBufferAreRefused) {
    const std::string in =
        Write("long.txt", "size 4 4\ntextout 0 0 " + std::string(70000, 'x') + "\n");
    const ToolRun r = Tool(in + " " + Out("long.ppm"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(":2: line longer than 65535 characters"), std::string::npos) << r.err;
}

TEST_F(GdiscriptTool, NumbersReadAsTheCLibraryReadsThem) {
    // Octal, signs and clamping to 32 bits: 010 is 8; 0x1FFFFFFFF clamps to
    // 0x7FFFFFFF, a colour whose low bytes are white.
    const std::string in = Write("n.txt",
                                 "size 12 12\n"
                                 "setpixel 010 +1 0x1FFFFFFFF\n"
                                 "setpixel -0x1 0 0\n"
                                 "fillsolid 0 2 1 3 0x0000FF\n");
    const ToolRun r = Tool(in + " " + Out("n.ppm"));
    ASSERT_EQ(r.status, 0) << r.err;
    int w = 0, h = 0;
    std::string px;
    ASSERT_TRUE(ReadPpm(Out("n.ppm"), &w, &h, &px));
    EXPECT_EQ(Rgb(px, w, 0, 2), 0xFF0000u);
}

TEST_F(GdiscriptTool, UsageAndFileErrors) {
    EXPECT_EQ(Tool("").status, 1);
    EXPECT_EQ(Tool(Out("only-one.txt")).status, 1);
    const ToolRun missing = Tool(Out("missing.txt") + " " + Out("x.ppm"));
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
    const std::string ok = Write("ok.txt", "size 2 2\n");
    const ToolRun unwritable = Tool(ok + " /nonexistent-dir/x.ppm");
    EXPECT_EQ(unwritable.status, 3);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

TEST_F(GdiscriptTool, RecordedDrawTextReplaysToTheSamePixels) {
    core_test::Surface s(220, 90);
    std::string script;
    ASSERT_TRUE(win::StartRecording(s.dc(), &script));
    win::LOGFONTA lf{};
    lf.lfHeight = -15;
    lf.lfWeight = win::FW_NORMAL;
    lf.lfQuality = win::PROOF_QUALITY;
    lf.lfPitchAndFamily = win::FF_ROMAN | win::VARIABLE_PITCH;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Times New Roman");
    core_test::Selected font(s.dc(), win::CreateFontIndirectA(&lf));
    win::SetTextColor(s.dc(), win::RGB(0, 0, 160));
    win::SetBkMode(s.dc(), win::TRANSPARENT);
    win::RECT rc{10, 10, 210, 50};
    win::DrawTextA(s.dc(), "Re&corded text", -1, &rc,
                   win::DT_SINGLELINE | win::DT_CENTER | win::DT_VCENTER);
    win::RECT words{10, 50, 90, 90};
    win::DrawTextA(s.dc(), "several words in a box", -1, &words, win::DT_WORDBREAK);
    win::StopRecording(s.dc());
    EXPECT_NE(script.find("drawtext 10 10 210 50 37 Re&corded text"), std::string::npos) << script;

    const ToolRun r = Tool(Write("recorded.txt", script) + " " + Out("recorded.ppm"));
    ASSERT_EQ(r.status, 0) << r.err << script;
    int w = 0, h = 0;
    std::string px;
    ASSERT_TRUE(ReadPpm(Out("recorded.ppm"), &w, &h, &px));
    ASSERT_EQ(w, 220);
    ASSERT_EQ(h, 90);
    int differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const win::COLORREF c = s.At(x, y);
            const unsigned rgb =
                (win::GetRValue(c) << 16) | (win::GetGValue(c) << 8) | win::GetBValue(c);
            differ += Rgb(px, w, x, y) != rgb;
        }
    EXPECT_EQ(differ, 0);
}

}  // namespace
