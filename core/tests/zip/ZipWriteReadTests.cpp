// Writing archives and walking them through the unzip handle: entries, folder
// entries, duplicates, UTF-8 names, dates, adding to an archive and the reader's codes.
#include <sys/resource.h>
#include <csignal>
#include <ctime>

#include "ZipTestSupport.h"

using namespace ziptest;

namespace {

// The literal is split after \x9C because a hex escape takes every hex digit that follows, so the
// b and e of "bersicht" would otherwise be read as part of it.
const std::string kUmlautName =
    "fotos/\xC3\x9C"
    "bersicht \xE6\x97\xA5\xE6\x9C\xAC.txt";  // "Übersicht 日本"

// Repeatable bytes for large entries. i * 7 alone repeats every 256 bytes; adding i / 251 shifts
// the values as the data goes on, so misplaced blocks show. Byte 0 is 0, while byte 256 is (1792 +
// 1) & 0xFF = 1.
std::string Pattern(size_t size) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return s;
}

// Bytes deflate cannot shrink.
std::string Noise(size_t size) {
  std::string s(size, '\0');
  // The fixed start value gives the same bytes on each run.
  uint32_t x = 12345;
  for (auto& c : s) {
    // Unsigned arithmetic wraps modulo 2^32, which is well defined here.
    x = x * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a generator repeat after short cycles;
    // the lowest one merely alternates.
    c = static_cast<char>(x >> 24);
  }
  return s;
}

}  // namespace

TEST(ZipWriter, EntriesRoundTripThroughTheReader) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  // The big entry needs 300 full reads of ReadAll's 1000-byte buffer and one more that returns 0
  // bytes. The empty file and the folder must still appear, each with an empty string. The result
  // is a map, so entry order is not checked here.
  MakeArchive(
      archive,
      {{"one.txt", "hello"}, {"empty.bin", ""}, {"big.bin", Pattern(300000)}, {"sub/", ""}, {kUmlautName, "utf8"}});
  auto entries = ReadAll(archive);
  std::map<std::string, std::string> expected{
      {"one.txt", "hello"}, {"empty.bin", ""}, {"big.bin", Pattern(300000)}, {"sub/", ""}, {kUmlautName, "utf8"}};
  EXPECT_EQ(entries, expected);
}

TEST(ZipWriter, StoresFlagsAttributesMethodAndDateOfAdding) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  time_t before = time(nullptr);
  MakeArchive(archive, {{"file.txt", "abc abc abc abc"}, {"folder/", ""}, {kUmlautName, "x"}});
  auto central = CentralDirectory(archive);
  // Stops the test before the fixed indexes below could run past the end; the records come in the
  // order the entries were added.
  ASSERT_EQ(central.size(), 3u);
  struct tm local {};
  localtime_r(&before, &local);
  for (const auto& e : central) {
    SCOPED_TRACE(e.name);
    EXPECT_TRUE(e.flags & 0x0800) << "UTF-8 name flag";
    // Method 8 is deflate, expected even for the folder entry that has no data.
    EXPECT_EQ(e.method, 8);
    // dosTime holds the DOS date in its upper 16 bits: year since 1980 in bits 25 to 31, month in
    // bits 21 to 24. For 2024, tm_year is 124, so 124 + 1900 - 1980 = 44. tm_mon counts from 0 and
    // the DOS month from 1, hence the + 1 below.
    EXPECT_EQ(e.dosTime >> 25, static_cast<uint32_t>(local.tm_year + 1900 - 1980));  // full year stored
    EXPECT_EQ((e.dosTime >> 21) & 0xF, static_cast<uint32_t>(local.tm_mon + 1));
  }
  EXPECT_EQ(central[0].externalAttributes, 0x81A40000u);  // -rw-r--r--
  EXPECT_EQ(central[0].madeBy >> 8, 3) << "made on Unix, so other tools keep the UTF-8 names";
  // The upper half is the Unix mode, 0x41ED = octal 040755, a folder with rwxr-xr-x; the low 0x10
  // is the DOS directory bit.
  EXPECT_EQ(central[1].externalAttributes, 0x41ED0010u);
  EXPECT_EQ(central[1].size, 0u);
  EXPECT_EQ(central[2].name, kUmlautName);
}

TEST(ZipWriter, DuplicateNamesAreSkippedEvenAfterReopening) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  QVZipArchive writer;
  CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
  CFHolder<CFStringRef> name(BaseCreateString("a.txt"));
  CFHolder<CFStringRef> other(BaseCreateString("A.txt"));
  ASSERT_TRUE(writer.openArchive(path.get(), true));
  EXPECT_EQ(writer.addToArchive(name.get(), "first", 5), 0);
  // A repeated name reports success, yet its bytes are dropped. ReadAll keeps the last entry of a
  // name, so had "second" or "third" been written, the final comparison would not find "first".
  EXPECT_EQ(writer.addToArchive(name.get(), "second", 6), 0);
  EXPECT_EQ(writer.addToArchive(other.get(), "upper", 5), 0);  // exact comparison: a different name
  // A null name also returns 0 and adds no entry.
  EXPECT_EQ(writer.addToArchive(nullptr, "x", 1), 0);
  ASSERT_EQ(writer.closeArchive(), 0);
  ASSERT_TRUE(writer.openArchive(path.get(), false));
  // This writer has just reopened the archive, so the duplicate is recognised from the names
  // already stored in the file.
  EXPECT_EQ(writer.addToArchive(name.get(), "third", 5), 0);
  ASSERT_EQ(writer.closeArchive(), 0);
  EXPECT_EQ(ReadAll(archive), (std::map<std::string, std::string>{{"a.txt", "first"}, {"A.txt", "upper"}}));
}

TEST(ZipWriter, AddingToAnExistingArchiveKeepsItsEntries) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  MakeArchive(archive, {{"old.txt", "old"}});
  QVZipArchive writer;
  CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
  CFHolder<CFStringRef> name(BaseCreateString("new.txt"));
  ASSERT_TRUE(writer.openArchive(path.get(), false));
  EXPECT_EQ(writer.addToArchive(name.get(), "new", 3), 0);
  EXPECT_EQ(ReadAll(archive), (std::map<std::string, std::string>{{"old.txt", "old"}}))
      << "the file stays as it was until the archive is closed";
  ASSERT_EQ(writer.closeArchive(), 0);
  EXPECT_EQ(ReadAll(archive), (std::map<std::string, std::string>{{"new.txt", "new"}, {"old.txt", "old"}}));
  // "home" is the folder ScratchDir makes, so it belongs in each listing of the scratch folder.
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.zip", "home"})) << "no temporary file left";
}

TEST(ZipWriter, OpenFailuresAndClosedWriter) {
  ScratchDir dir;
  QVZipArchive writer;
  CFHolder<CFStringRef> missing(BaseCreateString((dir / "missing.zip").string()));
  CFHolder<CFStringRef> notZip(BaseCreateString((dir / "plain.txt").string()));
  WriteFile(dir / "plain.txt", "not an archive");
  CFHolder<CFStringRef> name(BaseCreateString("x"));
  EXPECT_FALSE(writer.openArchive(nullptr, true));
  EXPECT_FALSE(writer.openArchive(missing.get(), false));
  EXPECT_FALSE(writer.openArchive(notZip.get(), false));
  EXPECT_EQ(ReadFile(dir / "plain.txt"), "not an archive");
  // After the failed opens the writer has no archive: adding answers -102, while closing still
  // returns 0.
  EXPECT_EQ(writer.addToArchive(name.get(), "x", 1), -102);
  EXPECT_EQ(writer.closeArchive(), 0);
  // The failed open of missing.zip must not have created it.
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"home", "plain.txt"}));
}

TEST(ZipWriter, CreatingOverAFileReplacesItOnCloseAndKeepsItsMode) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  WriteFile(archive, "previous contents");
  // chmod is not subject to the umask, so the file has exactly this mode before it is replaced.
  chmod(archive.c_str(), 0640);
  QVZipArchive writer;
  CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
  CFHolder<CFStringRef> name(BaseCreateString("n"));
  ASSERT_TRUE(writer.openArchive(path.get(), true));
  EXPECT_EQ(writer.addToArchive(name.get(), "v", 1), 0);
  EXPECT_EQ(ReadFile(archive), "previous contents");
  ASSERT_EQ(writer.closeArchive(), 0);
  EXPECT_EQ(ReadAll(archive), (std::map<std::string, std::string>{{"n", "v"}}));
  struct stat info;
  ASSERT_EQ(stat(archive.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Writing fails part way (the file-size limit stands in for a full disk): closing
// reports it, the file that was there stays and no temporary file is left.
TEST(ZipWriter, AFailedWriteLeavesTheExistingFileAndNoTemporaryFile) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  WriteFile(archive, "the user's previous archive");
  // The size limit is set in a child process so that it does not apply to the test program itself.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error the writer can report.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      100000, RLIM_INFINITY
    };
    setrlimit(RLIMIT_FSIZE, &limit);
    QVZipArchive writer;
    CFStringRef path = BaseCreateString(archive.string());
    CFStringRef name = BaseCreateString("big.bin");
    // Exit codes of the child: 2 when the archive did not open, 1 when closing claimed success, 0
    // when closing reported the failure.
    if (!writer.openArchive(path, true)) _exit(2);
    // Data that compresses well could fit under the 100,000-byte limit, and then nothing would
    // fail.
    std::string big = Noise(400000);
    writer.addToArchive(name, big.data(), static_cast<CFIndex>(big.size()));
    // _exit runs no destructors, so the child's copy of ScratchDir does not clean up the folder
    // the parent checks next. The writer's destructor is skipped too, so any temporary file must
    // be gone by the time closeArchive returns.
    _exit(writer.closeArchive() == 0 ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // False when a signal ended the child, in which case there is no exit code to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "closing reported the failure";
  EXPECT_EQ(ReadFile(archive), "the user's previous archive");
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"a.zip", "home"}));
}

TEST(ZipWriter, PlainWriterSkipsEmptyDataAndDoesNotMarkFolders) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  CZipArchive writer;
  CFHolder<CFStringRef> path(BaseCreateString(archive.string()));
  CFHolder<CFStringRef> folder(BaseCreateString("dir/"));
  CFHolder<CFStringRef> empty(BaseCreateString("empty"));
  CFHolder<CFStringRef> name(BaseCreateString("f"));
  EXPECT_EQ(writer.addToArchive(name.get(), "x", 1), -102);
  ASSERT_TRUE(writer.openArchive(path.get(), true));
  // Unlike QVZipArchive, which stores empty entries, this writer returns 0 and writes nothing for
  // zero length or null data.
  EXPECT_EQ(writer.addToArchive(empty.get(), "", 0), 0);
  EXPECT_EQ(writer.addToArchive(empty.get(), nullptr, 5), 0);
  EXPECT_EQ(writer.addToArchive(folder.get(), "data", 4), 0);
  ASSERT_EQ(writer.closeArchive(), 0);
  auto central = CentralDirectory(archive);
  ASSERT_EQ(central.size(), 1u);
  EXPECT_EQ(central[0].name, "dir/");
  // The trailing slash has no effect here: the entry gets the regular file mode 0x81A4 (octal
  // 100644) and keeps its 4 bytes.
  EXPECT_EQ(central[0].externalAttributes, 0x81A40000u);
  EXPECT_EQ(central[0].size, 4u);
}

TEST(ZipReader, WalksToTheEndAndLocatesNamesCaseSensitively) {
  ScratchDir dir;
  fs::path archive = dir / "a.zip";
  std::string longName = std::string(300, 'd') + "/" + std::string(200, 'f');
  // Both long names have 501 characters and differ only in the last one. The twin is stored first,
  // so a search that compared just a leading part would stop at the wrong entry.
  std::string longTwin = std::string(300, 'd') + "/" + std::string(199, 'f') + "g";
  MakeArchive(archive, {{"Photo.JPG", "1"}, {longTwin, "twin"}, {longName, "long"}, {"last", "22"}});
  QVUnzipRef unzip = QVUnzipCreate();
  CFHolder<CFURLRef> url(FileURL(archive));
  ASSERT_EQ(QVUnzipOpen(unzip, url.get()), 0);

  int walked = 0;
  int err = QVUnzipSetFirstFileCurrent(unzip);
  for (; err == 0; err = QVUnzipSetNextFileCurrent(unzip)) ++walked;
  EXPECT_EQ(err, -100);
  EXPECT_EQ(walked, 4);
  // Stepping on after the end gives the same code again.
  EXPECT_EQ(QVUnzipSetNextFileCurrent(unzip), -100);

  CFHolder<CFStringRef> lower(BaseCreateString("photo.jpg"));
  CFHolder<CFStringRef> exact(BaseCreateString("Photo.JPG"));
  CFHolder<CFStringRef> longRef(BaseCreateString(longName));
  EXPECT_EQ(QVUnzipSetFileCurrent(unzip, lower.get()), -100);
  ASSERT_EQ(QVUnzipSetFileCurrent(unzip, longRef.get()), 0);
  CFHolder<CFStringRef> found(QVUnzipGetCurrentFileNameCopy(unzip));
  EXPECT_EQ(Text(found.get()), longName);
  // This entry lies before the current one, so the search has to cover the whole list and not just
  // what follows.
  ASSERT_EQ(QVUnzipSetFileCurrent(unzip, exact.get()), 0);
  uint64_t size = 99;
  EXPECT_EQ(QVUnzipCurrentFileUncompressedSize(unzip, &size), 0);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(QVUnzipSetFileCurrent(unzip, lower.get()), -100);
  CFHolder<CFStringRef> still(QVUnzipGetCurrentFileNameCopy(unzip));
  EXPECT_EQ(Text(still.get()), "Photo.JPG") << "a failed search leaves the current entry";

  char buffer[8];
  int32_t count = -1;
  // The failed search above left "Photo.JPG" current, so its single byte is what gets read.
  EXPECT_EQ(QVUnzipReadCurrentFile(unzip, buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(QVUnzipReadCurrentFile(unzip, buffer, sizeof buffer, &count), 0);
  EXPECT_EQ(count, 0) << "the end of the entry reads 0 bytes";
  EXPECT_EQ(QVUnzipReadCurrentFile(unzip, buffer, -1, &count), -1);
  EXPECT_EQ(count, 0);
  QVUnzipRelease(unzip);
}

TEST(ZipReader, AnswersWithoutArchiveOrEntry) {
  ScratchDir dir;
  // Begins with a local header signature but has no end of central directory record, so there is
  // no list of entries to open.
  WriteFile(dir / "junk.zip", "PK\x03\x04 but nothing else");
  QVUnzipRef unzip = QVUnzipCreate();
  CFHolder<CFURLRef> missing(FileURL(dir / "none.zip"));
  CFHolder<CFURLRef> junk(FileURL(dir / "junk.zip"));
  EXPECT_EQ(QVUnzipOpen(unzip, missing.get()), -1);
  EXPECT_EQ(QVUnzipOpen(unzip, junk.get()), -1);
  // With nothing open the walking calls answer -102, whereas size and read answer -1 and set their
  // outputs to 0; size and count start at other values to show that.
  EXPECT_EQ(QVUnzipSetFirstFileCurrent(unzip), -102);
  EXPECT_EQ(QVUnzipSetNextFileCurrent(unzip), -102);
  CFHolder<CFStringRef> name(BaseCreateString("x"));
  EXPECT_EQ(QVUnzipSetFileCurrent(unzip, name.get()), -102);
  EXPECT_EQ(QVUnzipGetCurrentFileNameCopy(unzip), nullptr);
  uint64_t size = 5;
  EXPECT_EQ(QVUnzipCurrentFileUncompressedSize(unzip, &size), -1);
  EXPECT_EQ(size, 0u);
  char b[4];
  int32_t count = 7;
  EXPECT_EQ(QVUnzipReadCurrentFile(unzip, b, 4, &count), -1);
  EXPECT_EQ(count, 0);
  // Null arguments have their own code, 1005, given even though no archive is open.
  EXPECT_EQ(QVUnzipOpen(unzip, nullptr), 1005);
  EXPECT_EQ(QVUnzipReadCurrentFile(unzip, nullptr, 4, &count), 1005);
  EXPECT_EQ(QVUnzipSetFileCurrent(unzip, nullptr), 1005);
  QVUnzipRelease(unzip);
}

TEST(ZipReader, AnEmptyArchiveHasNoFirstEntry) {
  ScratchDir dir;
  fs::path archive = dir / "empty.zip";
  MakeArchive(archive, {});
  QVUnzipRef unzip = QVUnzipCreate();
  CFHolder<CFURLRef> url(FileURL(archive));
  // An archive without entries is valid and opens. Asking for the first entry then gives the end
  // of list code -100, not the -102 of a handle with no archive.
  ASSERT_EQ(QVUnzipOpen(unzip, url.get()), 0);
  EXPECT_EQ(QVUnzipSetFirstFileCurrent(unzip), -100);
  QVUnzipRelease(unzip);
}
