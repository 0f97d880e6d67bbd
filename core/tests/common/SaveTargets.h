// The destinations every save route is tried against: files whose permission bits a save keeps,
// what no save may replace (a read-only file, a FIFO, a folder), and links, which a save replaces
// as names, never writing through them.
#pragma once

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ReadTestFile.h"

namespace zelktest {

// What the files made here hold before a save; a refused save leaves exactly this.
inline const std::string kSaveTargetBytes = "kept as it was";

struct SaveTarget {
  std::string name;
  std::function<void(const std::string& path)> make;  // what stands at the path before the save
  int result;                                         // what the save answers
  mode_t mode;  // what stands there after: the file type and permission bits (S_IFREG alone: a
                // new file, whatever its bits)
};

inline void MakeSaveTargetFile(const std::string& path, mode_t mode) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << kSaveTargetBytes;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// Two writable files (0600 and, named sharedName, 0640) that are replaced with their modes kept;
// a 0444 file refused with EACCES; a FIFO refused with EINVAL and a folder with EISDIR; a link to
// /dev/null and a dangling link replaced by the new file, the link itself.
inline std::vector<SaveTarget> SaveTargets(const std::string& sharedName) {
  return {
      {"private.psd", [](const std::string& p) { MakeSaveTargetFile(p, 0600); }, 0, S_IFREG | 0600},
      {sharedName, [](const std::string& p) { MakeSaveTargetFile(p, 0640); }, 0, S_IFREG | 0640},
      {"readonly.psd", [](const std::string& p) { MakeSaveTargetFile(p, 0444); }, EACCES, S_IFREG | 0444},
      {"fifo.psd", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, EINVAL, S_IFIFO | 0644},
      {"folder.psd", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0700), 0); }, EISDIR, S_IFDIR | 0700},
      {"null.psd", [](const std::string& p) { ASSERT_EQ(::symlink("/dev/null", p.c_str()), 0); }, 0, S_IFREG},
      {"dangling.psd", [](const std::string& p) { ASSERT_EQ(::symlink((p + ".nowhere").c_str(), p.c_str()), 0); }, 0,
       S_IFREG},
  };
}

// What stands at path after the save to target: its type and mode (a link still the same link),
// and a file's bytes: those it held when the save was refused, others when it was written.
inline void ExpectSaveTargetAfter(const SaveTarget& target, const std::string& path) {
  struct stat info {};
  ASSERT_EQ(::lstat(path.c_str(), &info), 0) << path;
  if ((target.mode & 07777) == 0) {
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself is replaced by the new file";
    EXPECT_GT(info.st_size, 0);
    EXPECT_NE(::access((path + ".nowhere").c_str(), F_OK), 0) << "nothing is made where a link pointed";
    return;
  }
  EXPECT_EQ(info.st_mode & (S_IFMT | 07777), target.mode);
  if (S_ISREG(target.mode) && target.result != 0) {
    EXPECT_EQ(ReadFile(path), kSaveTargetBytes);
  } else if (S_ISREG(target.mode)) {
    EXPECT_NE(info.st_size, off_t(kSaveTargetBytes.size()));
  }
}

// Saves with save(path) to each of SaveTargets, a new name and a new name of 255 bytes, all in
// folder (made empty by the caller): each written or refused (answering refused) as the table
// says, and nothing temporary left beside them.
inline void ExpectSavesToEachTarget(const std::string& folder, int refused,
                                    const std::function<int(const std::string& path)>& save) {
  std::vector<SaveTarget> targets = SaveTargets("shared.plist");
  targets.push_back({"new.plist", [](const std::string&) {}, 0, S_IFREG | 0644});  // 0666 less the umask
  targets.push_back({std::string(249, 'n') + ".plist", [](const std::string&) {}, 0, S_IFREG | 0644});
  const mode_t mask = ::umask(022);
  for (const SaveTarget& target : targets) {
    SCOPED_TRACE(target.name.substr(0, 40));
    const std::string path = folder + "/" + target.name;
    target.make(path);
    EXPECT_EQ(save(path), target.result ? refused : 0);
    ExpectSaveTargetAfter(target, path);
  }
  ::umask(mask);
  std::vector<std::string> left;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir))
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") left.push_back(entry->d_name);
    ::closedir(dir);
  }
  EXPECT_EQ(left.size(), targets.size()) << "only the targets stand in the folder";
}

}  // namespace zelktest
