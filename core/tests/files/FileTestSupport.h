// Test support for the file units: a temporary ZELK_HOME per test with files and folders
// made in it, and the shared helpers the tests use.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "ZelkTestSupport.h"

namespace filetest {

// Text, file URLs and paths, whole files, folder listings and modes are the shared helpers.
using zelktest::Entries;
using zelktest::Exists;
using zelktest::FileURL;
using zelktest::Mode;
using zelktest::Path;
using zelktest::ReadFile;
using zelktest::Text;
using zelktest::WriteFile;

// Each test runs with ZELK_HOME set to a fresh temporary folder, removed afterwards.
class TempHome : public ::testing::Test {
 protected:
  std::string Make(const std::string& rel, const std::string& text = "x") {
    std::string p = home + "/" + rel;
    WriteFile(p, text);
    return p;
  }
  std::string MakeDir(const std::string& rel) {
    std::string p = home + "/" + rel;
    mkdir(p.c_str(), 0755);
    return p;
  }
  zelktest::TempHome fHome{"zelk-files-test"};
  std::string home = fHome.Path();
};

}  // namespace filetest
