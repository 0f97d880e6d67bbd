// Saving through the image-format C interface: the target is replaced through a temporary
// file with its permissions kept, a failed save leaves it as it was, and the XMP sidecar is
// removed only when the writer stored the metadata in the file.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <string>
#include <vector>

#include "DocTestLog.h"
#include "ImageFormatTestSupport.h"
#include "QVDoc.h"
#include "QVFileMgr.h"
#include "QVImageFormat.h"
#include "QVImageFormatCalls.h"

using namespace imageformattest;

namespace {

// The folder's entries; the scratch folder is also ZELK_HOME, whose ".local" (the notes of saves
// in progress among its data) is the home's, not something a save left.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      const std::string name = e->d_name;
      if (name != "." && name != ".." && name != ".local") names.push_back(name);
    }
    closedir(dir);
  }
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

struct Removals {
  static inline int count = 0;
  static inline int result = 0;
  static inline std::string lastPath;
  static int Remove(CFURLRef url) {
    ++count;
    char path[4096];
    CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path);
    lastPath = path;
    return result;
  }
};

class ImageFormatSave : public ::testing::Test {
 protected:
  void SetUp() override {
    fOldUmask = umask(027);
    fOldRemover = ImageFormatSetSidecarRemover(&Removals::Remove);
    Removals::count = 0;
    Removals::result = 0;
  }
  void TearDown() override {
    ImageFormatSetSidecarRemover(fOldRemover);
    umask(fOldUmask);
    QVDocRelease(fDoc);
  }
  int Save(const std::string& path, QVImageFormatOptionsRef options = nullptr) {
    CFURLRef url = Url(path);
    int err = QVImageFormatSaveDoc(url, kQVImageFormatPNG, options, fDoc, nullptr);
    CFRelease(url);
    return err;
  }

  ScratchFolder fFolder;
  ScriptedKind<ImageFormatKind::PNG> fPng;
  QVDocRef fDoc = QVDocCreate();
  mode_t fOldUmask = 0;
  ImageFormatSidecarRemover fOldRemover = nullptr;
};

TEST_F(ImageFormatSave, NewFileGetsTheUmaskModeAndNoTemporaryIsLeft) {
  const std::string target = fFolder.Path("new.png");
  ASSERT_EQ(Save(target), 0);
  EXPECT_EQ(ReadFile(target), "new contents");
  EXPECT_EQ(ModeOf(target), 0640u) << "0666 less the umask 027";
  EXPECT_NE(gScript.openedPath, target) << "the writer writes a temporary file, not the target";
  EXPECT_EQ(gScript.openedPath.rfind(fFolder.Folder() + "/.", 0), 0u) << "beside the target, hidden";
  EXPECT_EQ(FolderEntries(fFolder.Folder()), std::vector<std::string>{"new.png"});
  EXPECT_EQ(FolderEntries(fFolder.Path(".local/share/Zelk/pending-writes")), std::vector<std::string>{})
      << "the note of the save in progress went with it";
}

TEST_F(ImageFormatSave, ReplacedFileKeepsItsMode) {
  const std::string target = fFolder.Path("kept.png");
  WriteFile(target, "old contents");
  ASSERT_EQ(chmod(target.c_str(), 0604), 0);
  ASSERT_EQ(Save(target), 0);
  EXPECT_EQ(ReadFile(target), "new contents");
  EXPECT_EQ(ModeOf(target), 0604u);
  EXPECT_EQ(FolderEntries(fFolder.Folder()).size(), 1u);
}

TEST_F(ImageFormatSave, FailedSaveLeavesTheOldFileByteIdentical) {
  const std::string target = fFolder.Path("precious.png");
  const std::string old("old\0contents\xff", 13);
  WriteFile(target, old);
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  gScript.saveResult = 1003;
  DocLogCapture log;
  EXPECT_EQ(Save(target), 1003);
  EXPECT_EQ(ReadFile(target), old);
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_EQ(FolderEntries(fFolder.Folder()), std::vector<std::string>{"precious.png"}) << "temporary removed";
  EXPECT_EQ(Removals::count, 0);
  EXPECT_GE(log.Events(1003), 1);
}

TEST_F(ImageFormatSave, SaveIntoAMissingFolderFailsWithoutWriting) {
  DocLogCapture log;
  EXPECT_EQ(Save(fFolder.Path("no/such/folder/x.png")), ENOENT);
  EXPECT_EQ(gScript.opened, 0);
}

TEST_F(ImageFormatSave, EachKindOfTargetIsReplacedAsAnEntryOrRefusedBeforeAByte) {
  // Both writers (a document, plain bytes) over every kind of name: a regular file or a new name
  // is replaced; a link, live, dangling or to a device, is itself replaced by the new file and
  // what it points to stays as it was; a FIFO, a folder and a read-only file are refused with
  // nothing written. A name of the longest length a folder takes saves too.
  const std::string longName = std::string(NAME_MAX - 4, 'n') + ".png";
  struct Case {
    const char* what;
    std::string name;
    int expected;
  } cases[] = {
      {"regular file", "plain.png", 0},       {"new name", "new.png", 0},
      {"live link", "live.png", 0},           {"dangling link", "dangling.png", 0},
      {"device link", "device.png", 0},       {"FIFO", "fifo.png", EINVAL},
      {"folder", "folder.png", EISDIR},       {"read-only file", "readonly.png", EACCES},
      {"longest name", longName, 0},          {"longest name, replaced", longName, 0},
  };
  int index = 0;
  for (const bool bytes : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (bytes ? " (bytes)" : " (document)"));
      const std::string folder = fFolder.Path("case" + std::to_string(index++));
      ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
      const std::string target = folder + "/" + c.name, pointed = folder + "/pointed";
      const std::string what = c.what;
      if (what == "regular file" || what == "longest name, replaced") WriteFile(target, "old");
      if (what == "live link") {
        WriteFile(pointed, "old");
        ASSERT_EQ(chmod(pointed.c_str(), 0604), 0);
      }
      if (what == "live link" || what == "dangling link") ASSERT_EQ(symlink(pointed.c_str(), target.c_str()), 0);
      if (what == "device link") ASSERT_EQ(symlink("/dev/null", target.c_str()), 0);
      if (what == "FIFO") ASSERT_EQ(mkfifo(target.c_str(), 0644), 0);
      if (what == "folder") ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
      if (what == "read-only file") {
        WriteFile(target, "old");
        ASSERT_EQ(chmod(target.c_str(), 0444), 0);
      }
      DocLogCapture log;
      int err = 0;
      if (bytes) {
        CFURLRef url = Url(target);
        CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>("new contents"), 12);
        err = QVImageFormatSaveData(url, data);
        CFRelease(data);
        CFRelease(url);
      } else {
        err = Save(target);
      }
      EXPECT_EQ(err, c.expected);
      struct stat st {};
      ASSERT_EQ(lstat(target.c_str(), &st), 0);
      if (c.expected == 0) {
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "the name now holds the new file itself";
        EXPECT_EQ(ReadFile(target), "new contents");
      } else if (what == "read-only file") {
        EXPECT_EQ(ReadFile(target), "old");
      } else {
        EXPECT_EQ(S_ISFIFO(st.st_mode), what == "FIFO");
        EXPECT_EQ(S_ISDIR(st.st_mode), what == "folder");
      }
      if (what == "live link") {
        EXPECT_EQ(ReadFile(pointed), "old") << "what the link pointed to is untouched";
        EXPECT_EQ(ModeOf(pointed), 0604u);
      }
      if (what == "dangling link") EXPECT_NE(access(pointed.c_str(), F_OK), 0) << "nothing made where it pointed";
      std::vector<std::string> left = FolderEntries(folder);
      left.erase(std::remove(left.begin(), left.end(), "pointed"), left.end());
      EXPECT_EQ(left, std::vector<std::string>{c.name}) << "no temporary file is left";
    }
  }
}

TEST_F(ImageFormatSave, CopiesLeftByAStoppedWriteGoWithTheNextWriteOfTheFile) {
  // A write killed part-way leaves its hidden copy ".photo.png.<pid>-<8 letters or digits>.png"
  // (before the process id was in the name, ".photo.png.<8 letters or digits>.png"). The next
  // write of photo.png removes those of its own whose process has ended at once, and those of
  // the older name that have stood unchanged past the grace period; everything else stays.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const std::string dead = std::to_string(ended), alive = std::to_string(getppid());
  struct Entry {
    std::string name;
    char kind;  // 'f' file, 'l' link, 'd' folder
    bool old;
    bool goes;
  } entries[] = {
      {".photo.png." + dead + "-ab12CD34.png", 'f', false, true},   // a killed write's copy: at once
      {".photo.png." + dead + "-Zz9900aa.png", 'f', true, true},    // another one
      {".photo.png." + alive + "-ab12CD34.png", 'f', true, false},  // a running process's
      {".photo.png." + dead + "-ab12CD3.png", 'f', false, false},   // not of the pattern: a short tag
      {".photo.png." + dead + "-ab12CD34.jpg", 'f', false, false},  // nor another extension
      {".other.png." + dead + "-ab12CD34.png", 'f', false, false},  // another file's copy
      {".photo.png." + dead + "-ab12CD36.png", 'l', false, false},  // a link is never a copy
      {".photo.png.ab12CD34.png", 'f', true, true},                 // an older name's, past the grace
      {".photo.png.Zz9900aa.png", 'f', true, true},                 // another one
      {".photo.png.ab12CD35.png", 'f', false, false},               // a write may still be making it
      {".photo.png.ab12CD3.png", 'f', true, false},                 // not of the pattern: a short tag
      {".photo.png.ab12-D34.png", 'f', true, false},                // nor a tag of other characters
      {".photo.png.ab12CD34.jpg", 'f', true, false},                // nor another extension
      {"photo.png.ab12CD34.png", 'f', true, false},                 // nor a name that is not hidden
      {".other.png.ab12CD34.png", 'f', true, false},                // another file's copy
      {".photo.png.ab12CD36.png", 'l', true, false},                // a link is never a copy
      {".photo.png.ab12CD37.png", 'd', true, false},                // nor a folder
  };
  const std::string target = fFolder.Path("photo.png");
  WriteFile(target, "old");
  const std::string elsewhere = fFolder.Path("elsewhere");
  WriteFile(elsewhere, "kept");
  std::vector<std::string> expected{"elsewhere", "photo.png"};
  for (const Entry& e : entries) {
    const std::string path = fFolder.Path(e.name);
    if (e.kind == 'f') WriteFile(path, "part of a photo");
    if (e.kind == 'l') {
      ASSERT_EQ(symlink(elsewhere.c_str(), path.c_str()), 0);
    }
    if (e.kind == 'd') {
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    }
    if (e.old) {
      const timespec times[2] = {{time(nullptr) - kQVFileMgrStaleCopySeconds - 60, 0},
                                 {time(nullptr) - kQVFileMgrStaleCopySeconds - 60, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    if (!e.goes) expected.push_back(e.name);
  }
  ASSERT_EQ(Save(target), 0);
  EXPECT_EQ(ReadFile(target), "new contents");
  EXPECT_EQ(ReadFile(elsewhere), "kept");
  std::vector<std::string> left = FolderEntries(fFolder.Folder());
  std::sort(left.begin(), left.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
}

TEST_F(ImageFormatSave, SidecarRemovedOnlyWhenTheWriterStoredTheMetadata) {
  struct Case {
    const char* what;
    bool wroteMetaData;
    bool noMetaDataOption;
    int removals;
  } cases[] = {
      {"writer stored the metadata", true, false, 1},
      {"writer stored none (PNG, JPEG 2000, TIFF without metadata)", false, false, 0},
      {"caller asked for no metadata", true, true, 0},
  };
  const std::string target = fFolder.Path("photo.png");
  for (const Case& c : cases) {
    Removals::count = 0;
    gScript.wroteMetaData = c.wroteMetaData;
    QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
    QVImageFormatOptionsSetNoMetaData(options, c.noMetaDataOption ? 1 : 0);
    EXPECT_EQ(Save(target, options), 0) << c.what;
    QVImageFormatOptionsRelease(options);
    EXPECT_EQ(Removals::count, c.removals) << c.what;
    if (c.removals) {
      EXPECT_EQ(Removals::lastPath, target) << "asked for the target, not the temporary file";
    }
  }
}

TEST_F(ImageFormatSave, FailedSidecarRemovalIsLoggedAndTheSaveSucceeds) {
  gScript.wroteMetaData = true;
  Removals::result = 13;
  DocLogCapture log;
  EXPECT_EQ(Save(fFolder.Path("photo.png")), 0);
  EXPECT_EQ(log.Lines("Could not delete xmp sidecar file: 13."), 1);
}

TEST_F(ImageFormatSave, TypesWithoutWriterAnswer1026) {
  DocLogCapture log;
  CFURLRef url = Url(fFolder.Path("x.jls"));
  EXPECT_EQ(QVImageFormatSaveDoc(url, kQVImageFormatJLS, nullptr, fDoc, nullptr), 1026);
  CFRelease(url);
  EXPECT_EQ(log.Events(1026), 1);
  EXPECT_TRUE(FolderEntries(fFolder.Folder()).empty());
}

}  // namespace
