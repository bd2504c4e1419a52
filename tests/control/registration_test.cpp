#include <gtest/gtest.h>

#include <fstream>

#include "control/module_resources.h"
#include "control/resource_ids.h"
#include "control_fixture.h"
#include "platform/gdi/surface.h"
#include "platform/ole/olereg.h"

namespace {

using namespace win;

using Registration = ControlTest;

std::string Key(const std::string& tail) {
    return std::string(kClassesRoot) + "\\" + tail;
}

TEST_F(Registration, RegisterWritesBothClassesAndTheTypeLibrary) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    RegistryFile r;
    ASSERT_TRUE(r.Load());
    std::string ctrl = ClassRegistryKey(CLSID_Velmora);
    std::string page = ClassRegistryKey(CLSID_VelmoraPropPage);
    std::string lib = TypeLibRegistryKey(LIBID_VELMORALib) + "\\1.0";
    EXPECT_EQ(r.GetValue(ctrl), "Velmora Control");
    EXPECT_EQ(r.GetValue(ctrl + "\\ProgID"), "VELMORA.VelmoraCtrl.1");
    EXPECT_EQ(r.GetValue(ctrl + "\\InprocServer32"), GetModuleFilePath());
    EXPECT_EQ(r.GetValue(ctrl + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(r.GetValue(ctrl + "\\MiscStatus\\1"), "131473");  // 0x20191
    EXPECT_EQ(r.GetValue(ctrl + "\\TypeLib"), StringFromGUID(LIBID_VELMORALib));
    EXPECT_EQ(r.GetValue(ctrl + "\\Version"), "1.0");
    EXPECT_TRUE(r.KeyExists(ctrl + "\\Control"));
    EXPECT_EQ(r.GetValue(ctrl + "\\ToolboxBitmap32"), GetModuleFilePath() + ", 1");
    EXPECT_EQ(r.GetValue(Key("VELMORA.VelmoraCtrl.1\\CLSID")), StringFromGUID(CLSID_Velmora));
    EXPECT_EQ(r.GetValue(page), "Velmora Property Page");
    EXPECT_EQ(r.GetValue(page + "\\InprocServer32", "ThreadingModel"), "Apartment");
    EXPECT_EQ(r.GetValue(Key("VELMORA.VelmoraPropPage.1\\CLSID")),
              StringFromGUID(CLSID_VelmoraPropPage));
    EXPECT_EQ(r.GetValue(lib), "Velmora ActiveX Control module");
    EXPECT_EQ(r.GetValue(lib + "\\0\\win32"), GetModuleFilePath());
    EXPECT_EQ(r.GetValue(InterfaceRegistryKey(DIID__DVelmora)), "_DVelmora");
    EXPECT_EQ(r.GetValue(InterfaceRegistryKey(DIID__DVelmoraEvents)), "_DVelmoraEvents");
}

TEST_F(Registration, UnregisterRemovesEverythingAndRegisteringAgainRestoresIt) {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    RegistryFile r;
    ASSERT_TRUE(r.Load());
    EXPECT_TRUE(r.Keys().empty());
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID(kVelmoraCtrlProgID, &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(CLSIDFromProgID(kVelmoraPropPageProgID, &clsid), CO_E_CLASSSTRING);
    void* object = nullptr;
    EXPECT_EQ(
        CoCreateInstance(CLSID_Velmora, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, &object),
        REGDB_E_CLASSNOTREG);
    ITypeLib* lib = nullptr;
    EXPECT_EQ(LoadRegTypeLib(LIBID_VELMORALib, 1, 0, 0, &lib), TYPE_E_LIBNOTREGISTERED);
    ASSERT_EQ(DllRegisterServer(), S_OK);
    EXPECT_EQ(CLSIDFromProgID(kVelmoraCtrlProgID, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Velmora);
    EXPECT_EQ(LoadRegTypeLib(LIBID_VELMORALib, 1, 0, 0, &lib), S_OK);
    // Registering twice changes nothing.
    r.Load();
    std::size_t keys = r.Keys().size();
    ASSERT_EQ(DllRegisterServer(), S_OK);
    r.Load();
    EXPECT_EQ(r.Keys().size(), keys);
}

TEST_F(Registration, OtherEntriesOfTheRegistryAreKept) {
    RegistryFile r;
    r.Load();
    r.SetValue(Key("Other.Thing\\CLSID"), "", "{00000000-0000-0000-0000-000000000001}");
    ASSERT_TRUE(r.Save());
    ASSERT_EQ(DllRegisterServer(), S_OK);
    ASSERT_EQ(DllUnregisterServer(), S_OK);
    r.Load();
    EXPECT_EQ(r.Keys(), std::vector<std::string>{Key("Other.Thing\\CLSID")});
}

TEST_F(Registration, FailuresGiveTheSelfRegistrationResults) {
    // Nothing can be written: the type library step fails first.
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "file") << "x";
    SetRegistryFilePath((dir_ / "file" / "registry").string());
    EXPECT_EQ(DllRegisterServer(), SELFREG_E_TYPELIB);
    EXPECT_EQ(DllUnregisterServer(), SELFREG_E_TYPELIB);
    SetRegistryFilePath((dir_ / "registry").string());
    // The type library is written, the classes are not.
    int saves = 0;
    SetRegistrySaveHook([&saves] { return ++saves <= 1; });
    EXPECT_EQ(DllRegisterServer(), SELFREG_E_CLASS);
    saves = 0;
    EXPECT_EQ(DllUnregisterServer(), SELFREG_E_CLASS);
    SetRegistrySaveHook(nullptr);
    EXPECT_EQ(DllRegisterServer(), S_OK);
}

TEST_F(Registration, ClassObjectsComeFromTheModuleEvenUnregistered) {
    void* factory = nullptr;
    ASSERT_EQ(DllGetClassObject(CLSID_Velmora, IID_IClassFactory, &factory), S_OK);
    void* object = nullptr;
    ASSERT_EQ(
        static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_IOleObject, &object),
        S_OK);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    static_cast<IOleObject*>(object)->Release();
    static_cast<IClassFactory*>(factory)->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    EXPECT_EQ(DllGetClassObject(DIID__DVelmora, IID_IClassFactory, &factory),
              CLASS_E_CLASSNOTAVAILABLE);
}

// ---- Resources -----------------------------------------------------------------------

TEST(Resources, AboutBoxIsDialog100AsTabulated) {
    EnsureModuleResources();
    const DialogTemplate* t = FindDialogTemplate(IDD_ABOUTBOX_VELMORA);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->cx, 255);
    EXPECT_EQ(t->cy, 149);
    EXPECT_EQ(t->caption, "About Korvane");
    EXPECT_EQ(t->pointSize, 9);
    EXPECT_EQ(t->face, "Times New Roman");
    EXPECT_EQ(t->style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME),
              WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    auto find = [&](const std::string& text) -> const DialogItemTemplate* {
        for (const auto& item : t->items)
            if (item.text == text) return &item;
        return nullptr;
    };
    struct Expected {
        const char* text;
        DialogItemTemplate::Kind kind;
        int x, y, cx, cy;
    } expected[] = {
        {"128", DialogItemTemplate::kIcon, 11, 17, 20, 20},
        {"Reconfigure Vitrual Instrument Array", DialogItemTemplate::kText, 42, 18, 134, 8},
        {"Korvane 1.0", DialogItemTemplate::kText, 43, 31, 119, 8},
        {"20037", DialogItemTemplate::kIcon, 13, 65, 20, 20},
        {"Research Cooperation is welcomed. ", DialogItemTemplate::kText, 43, 126, 171, 8},
        {"OK", DialogItemTemplate::kPushButton, 185, 15, 50, 14},
    };
    for (const Expected& e : expected) {
        const DialogItemTemplate* item = find(e.text);
        ASSERT_NE(item, nullptr) << e.text;
        EXPECT_EQ(item->kind, e.kind) << e.text;
        EXPECT_EQ(item->x, e.x) << e.text;
        EXPECT_EQ(item->y, e.y) << e.text;
        EXPECT_EQ(item->cx, e.cx) << e.text;
        EXPECT_EQ(item->cy, e.cy) << e.text;
    }
    const DialogItemTemplate* ok = find("OK");
    EXPECT_EQ(ok->id, IDOK);
    EXPECT_EQ(ok->style & (BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP),
              BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP);
    EXPECT_EQ(find("Korvane 1.0")->style & (SS_NOPREFIX | WS_GROUP), SS_NOPREFIX | WS_GROUP);
    // Contact lines: 8 high, 12 apart, inside the band from y 43 to 118.
    int contacts = 0;
    for (const auto& item : t->items)
        if (item.kind == DialogItemTemplate::kText && item.x == 42 && item.y >= 43 &&
            item.y + item.cy <= 118) {
            EXPECT_EQ(item.cy, 8);
            EXPECT_EQ((item.y - 43) % 12, 0);
            ++contacts;
        }
    EXPECT_GE(contacts, 1);
}

TEST(Resources, PropertyPageStringsIconsBitmapAndVersion) {
    EnsureModuleResources();
    const DialogTemplate* page = FindDialogTemplate(IDD_PROPPAGE_VELMORA);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->cx, 250);
    EXPECT_EQ(page->cy, 62);
    EXPECT_EQ(page->style & WS_CHILD, WS_CHILD);
    EXPECT_EQ(page->face, "MS Sans Serif");
    EXPECT_EQ(page->pointSize, 8);
    ASSERT_EQ(page->items.size(), 1u);
    EXPECT_EQ(page->items[0].text,
              "TODO: Place controls to manipulate properties of Velmora Control on this dialog.");
    EXPECT_EQ(page->items[0].x, 7);
    EXPECT_EQ(page->items[0].y, 25);
    EXPECT_EQ(page->items[0].cx, 229);
    EXPECT_EQ(page->items[0].cy, 16);
    char text[64];
    const char* strings[][2] = {
        {"1", "Velmora Control"}, {"2", "Velmora Property Page"}, {"200", "General"}};
    for (auto& s : strings) {
        ASSERT_GT(LoadStringA(GetModuleInstance(), std::stoi(s[0]), text, sizeof text), 0);
        EXPECT_STREQ(text, s[1]);
    }
    EXPECT_NE(LoadIconA(GetModuleInstance(), MAKEINTRESOURCEA(128)), nullptr);
    EXPECT_NE(LoadIconA(GetModuleInstance(), MAKEINTRESOURCEA(20037)), nullptr);
    EXPECT_NE(LoadBitmapA(GetModuleInstance(), MAKEINTRESOURCEA(1)), nullptr);
    EXPECT_EQ(GetModuleIconPicture(128, 32).width, 32);
    EXPECT_EQ(GetModuleIconPicture(128, 16).argb.size(), 256u);
    EXPECT_EQ(GetModuleIconPicture(20037, 32).height, 32);
    ModulePicture toolbox = GetModuleBitmapPicture(1);
    EXPECT_EQ(toolbox.width, 16);
    EXPECT_EQ(toolbox.height, 15);
    // The Select IC's boxes: a grey and white frame, black inside edges, white
    // inside; the crossed one has a black cross in the white area.
    HBITMAP emptyBitmap = LoadBitmapA(GetModuleInstance(), MAKEINTRESOURCEA(362));
    HBITMAP crossedBitmap = LoadBitmapA(GetModuleInstance(), MAKEINTRESOURCEA(363));
    PixelView empty{}, crossed{};
    ASSERT_TRUE(GetBitmapPixels(emptyBitmap, &empty));
    ASSERT_TRUE(GetBitmapPixels(crossedBitmap, &crossed));
    ASSERT_EQ(empty.width, 12);
    ASSERT_EQ(empty.height, 13);
    auto at = [](const PixelView& p, int x, int y) { return p.row(y)[x] & 0xFFFFFF; };
    EXPECT_EQ(at(empty, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(at(empty, 1, 0), 0x808080u);
    EXPECT_EQ(at(empty, 1, 1), 0x000000u);
    EXPECT_EQ(at(empty, 5, 5), 0xFFFFFFu);
    EXPECT_EQ(at(empty, 10, 5), 0xC0C0C0u);
    EXPECT_EQ(at(crossed, 5, 5), 0x000000u);  // row 6: G K W W K K K K K W S W
    EXPECT_EQ(at(crossed, 2, 3), 0xFFFFFFu);
    EXPECT_EQ(at(crossed, 3, 3), 0x000000u);
    EXPECT_EQ(at(crossed, 5, 2), 0xFFFFFFu);  // row 3 has no cross
    DeleteObject(emptyBitmap);
    DeleteObject(crossedBitmap);
    ModuleVersion v = GetModuleVersion();
    EXPECT_EQ(v.fileVersion, "1, 0, 0, 1");
    EXPECT_EQ(v.productName, "Velmora ActiveX Control Module");
    EXPECT_EQ(v.originalFilename, "Velmora.OCX");
    EXPECT_TRUE(v.selfRegistering);
    EXPECT_EQ(v.language, 0x0409);
    EXPECT_EQ(v.codePage, 0x04B0);
}

}  // namespace
