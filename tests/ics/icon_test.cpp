// The Image IC through a real control: picture files shown stretched, the
// outline without one, the path on channel 2, and the user's choice of a
// new file in mode 2.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ic_panel.h"
#include "ics/ic_icon.h"

using namespace win;

namespace {

constexpr COLORREF kMaroon = RGB(0x80, 0, 0);

// A folder of picture files for one test, removed with it.
class PictureFiles {
  public:
    PictureFiles() {
        char tmpl[] = "/tmp/velmora-icon-XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    ~PictureFiles() {
        for (const std::string& f : files_) unlink(f.c_str());
        rmdir(dir_.c_str());
    }
    // A 24-bit BMP of w x h whose top half is `top` and bottom half `bottom`
    // (0x00RRGGBB).
    std::string Bmp(const std::string& name, int w, int h, std::uint32_t top,
                    std::uint32_t bottom) {
        const int stride = (w * 3 + 3) / 4 * 4;
        std::vector<std::uint8_t> b(54 + static_cast<std::size_t>(stride) * h, 0);
        auto put32 = [&](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
        };
        b[0] = 'B';
        b[1] = 'M';
        put32(2, static_cast<std::uint32_t>(b.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<std::uint32_t>(w));
        put32(22, static_cast<std::uint32_t>(h));
        b[26] = 1;
        b[28] = 24;
        for (int row = 0; row < h; ++row) {  // from the bottom
            const std::uint32_t c = row < h / 2 ? bottom : top;
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &b[54 + static_cast<std::size_t>(row) * stride + 3 * x];
                p[0] = c & 0xFF;
                p[1] = (c >> 8) & 0xFF;
                p[2] = (c >> 16) & 0xFF;
            }
        }
        return Write(name, b);
    }
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = dir_ + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
        files_.push_back(path);
        return path;
    }
    const std::string& dir() const { return dir_; }

  private:
    std::string dir_;
    std::vector<std::string> files_;
};

class ImageIC : public ::testing::Test {
  protected:
    ICPanel panel;
    PictureFiles files;

    CICIcon* Icon(int id) { return static_cast<CICIcon*>(CWnd::FromHandle(panel.IC(id))); }
};

TEST_F(ImageIC, APictureFillsTheWindowStretchedAndUpright) {
    const std::string path = files.Bmp("two.bmp", 4, 4, 0xFF0000, 0x0000FF);
    panel.Add("Image", 10, "10,10,40,60", "0", path.c_str());
    ASSERT_NE(panel.IC(10), nullptr);
    EXPECT_EQ(Icon(10)->m_mode, 1);
    EXPECT_EQ(Icon(10)->m_picture.m_pictureWidth, 4);
    EXPECT_EQ(Icon(10)->m_picture.m_pictureHeight, 4);
    ICPanel::Picture pic = panel.Grab(10);
    ASSERT_EQ(pic.width, 40);
    ASSERT_EQ(pic.height, 60);
    EXPECT_EQ(pic.Count(RGB(255, 0, 0), 0, 0, 40, 30), 40 * 30);  // top half red
    EXPECT_EQ(pic.Count(RGB(0, 0, 255), 0, 30, 40, 60), 40 * 30);
    // Mode 1: a click does nothing (no dialog is asked for).
    panel.display().QueueFileAnswer(files.Bmp("other.bmp", 2, 2, 0x00FF00, 0x00FF00));
    panel.Click(10, 5, 5);
    EXPECT_EQ(panel.display().PendingAnswers(), 1u);
    panel.display().ClearAnswers();
    EXPECT_EQ(panel.Grab(10).at(5, 5), RGB(255, 0, 0));
}

TEST_F(ImageIC, WithoutAPictureAMaroonOutline) {
    struct Case {
        const char* name;
        const char* p2;
        std::string path;
    };
    const std::string good = files.Bmp("good.bmp", 2, 2, 0xFFFFFF, 0xFFFFFF);
    const std::string junk = files.Write("junk.bmp", {'B', 'M', 1, 2, 3});
    const std::vector<Case> cases = {
        {"missing file, mode 2", "", files.dir() + "/none.bmp"},
        {"undecodable file", "0", junk},
        {"a folder", "0", files.dir()},
        {"empty path", "0", ""},
        {"pixel image mode, whatever the path", "2", good},
    };
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel.Add("Image", id, "0,0,30,20", c.p2, c.path.c_str());
        ICPanel::Picture pic = panel.Grab(id);
        EXPECT_EQ(pic.at(0, 0), kMaroon);
        EXPECT_EQ(pic.at(29, 19), kMaroon);
        EXPECT_EQ(pic.at(15, 0), kMaroon);
        EXPECT_NE(pic.at(15, 10), kMaroon);  // only the outline
        ++id;
    }
    // Any other mode draws nothing of its own.
    panel.Add("Image", 40, "100,100,30,20", "5", good.c_str());
    EXPECT_EQ(panel.Grab(40).Count(kMaroon), 0);
}

TEST_F(ImageIC, ThePathOnChannelTwo) {
    const std::string first = files.Bmp("first.bmp", 2, 2, 0xFF0000, 0xFF0000);
    const std::string second = files.Bmp("second.bmp", 2, 2, 0x00FF00, 0x00FF00);
    panel.Add("Image", 10, "0,0,20,20", "0", first.c_str());
    EXPECT_EQ(panel.ctrl().getICString(10, 2), first);
    EXPECT_EQ(panel.ctrl().setICString(10, 2, second.c_str()), 0);
    panel.display().Pump();
    EXPECT_EQ(panel.ctrl().getICString(10, 2), second);
    EXPECT_EQ(panel.Grab(10).at(10, 10), RGB(0, 255, 0));
    // Other channels: the text the block held before; setting only repaints.
    panel.ctrl().setICString(10, 0, "not a path");
    EXPECT_EQ(panel.ctrl().getICString(10, 1), "not a path");
    EXPECT_EQ(panel.ctrl().getICString(10, 2), second);
    EXPECT_EQ(panel.Grab(10).at(10, 10), RGB(0, 255, 0));
    // A path that cannot be loaded leaves the outline, and is kept.
    panel.ctrl().setICString(10, 2, "/nonexistent/picture.bmp");
    panel.display().Pump();
    EXPECT_EQ(panel.Grab(10).at(0, 0), kMaroon);
    EXPECT_EQ(panel.ctrl().getICString(10, 2), "/nonexistent/picture.bmp");
}

// A new file that fails to load takes the old picture away: the outline is
// shown over the same empty face as on an Image that never had one, by
// every way a new file comes (channel 2, the user's choice in mode 2).
TEST_F(ImageIC, AFailedLoadLeavesTheOutlineOverAnEmptyFace) {
    const std::string red = files.Bmp("red.bmp", 2, 2, 0xFF0000, 0xFF0000);
    const std::string junk = files.Write("junk.bmp", {'B', 'M', 1, 2, 3});
    panel.Add("Image", 9, "0,0,30,20", "", "");
    const ICPanel::Picture empty = panel.Grab(9);
    ASSERT_EQ(empty.at(0, 0), kMaroon);
    panel.Add("Image", 10, "40,0,30,20", "", red.c_str());
    ASSERT_EQ(panel.Grab(10).at(15, 10), RGB(255, 0, 0));
    for (const std::string& failing : {files.dir() + "/none.bmp", junk}) {
        SCOPED_TRACE(failing);
        panel.ctrl().setICString(10, 2, red.c_str());
        panel.display().Pump();
        ASSERT_EQ(panel.Grab(10).at(15, 10), RGB(255, 0, 0));
        panel.ctrl().setICString(10, 2, failing.c_str());
        panel.display().Pump();
        const ICPanel::Picture after = panel.Grab(10);
        EXPECT_EQ(after.pixels, empty.pixels);
        EXPECT_EQ(after.Count(RGB(255, 0, 0)), 0);
    }
    // The user's choice of a file that does not decode.
    panel.ctrl().setICString(10, 2, red.c_str());
    panel.display().Pump();
    panel.display().QueueFileAnswer(junk);
    panel.Click(10, 5, 5);
    EXPECT_EQ(panel.Grab(10).pixels, empty.pixels);
}

// Paths longer than 255 characters are kept whole: a cut path would name
// another file.
TEST_F(ImageIC, LongPathsAreKeptWhole) {
    std::string deep = files.dir();
    std::vector<std::string> dirs;
    while (deep.size() < 300) {
        deep += "/" + std::string(40, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
        dirs.push_back(deep);
    }
    const std::string path = deep + "/long.bmp";
    {
        PictureFiles local;
        const std::string made = local.Bmp("x.bmp", 2, 2, 0x0000FF, 0x0000FF);
        ASSERT_EQ(rename(made.c_str(), path.c_str()), 0);
    }
    panel.Add("Image", 10, "0,0,20,20", "0", "");
    panel.ctrl().setICString(10, 2, path.c_str());
    panel.display().Pump();
    EXPECT_EQ(panel.ctrl().getICString(10, 2), path);
    EXPECT_EQ(panel.Grab(10).at(10, 10), RGB(0, 0, 255));
    unlink(path.c_str());
    for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) rmdir(it->c_str());
}

TEST_F(ImageIC, ModeTwoLetsTheUserChooseAFile) {
    const std::string chosen = files.Bmp("chosen.bmp", 2, 2, 0x00FF00, 0x00FF00);
    panel.Add("Image", 10, "0,0,20,20", "", (files.dir() + "/none.bmp").c_str());
    EXPECT_EQ(Icon(10)->m_mode, 2);
    ASSERT_EQ(panel.Grab(10).at(0, 0), kMaroon);
    // Cancelled: nothing changes.
    panel.display().QueueFileCancel();
    panel.Click(10, 5, 5);
    EXPECT_EQ(panel.display().PendingAnswers(), 0u);
    EXPECT_EQ(panel.Grab(10).at(0, 0), kMaroon);
    // Chosen: loaded and shown, the path answers on channel 2; no command
    // runs and the container is not told.
    panel.display().QueueFileAnswer(chosen);
    panel.Click(10, 5, 5);
    EXPECT_EQ(panel.Grab(10).at(10, 10), RGB(0, 255, 0));
    EXPECT_EQ(panel.ctrl().getICString(10, 2), chosen);
    EXPECT_TRUE(panel.host().RecordedCommands().empty());
}

}  // namespace
