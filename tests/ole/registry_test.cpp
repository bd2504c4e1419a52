#include "platform/ole/registry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "temp_registry.h"

namespace {

using win::RegistryFile;

TEST(GUIDText, RoundTripsAndRejectsMalformedText) {
    win::GUID g{0x712749E5, 0x5EE1, 0x40FE, {0xAF, 0xAE, 0x77, 0xFB, 0xFD, 0xE7, 0x00, 0x10}};
    EXPECT_EQ(win::StringFromGUID(g), "{712749E5-5EE1-40FE-AFAE-77FBFDE70010}");
    EXPECT_EQ(win::GUIDFromString("{712749e5-5ee1-40fe-afae-77fbfde70010}"), g);
    for (const char* bad :
         {"", "{712749E5-5EE1-40FE-AFAE-77FBFDE7001}", "712749E5-5EE1-40FE-AFAE-77FBFDE70010",
          "{712749E5+5EE1-40FE-AFAE-77FBFDE70010}", "{712749G5-5EE1-40FE-AFAE-77FBFDE70010}"})
        EXPECT_FALSE(win::GUIDFromString(bad).has_value()) << bad;
}

TEST(RegistryLocation, FollowsXdgConfigHomeThenHome) {
    std::string savedXdg = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    win::SetRegistryFilePath("");
    setenv("XDG_CONFIG_HOME", "/x/config", 1);
    EXPECT_EQ(win::GetRegistryFilePath(), "/x/config/velmora/registry");
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(win::GetRegistryFilePath(), "/home/u/.config/velmora/registry");
    setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(win::GetRegistryFilePath(), "/home/u/.config/velmora/registry");
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(win::GetRegistryFilePath(), "");
    RegistryFile nowhere;
    EXPECT_FALSE(nowhere.Load());
    EXPECT_FALSE(nowhere.Save());
    win::SetRegistryFilePath("/elsewhere/reg");
    EXPECT_EQ(win::GetRegistryFilePath(), "/elsewhere/reg");
    win::SetRegistryFilePath("");
    if (!savedXdg.empty()) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
}

using Registry = TempRegistry;

TEST_F(Registry, AMissingFileIsAnEmptyRegistryAndSavingCreatesTheFolder) {
    RegistryFile r;
    ASSERT_TRUE(r.Load());
    EXPECT_TRUE(r.Keys().empty());
    r.SetValue("HKEY_CLASSES_ROOT\\A", "", "default");
    ASSERT_TRUE(r.Save());
    EXPECT_TRUE(std::filesystem::exists(path_));
}

TEST_F(Registry, ValuesRoundTripThroughTheFileWithEscapes) {
    RegistryFile r;
    r.Load();
    r.SetValue("HKEY_CLASSES_ROOT\\K", "", "quote \" back \\ newline \n end");
    r.SetValue("HKEY_CLASSES_ROOT\\K", "Name \"x\"", "=[]");
    r.SetValue("HKEY_CLASSES_ROOT\\K\\Empty", "", "");
    ASSERT_TRUE(r.Save());
    RegistryFile again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.GetValue("hkey_classes_root\\k"), "quote \" back \\ newline \n end");
    EXPECT_EQ(again.GetValue("HKEY_CLASSES_ROOT\\K", "name \"X\""), "=[]");
    EXPECT_EQ(again.GetValue("HKEY_CLASSES_ROOT\\K\\Empty"), "");
    EXPECT_FALSE(again.GetValue("HKEY_CLASSES_ROOT\\K", "other").has_value());
}

TEST_F(Registry, DeleteTreeRemovesTheKeyAndEverythingBelowOnly) {
    RegistryFile r;
    r.Load();
    r.SetValue("R\\A", "", "1");
    r.SetValue("R\\A\\B", "", "2");
    r.SetValue("R\\AB", "", "3");  // a sibling whose name begins alike
    EXPECT_TRUE(r.KeyExists("R"));
    r.DeleteTree("r\\a");
    EXPECT_FALSE(r.KeyExists("R\\A"));
    EXPECT_FALSE(r.KeyExists("R\\A\\B"));
    EXPECT_TRUE(r.KeyExists("R\\AB"));
}

TEST_F(Registry, GarbledLinesAreSkipped) {
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    std::ofstream(path_) << "junk line\n[K]\n@=\"ok\"\n\"unterminated=\"x\n\"n\"=\"v\"\n[\n"
                         << std::string(5000, '[') << "\n";
    RegistryFile r;
    ASSERT_TRUE(r.Load());
    EXPECT_EQ(r.GetValue("K"), "ok");
    EXPECT_EQ(r.GetValue("K", "n"), "v");
}

TEST_F(Registry, SavingFailsWhereNoFileCanBeWritten) {
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "plainfile") << "x";
    win::SetRegistryFilePath((dir_ / "plainfile" / "registry").string());
    RegistryFile r;
    r.Load();
    r.SetValue("K", "", "v");
    EXPECT_FALSE(r.Save());
    win::SetRegistryFilePath(path_);
    win::SetRegistrySaveHook([] { return false; });
    EXPECT_FALSE(r.Save());
    win::SetRegistrySaveHook(nullptr);
    EXPECT_TRUE(r.Save());
}

}  // namespace
