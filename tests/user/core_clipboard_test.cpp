// The clipboard and global memory, resources and run-time libraries.
#include <cstring>

#include "core_fixture.h"
#include "platform/user/clipboard.h"
#include "platform/user/libraries.h"
#include "platform/user/resources.h"

namespace win::testing {
namespace {

HGLOBAL TextBlock(const char* text) {
    std::size_t n = std::strlen(text) + 1;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(h), text, n);
    GlobalUnlock(h);
    return h;
}

TEST_F(CoreTest, ClipboardTextAndBitmapRoundTrip) {
    int hookCalls = 0;
    SetClipboardChangedHook([&] { ++hookCalls; });
    DWORD seq = GetClipboardSequence();
    int published = display.ClipboardChanges();
    ASSERT_TRUE(OpenClipboard(top));
    EXPECT_FALSE(OpenClipboard(top));  // already open
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL text = TextBlock("X\tY\r\n1\t2\r\n");
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
    HBITMAP bm = CreateBitmap(4, 3, 1, 32, nullptr);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bm), bm);
    EXPECT_EQ(hookCalls, 0);  // announced when closed
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(display.ClipboardChanges(), published + 1);
    EXPECT_EQ(GetClipboardSequence(), seq + 1);
    EXPECT_EQ(GetClipboardText().value_or(""), "X\tY\r\n1\t2\r\n");
    EXPECT_EQ(GetClipboardBitmap(), bm);

    ASSERT_TRUE(OpenClipboard(nullptr));
    auto got = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    ASSERT_EQ(got, text);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(got)), "X\tY\r\n1\t2\r\n");
    GlobalUnlock(got);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EmptyClipboard();  // the clipboard frees what it owned
    CloseClipboard();
    EXPECT_EQ(GlobalSize(text), 0u);
    EXPECT_EQ(GetObjectType(bm), 0u);
    EXPECT_FALSE(GetClipboardText().has_value());
    SetClipboardChangedHook({});
}

TEST_F(CoreTest, ClipboardRefusesWhatItCannotTake) {
    HGLOBAL text = TextBlock("kept");
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), nullptr);  // not open: the caller keeps it
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GlobalSize(text), 5u);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(SetClipboardData(CF_TEXT, reinterpret_cast<HANDLE>(0x1234)), nullptr);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, text), nullptr);  // not a bitmap
    EXPECT_EQ(SetClipboardData(99, text), nullptr);
    EXPECT_FALSE(SetClipboardTextFromDesktop("x"));  // the application has it open
    CloseClipboard();
    GlobalFree(text);
    // Text without a terminating NUL is read within its block.
    HGLOBAL raw = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(raw), "abc", 3);
    GlobalUnlock(raw);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, raw);
    CloseClipboard();
    EXPECT_EQ(GetClipboardText().value_or(""), "abc");
    EXPECT_TRUE(SetClipboardTextFromDesktop("from the desktop"));
    EXPECT_EQ(GetClipboardText().value_or(""), "from the desktop");
}

TEST(GlobalMemory, BlocksAreBoundedAndHandlesChecked) {
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, kMaxGlobalBlock + 1), nullptr);
    HGLOBAL zero = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(GlobalLock(zero), nullptr);  // nothing to lock in an empty block
    EXPECT_EQ(GlobalSize(zero), 0u);
    EXPECT_EQ(GlobalFree(zero), nullptr);
    EXPECT_EQ(GlobalFree(zero), zero);  // a second free fails
    HGLOBAL h = GlobalAlloc(GHND, 16);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[15], 0);
    EXPECT_FALSE(GlobalUnlock(h));  // unlocked now
    EXPECT_FALSE(GlobalUnlock(h));
    GlobalFree(h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalLock(reinterpret_cast<HGLOBAL>(0x99)), nullptr);
}

TEST_F(CoreTest, ResourcesAreServedByIdWithBoundedCopies) {
    RegisterStringResource(200, "Velmora Control");
    char buf[8];
    EXPECT_EQ(LoadStringA(nullptr, 200, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Velmora");
    EXPECT_EQ(LoadStringA(nullptr, 201, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(LoadStringA(nullptr, 200, buf, 0), 0);

    EXPECT_FALSE(RegisterBitmapResource(1, 0, 5, {}));
    EXPECT_FALSE(RegisterBitmapResource(1, 2, 2, {1, 2, 3}));
    EXPECT_FALSE(RegisterBitmapResource(1, kMaxResourceSide + 1, 1,
                                        std::vector<std::uint32_t>(kMaxResourceSide + 1)));
    ASSERT_TRUE(RegisterBitmapResource(362, 2, 1, {0x00FF0000, 0x000000FF}));
    HBITMAP bm = LoadBitmapA(nullptr, MAKEINTRESOURCEA(362));
    ASSERT_NE(bm, nullptr);
    HDC mem = CreateCompatibleDC(nullptr);
    SelectObject(mem, bm);
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 255));
    DeleteDC(mem);
    DeleteObject(bm);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(363)), nullptr);
    EXPECT_EQ(LoadBitmapA(nullptr, "named"), nullptr);

    // Icons: transparent where alpha is 0.
    ASSERT_TRUE(RegisterIconResource(128, 2, 1, {0xFF00FF00, 0x00FFFFFF}));
    HICON icon = LoadIconA(nullptr, MAKEINTRESOURCEA(128));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCEA(128)), icon);  // shared
    HDC hdc = GetDC(top);
    ASSERT_TRUE(DrawIcon(hdc, 3, 4, icon));
    ReleaseDC(top, hdc);
    EXPECT_EQ(display.WindowPixel(top, 3, 4), RGB(0, 255, 0));
    EXPECT_EQ(display.WindowPixel(top, 4, 4), display.WindowPixel(top, 50, 50));
    EXPECT_FALSE(DrawIcon(hdc, 0, 0, reinterpret_cast<HICON>(0x5)));
    ClearResources();
    EXPECT_FALSE(DrawIcon(GetDC(nullptr), 0, 0, icon));
}

TEST(Libraries, GradientFillIsFoundUnlessTheLibraryIsUnavailable) {
    struct Case {
        const char* name;
        bool found;
    };
    for (const Case& c : {Case{"msimg32.dll", true}, Case{"MSIMG32.DLL", true},
                          Case{"msimg32", true}, Case{"user32.dll", false}, Case{"", false}}) {
        SCOPED_TRACE(c.name);
        HMODULE m = LoadLibraryA(c.name);
        EXPECT_EQ(m != nullptr, c.found);
        if (m) {
            EXPECT_EQ(GetProcAddress(m, "GradientFill"), reinterpret_cast<void*>(&GradientFill));
            EXPECT_EQ(GetProcAddress(m, "AlphaBlend"), nullptr);
            EXPECT_TRUE(FreeLibrary(m));
        }
    }
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    SetLibraryAvailable("msimg32.dll", false);
    EXPECT_EQ(LoadLibraryA("msimg32.dll"), nullptr);
    SetLibraryAvailable("msimg32.dll", true);
    HMODULE m = LoadLibraryA("msimg32.dll");
    EXPECT_NE(m, nullptr);
    FreeLibrary(m);
    EXPECT_FALSE(FreeLibrary(m));  // freed once only
}

}  // namespace
}  // namespace win::testing
