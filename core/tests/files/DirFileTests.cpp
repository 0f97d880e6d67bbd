// QVDir and QVFile: path strings, entry lists with kinds and filters, refused names,
// streams of copies, writes that replace the target on close, per-thread last errors.
#include <thread>

#include "FileTestSupport.h"
#include "QVDir.h"
#include "QVFile.h"

using namespace filetest;

namespace {

std::string S(const QVString& s) { return Text(s.toCFString()); }

TEST(DirFilePaths, PathStringsJoinTheirParts) {
  EXPECT_EQ(S(QVDir(QVString("/a"), QVString("b"), QVString("")).getPathString()), "/a/b/");
  EXPECT_EQ(S(QVDir(QVString("/a/"), QVString("b"), QVString("c")).getPathString()), "/a/b/c/");
  EXPECT_EQ(S(QVDir(QVString("/a"), QVString(""), QVString("")).getPathString()), "/a/");
  EXPECT_EQ(S(QVDir(QVString("/a/")).getPathString()), "/a//");
  EXPECT_EQ(Path(QVDir(QVString("/a"), QVString("b"), QVString("")).getPath()), "/a/b");
  QVFile preset(QVString("/Presets"), QVString("Effects"), QVString(""), QVString("Warm"), QVString(".qvpreset"));
  EXPECT_EQ(S(preset.filename()), "/Presets/Effects/Warm.qvpreset");
  QVFile nested(QVString("/P/"), QVString("A"), QVString("B"), QVString("n"), QVString(".x"));
  EXPECT_EQ(S(nested.filename()), "/P/A/B/n.x");
  CFHolder<CFMutableStringRef> family(QVDir::createSoftwareDirectoryName());
  EXPECT_EQ(Text(family.get()), "Zelk");
}

class DirFile : public TempHome {};

TEST_F(DirFile, EntryListTakesKindsAndFilters) {
  MakeDir("d");
  Make("d/a.jpg");
  Make("d/b.Jpg");
  Make("d/x.tif");
  Make("d/.hidden.jpg");
  MakeDir("d/c.jpg");
  QVDir dir(QVString((home + "/d").c_str()));
  dir.setExtensionFilters(QVStringList{QVString(".JPG")});
  QVStringList files = dir.entryList(kQVDirFiles, kQVFileSortByName);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(S(files[0]), "a.jpg");
  EXPECT_EQ(S(files[1]), "b.Jpg");
  EXPECT_EQ(QVDir::getLastError(), 0);
  QVStringList folders = dir.entryList(kQVDirFolders, kQVFileSortByName);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(S(folders[0]), "c.jpg");
  QVDir copy(dir);  // filters are not copied
  EXPECT_EQ(copy.entryList(kQVDirFiles | kQVDirFolders, kQVFileSortByName).size(), 4u);
}

TEST_F(DirFile, EntryNamesMustStayInsideTheFolder) {
  MakeDir("d");
  MakeDir("victim");
  Make("victim/keep", "k");
  QVDir dir(QVString((home + "/d").c_str()));
  for (const char* bad : {"", "..", "../victim", "/tmp", "a/../../victim", "."}) {
    EXPECT_FALSE(dir.rmdir(QVString(bad))) << bad;
    EXPECT_EQ(QVDir::getLastError(), kQVResultBadParam);
    EXPECT_FALSE(dir.mkdir(QVString(bad))) << bad;
    EXPECT_FALSE(dir.removePreset(QVString(bad))) << bad;
  }
  EXPECT_EQ(ReadFile(home + "/victim/keep"), "k");
  EXPECT_TRUE(dir.mkdir(QVString("Effects/Warm")));
  EXPECT_TRUE(Exists(home + "/d/Effects/Warm"));
  EXPECT_TRUE(dir.rename(QVString("Effects"), QVString("Looks")));
  EXPECT_TRUE(Exists(home + "/d/Looks/Warm"));
  EXPECT_TRUE(dir.rmdir(QVString("Looks")));
  EXPECT_FALSE(Exists(home + "/d/Looks"));
  EXPECT_TRUE(dir.removePreset(QVString("never.qvpreset")));
  EXPECT_EQ(QVDir::getLastError(), 0);
}

TEST_F(DirFile, CreateDirectoryLogsAndKeepsTheFailure) {
  Make("plain", "p");
  CFHolder<CFURLRef> blocked(FileURL(home + "/plain/sub", true));
  QVDir::createDirectory(blocked.get());
  EXPECT_EQ(QVDir::getLastError(), ENOTDIR);
  CFHolder<CFURLRef> fine(FileURL(home + "/new/sub", true));
  QVDir::createDirectory(fine.get());
  EXPECT_EQ(QVDir::getLastError(), 0);
  EXPECT_TRUE(Exists(home + "/new/sub"));
}

TEST_F(DirFile, FilesReadWriteAndMeasure) {
  std::string path = Make("f.bin", "0123456789");
  QVFile file(QVString(path.c_str()));
  uint64_t size = 99;
  EXPECT_FALSE(file.size(&size));
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(QVFile::getLastError(), 1);
  ASSERT_TRUE(file.open(QVString("rb")));
  EXPECT_FALSE(file.open(QVString("rb")));  // already open
  EXPECT_TRUE(file.size(&size));
  EXPECT_EQ(size, 10u);
  char buf[4] = {};
  EXPECT_EQ(file.read(buf, 4), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");

  QVFile copy(file);  // open on a stream of its own
  file.close();
  char more[4] = {};
  EXPECT_EQ(copy.read(more, 4), 4);
  EXPECT_EQ(std::string(more, 4), "0123");
  EXPECT_EQ(file.read(more, 4), -1);  // closed
}

TEST_F(DirFile, TruncatingWritesReplaceTheTargetOnlyOnClose) {
  std::string path = Make("preset.qvpreset", "old");
  chmod(path.c_str(), 0640);
  {
    QVFile file(QVString(path.c_str()));
    ASSERT_TRUE(file.open(QVString("w")));
    EXPECT_EQ(file.write("new contents", 12), 12);
    EXPECT_EQ(ReadFile(path), "old");  // untouched while the new file is written
    file.close();
    EXPECT_EQ(QVFile::getLastError(), 0);
  }
  EXPECT_EQ(ReadFile(path), "new contents");
  EXPECT_EQ(Mode(path), 0640u);
  EXPECT_EQ(Entries(home), std::vector<std::string>{"preset.qvpreset"});
  {
    QVFile fresh(QVString((home + "/fresh.txt").c_str()));
    ASSERT_TRUE(fresh.open(QVString("wb")));
    fresh.write("abc", 3);
  }  // destruction closes and commits
  EXPECT_EQ(ReadFile(home + "/fresh.txt"), "abc");
  QVFile missing(QVString((home + "/missing").c_str()));
  EXPECT_TRUE(missing.remove());
  EXPECT_EQ(QVFile::getLastError(), 0);
  EXPECT_TRUE(QVFile::copy(QVString((home + "/fresh.txt").c_str()), QVString((home + "/copy.txt").c_str())));
  EXPECT_TRUE(QVFile::rename(QVString((home + "/copy.txt").c_str()), QVString((home + "/moved.txt").c_str())));
  EXPECT_EQ(ReadFile(home + "/moved.txt"), "abc");
}

TEST_F(DirFile, LastErrorsBelongToTheirThread) {
  QVFile closed(QVString((home + "/x").c_str()));
  uint64_t size;
  closed.size(&size);
  EXPECT_EQ(QVFile::getLastError(), 1);
  int seen = -1;
  std::thread([&] {
    QVFile other(QVString((home + "/y").c_str()));
    other.remove();
    seen = QVFile::getLastError();
  }).join();
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(QVFile::getLastError(), 1);
}

}  // namespace
