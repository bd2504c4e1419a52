// The file-open dialog: queued answers, typed paths, the filter list and the
// filter string's parsing.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "controls_fixture.h"
#include "platform/user/dialog.h"
#include "platform/user/edit.h"
#include "platform/user/filedialog.h"

using namespace win;
using controls_test::ControlsTest;

namespace {

constexpr const char* kImageFilter = "BMP Files (*.bmp)|*.bmp|JPEG Files (*.jpg)|*.jpg||";

class FileDialogTest : public ControlsTest {
  protected:
    void TearDown() override {
        display.SetDeferInput(false);
        ControlsTest::TearDown();
    }
};

TEST_F(FileDialogTest, FilterStringsParse) {
    struct Case {
        const char* filter;
        std::size_t count;
        const char* firstName;
        const char* firstPattern;
    };
    const Case cases[] = {
        {kImageFilter, 2, "BMP Files (*.bmp)", "*.bmp"},
        {"All (*.*)|*.*", 1, "All (*.*)", "*.*"},
        {"Pictures|*.bmp;*.jpg||ignored|*.x||", 1, "Pictures", "*.bmp;*.jpg"},
        {"", 0, "", ""},
        {"||", 0, "", ""},
        {"Name only|", 0, "", ""},
        {"|*.bmp|", 0, "", ""},
        {"No pattern||Next|*.n", 0, "", ""},
    };
    for (const Case& c : cases) {
        auto filters = ParseFileDialogFilter(c.filter);
        ASSERT_EQ(filters.size(), c.count) << c.filter;
        if (c.count) {
            EXPECT_EQ(filters[0].name, c.firstName);
            EXPECT_EQ(filters[0].pattern, c.firstPattern);
        }
    }
    std::string many;
    for (int i = 0; i < 200; ++i) many += "F|*.f|";
    EXPECT_EQ(ParseFileDialogFilter(many).size(), kMaxFileDialogFilters);
}

TEST_F(FileDialogTest, QueuedAnswersAndDismissal) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kImageFilter);
    EXPECT_EQ(dlg.GetFilter(), kImageFilter);
    display.QueueFileAnswer("/data/logo.bmp");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "/data/logo.bmp");
    display.QueueFileCancel();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.GetPathName(), "");
    display.QueueFileAnswer(std::string(kMaxFileDialogPath + 1, 'p'));  // too long: refused
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // nothing queued, no input
    EXPECT_EQ(display.PendingAnswers(), 0u);
}

TEST_F(FileDialogTest, TypedPathAndEnterConfirm) {
    CFileDialog dlg(TRUE, nullptr, "old.bmp", 0, kImageFilter, CWnd::FromHandle(parent));
    display.SetDeferInput(true);
    display.Text("/tmp/new picture.jpg");  // replaces the selected initial name
    display.Key(VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "/tmp/new picture.jpg");
    EXPECT_TRUE(IsWindowEnabled(parent));
}

TEST_F(FileDialogTest, EmptyOrMissingNamesKeepTheDialogUp) {
    CFileDialog empty(TRUE, nullptr, nullptr, 0, kImageFilter);
    display.SetDeferInput(true);
    display.Key(VK_RETURN);  // nothing typed: stays, then no more input
    EXPECT_EQ(empty.DoModal(), IDCANCEL);

    CFileDialog mustExist(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, kImageFilter);
    display.SetDeferInput(true);
    display.Text("/nonexistent/velmora.bmp");
    display.Key(VK_RETURN);
    EXPECT_EQ(mustExist.DoModal(), IDCANCEL);

    std::string existing = std::string(VELMORA_BINARY_DIR) + "/filedialog_probe.bmp";
    std::FILE* f = std::fopen(existing.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    display.SetDeferInput(true);
    display.Text(existing);
    display.Key(VK_RETURN);
    EXPECT_EQ(mustExist.DoModal(), IDOK);
    EXPECT_EQ(mustExist.GetPathName(), existing);
    std::remove(existing.c_str());
}

TEST_F(FileDialogTest, EscapeCancelsAndDefaultExtensionIsAdded) {
    CFileDialog dlg(TRUE, "bmp", nullptr, 0, kImageFilter);
    display.SetDeferInput(true);
    display.Text("picture");
    display.Key(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    display.SetDeferInput(true);
    display.Text("picture");
    display.Key(VK_RETURN);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), "picture.bmp");
}

// What a timer saw of the dialog while it ran.
struct Seen {
    bool ran = false;
    std::string caption, path;
    int filterSelection = -1, afterDown = -1;
    bool okDefault = false;
};
Seen g_seen;

void Inspect(HWND timerWindow, UINT, UINT_PTR id, DWORD) {
    KillTimer(timerWindow, id);
    HWND dlg = nullptr;
    for (HWND top : GetTopLevelWindows()) {
        char cls[32] = {};
        GetClassNameA(top, cls, sizeof cls);
        if (std::string(cls) == kDialogClass && IsWindowVisible(top)) dlg = top;
    }
    if (!dlg) return;
    g_seen.ran = true;
    char buffer[256] = {};
    GetWindowTextA(dlg, buffer, sizeof buffer);
    g_seen.caption = buffer;
    GetWindowTextA(GetDlgItem(dlg, kFileNameEditId), buffer, sizeof buffer);
    g_seen.path = buffer;
    HWND list = GetDlgItem(dlg, kFilterListId);
    g_seen.filterSelection = static_cast<int>(SendMessageA(list, kFilterListGetSelection, 0, 0));
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
    g_seen.afterDown = static_cast<int>(SendMessageA(list, kFilterListGetSelection, 0, 0));
    g_seen.okDefault = GetDefaultButtonId(dlg) == IDOK;
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST_F(FileDialogTest, DialogShowsPathEditFilterListAndButtons) {
    g_seen = Seen{};
    SetTimer(parent, 1, 0, reinterpret_cast<void*>(&Inspect));
    CFileDialog dlg(TRUE, nullptr, "start.bmp", 0, kImageFilter);
    display.SetDeferInput(true);
    // Input takes time on the display's clock: enough for the timer to come due.
    for (int i = 0; i < 40; ++i) display.MouseMove(1 + i % 2, 1);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_TRUE(g_seen.ran);
    EXPECT_EQ(g_seen.caption, "Open");
    EXPECT_EQ(g_seen.path, "start.bmp");
    EXPECT_EQ(g_seen.filterSelection, 0);
    EXPECT_EQ(g_seen.afterDown, 1);
    EXPECT_TRUE(g_seen.okDefault);
}

// Runs `g_step` on the visible file dialog from a timer while it is up.
std::function<void(HWND)> g_step;

void RunStep(HWND timerWindow, UINT, UINT_PTR id, DWORD) {
    KillTimer(timerWindow, id);
    for (HWND top : GetTopLevelWindows()) {
        char cls[32] = {};
        GetClassNameA(top, cls, sizeof cls);
        if (std::string(cls) == kDialogClass && IsWindowVisible(top) && g_step) {
            g_step(top);
            return;
        }
    }
}

std::vector<std::string> Rows(HWND list) {
    std::vector<std::string> rows;
    int n = static_cast<int>(SendMessageA(list, kRowListGetCount, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string row;
        SendMessageA(list, kRowListGetRow, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&row));
        rows.push_back(row);
    }
    return rows;
}

std::string EditText(HWND dlg) {
    char buffer[512] = {};
    GetWindowTextA(GetDlgItem(dlg, kFileNameEditId), buffer, sizeof buffer);
    return buffer;
}

TEST_F(FileDialogTest, FolderListFollowsTheFilterAndChoosesFiles) {
    std::string folder = std::string(VELMORA_BINARY_DIR) + "/filedialog_folder/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "sub");
    for (const char* name : {"a.bmp", "b.JPG", "c.txt", ".hidden.bmp", "sub/inner.bmp"}) {
        std::FILE* f = std::fopen((folder + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    std::vector<std::string> bmpRows, jpgRows, innerRows;
    std::string afterClick;
    g_step = [&](HWND dlg) {
        HWND files = GetDlgItem(dlg, kFileListId);
        bmpRows = Rows(files);
        SendMessageA(GetDlgItem(dlg, kFilterListId), kFilterListSetSelection, 1, 0);
        jpgRows = Rows(files);
        SendMessageA(files, kFilterListSetSelection, 2, 0);  // b.JPG
        afterClick = EditText(dlg);
        // A folder typed and confirmed opens in the list.
        SetWindowTextA(GetDlgItem(dlg, kFileNameEditId), (folder + "sub").c_str());
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        SendMessageA(GetDlgItem(dlg, kFilterListId), kFilterListSetSelection, 0, 0);
        innerRows = Rows(files);
        SetWindowTextA(GetDlgItem(dlg, kFileNameEditId), afterClick.c_str());
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    };
    SetTimer(parent, 1, 0, reinterpret_cast<void*>(&RunStep));
    CFileDialog dlg(TRUE, nullptr, folder.c_str(), 0, kImageFilter);
    display.SetDeferInput(true);
    for (int i = 0; i < 40; ++i) display.MouseMove(1 + i % 2, 1);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    g_step = nullptr;
    EXPECT_EQ(bmpRows, (std::vector<std::string>{"../", "sub/", "a.bmp"}));
    EXPECT_EQ(jpgRows, (std::vector<std::string>{"../", "sub/", "b.JPG"}));
    EXPECT_EQ(afterClick, folder + "b.JPG");
    EXPECT_EQ(innerRows, (std::vector<std::string>{"../", "inner.bmp"}));
    EXPECT_EQ(dlg.GetPathName(), folder + "b.JPG");
    std::filesystem::remove_all(folder);
}

TEST_F(FileDialogTest, MissingFolderListsNothingButTheWayUp) {
    std::vector<std::string> rows;
    g_step = [&](HWND dlg) {
        rows = Rows(GetDlgItem(dlg, kFileListId));
        SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    };
    SetTimer(parent, 1, 0, reinterpret_cast<void*>(&RunStep));
    CFileDialog dlg(TRUE, nullptr, "/nonexistent-velmora/x.bmp", 0, kImageFilter);
    display.SetDeferInput(true);
    for (int i = 0; i < 40; ++i) display.MouseMove(1 + i % 2, 1);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    g_step = nullptr;
    EXPECT_EQ(rows, (std::vector<std::string>{"../"}));
}

TEST_F(FileDialogTest, PlainFunctionForCodeWithoutObjects) {
    std::string path = "unchanged";
    display.QueueFileAnswer("/x/y.jpg");
    EXPECT_TRUE(ShowFileOpenDialog(parent, kImageFilter, nullptr, 0, &path));
    EXPECT_EQ(path, "/x/y.jpg");
    path = "unchanged";
    EXPECT_FALSE(ShowFileOpenDialog(nullptr, nullptr, nullptr, 0, &path));
    EXPECT_EQ(path, "unchanged");
}

}  // namespace
