// A temporary folder that ZELK_HOME points at for the life of a test, removed afterwards,
// and file URLs inside it.
#pragma once

#include <CoreFoundation/CFURL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

class TempHome {
 public:
  TempHome() {
    char pattern[] = "/tmp/zelk-streams-XXXXXX";
    const char* made = mkdtemp(pattern);
    EXPECT_NE(made, nullptr);
    fPath = made ? made : "/tmp";
    setenv("ZELK_HOME", fPath.c_str(), 1);
  }
  ~TempHome() {
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
    unsetenv("ZELK_HOME");
  }
  const std::string& path() const { return fPath; }
  std::string file(const std::string& name) const { return fPath + "/" + name; }
  // A new file URL (caller releases).
  CFURLRef url(const std::string& name) const {
    std::string p = file(name);
    return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(p.c_str()),
                                                   static_cast<CFIndex>(p.size()), false);
  }

 private:
  std::string fPath;
};
