// The notes of saves in progress: what a killed save left (its temporary file beside the target,
// its replacement folder) goes at the next start at once, and nothing else does.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BasePendingWrites.h"
#include "FileTestSupport.h"
#include "QVFileMgr.h"

using namespace filetest;

namespace {

class PendingWrites : public TempHome {
 protected:
  std::vector<std::string> Notes() { return Entries(BasePendingWritesFolder()); }
};

TEST_F(PendingWrites, WhatAKilledSaveLeftGoesAtTheNextStartAndNothingElse) {
  // This process's first note sweeps (as a start does): done here, before the killed save.
  QVFileMgrForgetPendingWrite(
      QVFileMgrNotePendingWrite((home + "/.first.jpg." + std::to_string(getpid()) + "-x").c_str()));
  const std::string user = Make("photo.jpg", "the user's photo");
  const std::string other = Make(".notes.txt", "a hidden file of the user's");
  int fromChild[2];
  ASSERT_EQ(pipe(fromChild), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A save killed half-way: its copy beside the target and a replacement folder with a file,
    // both noted; and a note that names what is no temporary item of this process.
    const std::string pid = std::to_string(getpid());
    const std::string copy = home + "/.photo.jpg." + pid + "-ab12CD34.jpg";
    if (QVFileMgrNotePendingWrite(copy.c_str()) == 0) _exit(2);
    WriteFile(copy, "half a photo");
    CFHolder<CFURLRef> onVolume(FileURL(user)), temp;
    if (QVFileMgrCreateUniqueFileNameTemp(onVolume.get(), CFSTR("photo.jpg"), nullptr, temp.out()) != 0) _exit(3);
    WriteFile(Path(temp.get()), "half another");
    if (QVFileMgrNotePendingWrite(user.c_str()) == 0 || QVFileMgrNotePendingWrite(other.c_str()) == 0) _exit(4);
    const std::string folder = Path(temp.get()).substr(0, Path(temp.get()).rfind('/'));
    const std::string report = copy + "\n" + folder + "\n";
    if (write(fromChild[1], report.data(), report.size()) != ssize_t(report.size())) _exit(5);
    raise(SIGKILL);
  }
  close(fromChild[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(fromChild[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
  close(fromChild[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the child exited with " << WEXITSTATUS(status);
  const std::string copy = report.substr(0, report.find('\n'));
  const std::string folder = report.substr(copy.size() + 1, report.size() - copy.size() - 2);
  ASSERT_TRUE(Exists(copy));
  ASSERT_TRUE(Exists(folder));
  EXPECT_NE(folder.find("/zelk-replace-" + std::to_string(child) + "-"), std::string::npos) << folder;

  // A save of this running process, noted too, stays.
  const std::string mine = home + "/.photo.jpg." + std::to_string(getpid()) + "-Zz9900aa.jpg";
  const uint64_t note = QVFileMgrNotePendingWrite(mine.c_str());
  ASSERT_NE(note, 0u);
  WriteFile(mine, "being written");
  EXPECT_EQ(Notes().size(), 5u);

  EXPECT_EQ(QVFileMgrRemoveAbandonedWrites(), 2);
  EXPECT_FALSE(Exists(copy));
  EXPECT_FALSE(Exists(folder));
  EXPECT_EQ(ReadFile(user), "the user's photo");
  EXPECT_EQ(ReadFile(other), "a hidden file of the user's");
  EXPECT_EQ(ReadFile(mine), "being written");
  EXPECT_EQ(Notes().size(), 1u) << "the killed process's notes went, this one's stayed";
  QVFileMgrForgetPendingWrite(note);
  EXPECT_TRUE(Notes().empty());
  EXPECT_EQ(Mode(BasePendingWritesFolder()), 0700u);
}

}  // namespace
