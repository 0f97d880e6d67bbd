// Shared helpers of the zip tests: a scratch folder under ZELK_HOME, file and string
// helpers, a reader of an archive's central directory, and running outside programs.
#pragma once

#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CBaseZipReader.h"
#include "CBaseZipWriter.h"
#include "QVZip.h"
#include "ZelkTestSupport.h"

extern char** environ;

namespace ziptest {

namespace fs = std::filesystem;

// A fresh folder per test, with ZELK_HOME pointing at its folder "home". The shared
// temporary home makes and removes it and puts ZELK_HOME back.
class ScratchDir {
 public:
  ScratchDir() {
    fs::create_directories(fPath / "home");
    setenv("ZELK_HOME", (fPath / "home").c_str(), 1);
  }
  const fs::path& Path() const { return fPath; }
  fs::path operator/(const std::string& leaf) const { return fPath / leaf; }

 private:
  zelktest::TempHome fFolder{"qvzip-test"};
  fs::path fPath = fFolder.Path();
};

// Whole files, text, file URLs and folder listings are the shared helpers.
using zelktest::Entries;
using zelktest::FileURL;
using zelktest::ReadFile;
using zelktest::Text;
using zelktest::WriteFile;

// Writes an archive with QVZipArchive from (name, bytes) pairs, in order.
inline void MakeArchive(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  QVZipArchive writer;
  CFHolder<CFStringRef> p(BaseCreateString(path.string()));
  ASSERT_TRUE(writer.openArchive(p.get(), true));
  for (const auto& [name, bytes] : entries) {
    CFHolder<CFStringRef> n(BaseCreateString(name));
    ASSERT_EQ(writer.addToArchive(n.get(), bytes.data(), static_cast<CFIndex>(bytes.size())), 0) << name;
  }
  ASSERT_EQ(writer.closeArchive(), 0);
}

// Reads every entry through the C handle functions: name -> bytes.
inline std::map<std::string, std::string> ReadAll(const fs::path& path) {
  std::map<std::string, std::string> out;
  QVUnzipRef unzip = QVUnzipCreate();
  CFHolder<CFURLRef> url(FileURL(path));
  EXPECT_EQ(QVUnzipOpen(unzip, url.get()), 0);
  for (int err = QVUnzipSetFirstFileCurrent(unzip); err == 0; err = QVUnzipSetNextFileCurrent(unzip)) {
    CFHolder<CFStringRef> name(QVUnzipGetCurrentFileNameCopy(unzip));
    std::string bytes;
    char buffer[1000];
    int32_t count = 0;
    while (QVUnzipReadCurrentFile(unzip, buffer, sizeof buffer, &count) == 0 && count > 0) bytes.append(buffer, count);
    out[Text(name.get())] = bytes;
  }
  QVUnzipRelease(unzip);
  return out;
}

// One central directory record, read straight from the archive's bytes.
struct CentralEntry {
  uint16_t madeBy = 0, flags = 0, method = 0;
  uint32_t dosTime = 0, crc = 0, compressedSize = 0, size = 0, externalAttributes = 0, localOffset = 0;
  std::string name;
  std::string rawData;  // the entry's compressed bytes
};

inline uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b.at(at + static_cast<size_t>(i)));
  return v;
}

// Parses the central directory of a small archive (no zip64, no trailing junk).
inline std::vector<CentralEntry> CentralDirectory(const fs::path& path) {
  std::string b = ReadFile(path);
  std::vector<CentralEntry> out;
  size_t eocd = b.rfind(std::string("PK\x05\x06", 4));
  if (eocd == std::string::npos) return out;
  size_t count = Le(b, eocd + 10, 2);
  size_t at = Le(b, eocd + 16, 4);
  for (size_t i = 0; i < count; ++i) {
    if (Le(b, at, 4) != 0x02014b50) break;
    CentralEntry e;
    e.madeBy = static_cast<uint16_t>(Le(b, at + 4, 2));
    e.flags = static_cast<uint16_t>(Le(b, at + 8, 2));
    e.method = static_cast<uint16_t>(Le(b, at + 10, 2));
    e.dosTime = Le(b, at + 12, 4);
    e.crc = Le(b, at + 16, 4);
    e.compressedSize = Le(b, at + 20, 4);
    e.size = Le(b, at + 24, 4);
    size_t nameLen = Le(b, at + 28, 2), extraLen = Le(b, at + 30, 2), commentLen = Le(b, at + 32, 2);
    e.externalAttributes = Le(b, at + 38, 4);
    e.localOffset = Le(b, at + 42, 4);
    e.name = b.substr(at + 46, nameLen);
    size_t local = e.localOffset;
    size_t dataAt = local + 30 + Le(b, local + 26, 2) + Le(b, local + 28, 2);
    e.rawData = b.substr(dataAt, e.compressedSize);
    out.push_back(e);
    at += 46 + nameLen + extraLen + commentLen;
  }
  return out;
}

// Runs a program with fixed arguments (no shell); returns its exit status, or -1
// when it could not be started. Standard output goes to *output when given.
inline int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr,
                      const char* workDir = nullptr) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  if (workDir) posix_spawn_file_actions_addchdir_np(&actions, workDir);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  std::string out;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  if (err != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool Executable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

// qvtool from this build tree (beside core/, under tools/qvtool/), when it was built.
inline std::string QVTool() {
  char self[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return {};
  self[n] = '\0';
  fs::path tool = fs::path(self).parent_path().parent_path() / "tools/qvtool/qvtool";
  return Executable(tool.string()) ? tool.string() : std::string();
}

}  // namespace ziptest
