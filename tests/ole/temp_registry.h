// Points the registry at a file in a fresh temporary folder for one test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/ole/registry.h"

class TempRegistry : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora-registry-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        path_ = (dir_ / "sub" / "registry").string();
        win::SetRegistryFilePath(path_);
    }
    void TearDown() override {
        win::SetRegistrySaveHook(nullptr);
        win::SetRegistryFilePath("");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    std::string path_;
};
