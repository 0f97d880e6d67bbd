// Test support for the file units: a temporary ZELK_HOME per test and small file-system
// helpers.
#pragma once

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ZelkTestSupport.h"

namespace filetest {

// Text, file URLs and paths, reference holders and whole files are the shared helpers.
using zelktest::FileURL;
using zelktest::Path;
using zelktest::ReadFile;
using zelktest::Text;
using zelktest::WriteFile;

inline bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

inline mode_t Mode(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

inline std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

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
