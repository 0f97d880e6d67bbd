// Test support for the file units: a temporary ZELK_HOME per test, URL and string helpers,
// and small file-system helpers.
#pragma once

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "BaseFileCopy.h"

namespace filetest {

inline std::string Str(CFStringRef s) {
  if (!s) return "<null>";
  CFIndex len = CFStringGetLength(s);
  CFIndex max = CFStringGetMaximumSizeForEncoding(len, kCFStringEncodingUTF8) + 1;
  std::string out(static_cast<size_t>(max), '\0');
  CFStringGetCString(s, out.data(), max, kCFStringEncodingUTF8);
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

inline CFStringRef CF(const std::string& s) {
  return CFStringCreateWithCString(nullptr, s.c_str(), kCFStringEncodingUTF8);
}

inline CFURLRef URL(const std::string& path, bool folder = false) {
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(path.data()),
                                                 static_cast<CFIndex>(path.size()), folder);
}

inline std::string Path(CFURLRef url) {
  if (!url) return "<null>";
  UInt8 buf[2048];
  if (!CFURLGetFileSystemRepresentation(url, true, buf, sizeof buf)) return "<unconvertible>";
  return reinterpret_cast<const char*>(buf);
}

// Releases a CoreFoundation reference at scope end.
template <class T>
struct Owned {
  T ref = nullptr;
  Owned() = default;
  explicit Owned(T r) : ref(r) {}
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  ~Owned() {
    if (ref) CFRelease(ref);
  }
  T* out() { return &ref; }
  T get() const { return ref; }
};

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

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

// Each test runs with ZELK_HOME set to a fresh temporary folder, removed afterwards; the
// XDG variables are cleared so that nothing of the real home can leak in.
class TempHome : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zelk-files-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home = pattern;
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) unsetenv(v);
    setenv("ZELK_HOME", home.c_str(), 1);
  }
  void TearDown() override {
    BaseRemoveItem(home);
    unsetenv("ZELK_HOME");
  }
  std::string Make(const std::string& rel, const std::string& text = "x") {
    std::string p = home + "/" + rel;
    WriteText(p, text);
    return p;
  }
  std::string MakeDir(const std::string& rel) {
    std::string p = home + "/" + rel;
    mkdir(p.c_str(), 0755);
    return p;
  }
  std::string home;
};

}  // namespace filetest
