// File streams: round trips, positions and lengths, lines, refused lengths, open errors (what is
// not a regular file refused at once), copies (a copy of a stream being written never empties
// the file), sub-streams and the read-ahead a reading pattern asks for.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "QVStream.h"
#include "ZelkTestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

using zelktest::TempHome;
using zelktest::WriteFile;

// Opens name in home with mode; the stream is released at scope end.
class FileStream {
 public:
  FileStream(const TempHome& home, const std::string& name, CFStringRef mode) {
    CFURLRef url = zelktest::FileURL(home.File(name));
    fStream = QVStreamCreateForFile(url, mode);
    CFRelease(url);
    fOpen = QVStreamOpen(fStream);
  }
  ~FileStream() { QVStreamRelease(fStream); }
  operator QVStreamRef() const { return fStream; }
  int openResult() const { return fOpen; }

 private:
  QVStreamRef fStream;
  int fOpen;
};

}  // namespace

TEST(FileStream, WrittenValuesReadBack) {
  TempHome home;
  {
    FileStream w(home, "values.bin", CFSTR("w"));
    ASSERT_EQ(w.openResult(), 0);
    QVStreamSetByteOrder(w, kQVStreamByteOrderBigEndian);
    ASSERT_EQ(QVStreamWriteUInt32(w, 0x01020304u), 0);
    const UInt8 payload[] = {7, 7};
    CFDataRef block = CFDataCreate(nullptr, payload, 2);
    ASSERT_EQ(QVStreamWriteBlock(w, block), 0);
    CFRelease(block);
    ASSERT_EQ(QVStreamWriteString(w, CFSTR("ok\r\n")), 0);
    EXPECT_EQ(QVStreamGetData(w), nullptr);
  }
  EXPECT_EQ(zelktest::ReadFile<Bytes>(home.File("values.bin")),
            (Bytes{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 2, 7, 7, 'o', 'k', '\r', '\n'}));

  FileStream r(home, "values.bin", CFSTR("r"));
  ASSERT_EQ(r.openResult(), 0);
  QVStreamSetByteOrder(r, kQVStreamByteOrderBigEndian);
  uint64_t length = 0, pos = 0;
  EXPECT_EQ(QVStreamGetLength(r, &length), 0);
  EXPECT_EQ(length, 18u);
  uint32_t v = 0;
  ASSERT_EQ(QVStreamReadUInt32(r, &v), 0);
  EXPECT_EQ(v, 0x01020304u);
  CFMutableDataRef back = nullptr;
  ASSERT_EQ(QVStreamReadBlockCopy(r, &back), 0);
  EXPECT_EQ(CFDataGetLength(back), 2);
  CFRelease(back);
  size_t capacity = 8;
  char* line = static_cast<char*>(std::malloc(capacity));
  ASSERT_EQ(QVStreamReadLine(r, &line, &capacity), 0);
  EXPECT_STREQ(line, "ok");
  EXPECT_EQ(QVStreamGetPos(r, &pos), 0);
  EXPECT_EQ(pos, 18u);
  // At the end of the file a line read fails instead of spinning on empty reads.
  EXPECT_EQ(QVStreamReadLine(r, &line, &capacity), -1);
  std::free(line);
}

TEST(FileStream, OpenFailureGivesTheSystemErrorNumber) {
  TempHome home;
  FileStream r(home, "missing.bin", CFSTR("r"));
  EXPECT_EQ(r.openResult(), ENOENT);
  uint8_t b;
  uint64_t got = 0;
  EXPECT_NE(QVStreamRead(r, &b, 1, &got), 0);
}

// Only a regular file is opened: a FIFO without a writer (which a plain open would wait on for
// ever), a folder and a link to a device are refused at once in every mode and left as they
// were; a file opened for writing is truncated only once it is known to be one.
TEST(FileStream, OnlyARegularFileOpensAndNothingElseIsWaitedOnOrTouched) {
  TempHome home;
  ASSERT_EQ(::mkfifo(home.File("pipe.jpg").c_str(), 0600), 0);
  ASSERT_EQ(::mkdir(home.File("folder.jpg").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("/dev/zero", home.File("zero.jpg").c_str()), 0);
  WriteFile(home.File("photo.jpg"), {1, 2, 3});
  struct Case {
    const char* name;
    CFStringRef mode;
    int result;
  } cases[] = {
      {"pipe.jpg", CFSTR("r"), EINVAL},   {"pipe.jpg", CFSTR("r+"), EINVAL}, {"pipe.jpg", CFSTR("a"), EINVAL},
      {"folder.jpg", CFSTR("r"), EISDIR}, {"zero.jpg", CFSTR("r"), EINVAL},  {"zero.jpg", CFSTR("w"), EINVAL},
      {"photo.jpg", CFSTR("r"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + CFStringGetCStringPtr(c.mode, kCFStringEncodingUTF8));
    const auto started = std::chrono::steady_clock::now();
    FileStream s(home, c.name, c.mode);
    EXPECT_EQ(s.openResult(), c.result);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  }
  struct stat info {};
  ASSERT_EQ(::lstat(home.File("pipe.jpg").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_EQ(::lstat(home.File("zero.jpg").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  {
    FileStream w(home, "photo.jpg", CFSTR("w"));
    ASSERT_EQ(w.openResult(), 0);
  }
  EXPECT_EQ(zelktest::ReadFile<Bytes>(home.File("photo.jpg")), Bytes{}) << "a regular file opened with w is emptied";
}

TEST(FileStream, LengthsBeyondTheFileAreRefused) {
  TempHome home;
  // A block announcing 100 bytes with 4 present; a string announcing 2^32-1 units.
  WriteFile(home.File("short.bin"), {100, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4});
  WriteFile(home.File("string.bin"), {0xFF, 0xFF, 0xFF, 0xFF, 'a', 0});

  FileStream blocks(home, "short.bin", CFSTR("r"));
  CFMutableDataRef data = nullptr;
  EXPECT_EQ(QVStreamReadBlockCopy(blocks, &data), 1006);
  EXPECT_EQ(data, nullptr);
  ASSERT_EQ(QVStreamSetPos(blocks, 8), 0);
  EXPECT_EQ(QVStreamReadDataCopy(blocks, 5, &data), 1006);
  ASSERT_EQ(QVStreamReadDataCopy(blocks, 4, &data), 0);
  EXPECT_EQ(CFDataGetLength(data), 4);
  CFRelease(data);

  FileStream strings(home, "string.bin", CFSTR("r"));
  CFStringRef s = nullptr;
  EXPECT_EQ(QVStreamReadUnicodeStringWithLenCopy(strings, &s), 1006);
  EXPECT_EQ(s, nullptr);
}

TEST(FileStream, TypedReadsShortOfBytesFailAndLeaveValueAndPosition) {
  TempHome home;
  WriteFile(home.File("three.bin"), {0, 0x11, 0x22, 0x33});
  FileStream r(home, "three.bin", CFSTR("r"));
  ASSERT_EQ(QVStreamSetPos(r, 1), 0);
  uint32_t u32 = 77;
  EXPECT_EQ(QVStreamReadUInt32(r, &u32), -1);
  EXPECT_EQ(u32, 77u);
  int64_t i64 = 77;
  EXPECT_EQ(QVStreamReadInt64(r, &i64), -1);
  EXPECT_EQ(i64, 77);
  float f = 77;
  EXPECT_EQ(QVStreamReadFloat32(r, &f), -1);
  EXPECT_EQ(f, 77.0f);
  uint64_t pos = 0;
  ASSERT_EQ(QVStreamGetPos(r, &pos), 0);
  EXPECT_EQ(pos, 1u);
  uint16_t u16 = 0;
  ASSERT_EQ(QVStreamReadUInt16(r, &u16), 0) << "the bytes a failed read saw are read again";
  EXPECT_EQ(u16, 0x2211);
}

// The length checked before each data read is kept between reads; it is measured again
// after a write, and before a count that reaches past it (another writer may have grown it).
TEST(FileStream, KeptLengthFollowsWritesAndGrowth) {
  TempHome home;
  WriteFile(home.File("grow.bin"), {1, 2, 3, 4});
  FileStream r(home, "grow.bin", CFSTR("r"));
  CFMutableDataRef data = nullptr;
  ASSERT_EQ(QVStreamReadDataCopy(r, 2, &data), 0);
  CFRelease(data);
  WriteFile(home.File("grow.bin"), {1, 2, 3, 4, 5, 6, 7, 8});  // grown by someone else
  ASSERT_EQ(QVStreamReadDataCopy(r, 6, &data), 0);
  EXPECT_EQ(CFDataGetBytePtr(data)[5], 8);
  CFRelease(data);
  EXPECT_EQ(QVStreamReadDataCopy(r, 1, &data), 1006);

  FileStream rw(home, "rw.bin", CFSTR("w+"));
  ASSERT_EQ(QVStreamWriteUInt32(rw, 0x01020304), 0);
  ASSERT_EQ(QVStreamSetPos(rw, 0), 0);
  ASSERT_EQ(QVStreamReadDataCopy(rw, 4, &data), 0);
  CFRelease(data);
  ASSERT_EQ(QVStreamWriteUInt32(rw, 5), 0);  // the stream's own write lengthens the file
  ASSERT_EQ(QVStreamSetPos(rw, 4), 0);
  ASSERT_EQ(QVStreamReadDataCopy(rw, 4, &data), 0);
  CFRelease(data);
}

TEST(FileStream, PositionsAndSkips) {
  TempHome home;
  WriteFile(home.File("ten.bin"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  FileStream r(home, "ten.bin", CFSTR("rb"));
  ASSERT_EQ(QVStreamSkip(r, 3), 0);
  uint8_t b = 0;
  uint64_t got = 0;
  ASSERT_EQ(QVStreamRead(r, &b, 1, &got), 0);
  EXPECT_EQ(b, 3);
  ASSERT_EQ(QVStreamSetPos(r, 9), 0);
  uint8_t two[2] = {};
  ASSERT_EQ(QVStreamRead(r, two, 2, &got), 0);
  EXPECT_EQ(got, 1u) << "a short read at the end succeeds with the count";
  EXPECT_EQ(QVStreamSetBuffer(r, nullptr), 0);
  EXPECT_EQ(QVStreamSetCaching(r, true), 0);

  QVStreamRef sub = nullptr;
  ASSERT_EQ(QVStreamCreateSubStream(r, 4, 3, &sub), 0);
  uint64_t pos = 0;
  QVStreamGetPos(r, &pos);
  EXPECT_EQ(pos, 10u);
  CFDataRef subData = QVStreamGetData(sub);
  ASSERT_EQ(CFDataGetLength(subData), 3);
  EXPECT_EQ(CFDataGetBytePtr(subData)[0], 4);
  QVStreamRelease(sub);
}

TEST(FileStream, CopyOfAStreamBeingWrittenKeepsTheFile) {
  TempHome home;
  FileStream w(home, "copy.bin", CFSTR("w"));
  const char text[] = "abcdef";
  ASSERT_EQ(QVStreamWrite(w, text, 6), 0);
  ASSERT_EQ(QVStreamSetPos(w, 2), 0);

  QVStreamRef copy = nullptr;
  ASSERT_EQ(QVStreamCreateCopy(w, &copy), 0);
  uint64_t pos = 0;
  EXPECT_EQ(QVStreamGetPos(copy, &pos), 0);
  EXPECT_EQ(pos, 2u);
  char got[4] = {};
  uint64_t n = 0;
  ASSERT_EQ(QVStreamRead(copy, got, 4, &n), 0);
  EXPECT_EQ(std::string(got, n), "cdef");
  QVStreamRelease(copy);
  EXPECT_EQ(zelktest::ReadFile<Bytes>(home.File("copy.bin")).size(), 6u);
}

TEST(FileStream, CopyOfAClosedStreamIsUnopened) {
  TempHome home;
  CFURLRef url = zelktest::FileURL(home.File("never.bin"));
  QVStreamRef closed = QVStreamCreateForFile(url, CFSTR("r"));
  CFRelease(url);
  QVStreamRef copy = nullptr;
  ASSERT_EQ(QVStreamCreateCopy(closed, &copy), 0);
  uint64_t pos = 0;
  EXPECT_NE(QVStreamGetPos(copy, &pos), 0);
  QVStreamRelease(copy);
  QVStreamRelease(closed);
}

// Bytes still buffered when the stream closes may fail to reach the file (here the process's
// file size limit stops them): the close says so instead of passing the short file for whole.
// Closing again is harmless.
TEST(FileStream, CloseReportsBytesThatCouldNotBeWritten) {
  TempHome home;
  FileStream w(home, "short.bin", CFSTR("w"));
  ASSERT_EQ(w.openResult(), 0);
  const std::vector<uint8_t> payload(4096, 0x5a);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 100;
  void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int written = QVStreamWrite(w, payload.data(), 50);
  const int more = QVStreamWrite(w, payload.data(), 60);
  const int closed = QVStreamClose(w);
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(written, 0);
  EXPECT_EQ(more, 0) << "buffered: the failure shows only when the bytes leave the buffer";
  EXPECT_EQ(closed, EFBIG);
  EXPECT_EQ(QVStreamClose(w), 0);

  FileStream ok(home, "whole.bin", CFSTR("w"));
  ASSERT_EQ(ok.openResult(), 0);
  ASSERT_EQ(QVStreamWrite(ok, payload.data(), payload.size()), 0);
  EXPECT_EQ(QVStreamClose(ok), 0);
  EXPECT_EQ(zelktest::ReadFile<Bytes>(home.File("whole.bin")).size(), payload.size());
}

namespace {

// The pages of the file at path that lie in the page cache; -1 when that cannot be told.
long ResidentPages(const std::string& path, size_t length) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  void* map = mmap(nullptr, length, PROT_READ, MAP_SHARED, fd, 0);
  close(fd);
  if (map == MAP_FAILED) return -1;
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> resident((length + page - 1) / page);
  long count = mincore(map, length, resident.data()) == 0 ? 0 : -1;
  for (unsigned char r : resident) count += count >= 0 ? (r & 1) : 0;
  munmap(map, length);
  return count;
}

// Drops the file's pages from the page cache; false where the file system keeps them (tmpfs).
bool Evict(const std::string& path, size_t length) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  fdatasync(fd);
  posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  close(fd);
  return ResidentPages(path, length) == 0;
}

}  // namespace

// A whole-file decode asks for sequential reading, and the kernel reads ahead of it; a reader that
// seeks asks for random reading, and gets the pages it reads and no more. One 32 KB read from the
// start of a 4 MB file that is not in the page cache.
TEST(FileStream, ReadPatternSetsTheReadAhead) {
  TempHome home;
  const size_t length = 4u << 20, chunk = 32u << 10, reads = 1;
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = uint8_t((i * 2654435761u) >> 13);
  WriteFile(home.File("big.bin"), bytes);
  const std::string path = home.File("big.bin");
  const long readPages = long(chunk * reads / size_t(sysconf(_SC_PAGESIZE)));
  struct Case {
    QVStreamReadPattern pattern;
    bool readsAhead;
  } cases[] = {{kQVStreamReadSequential, true}, {kQVStreamReadRandom, false}};
  for (const Case& c : cases) {
    if (!Evict(path, length)) GTEST_SKIP() << "this file system keeps the file's pages in memory";
    FileStream r(home, "big.bin", CFSTR("r"));
    ASSERT_EQ(r.openResult(), 0);
    QVStreamSetBuffer(r, nullptr);
    ASSERT_EQ(QVStreamSetReadPattern(r, c.pattern), 0);
    std::vector<uint8_t> buffer(chunk);
    for (size_t i = 0; i < reads; ++i) {
      uint64_t got = 0;
      ASSERT_EQ(QVStreamRead(r, buffer.data(), chunk, &got), 0);
      ASSERT_EQ(got, chunk);
      ASSERT_EQ(buffer[1], bytes[i * chunk + 1]);
    }
    const long resident = ResidentPages(path, length);
    if (c.readsAhead)
      EXPECT_GT(resident, readPages) << "sequential: read ahead of the reader";
    else
      EXPECT_LE(resident, readPages) << "random: only the pages read";
  }
  FileStream r(home, "big.bin", CFSTR("r"));
  EXPECT_EQ(QVStreamSetReadPattern(r, QVStreamReadPattern(0)), EINVAL);
}
