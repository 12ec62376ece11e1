/*
 * SetUp leaves an empty folder and only names the file in path_, so each derived test decides how
 * the store first comes to exist.
 */
#pragma once
// A fresh folder per test holding the store's file, removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/store/store.h"

namespace plimora {

class StoreFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("plimora-store-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An earlier process with the same id may have left files here; a missing folder is no error.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    path_ = StorePath(dir_.string());
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
  std::string path_;
};

}  // namespace plimora
