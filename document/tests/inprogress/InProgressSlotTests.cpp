// The fixed table of files being read that a crash handler reads: counts and paths by thread,
// what it leaves out (long paths, a full table), and readers racing with threads that add and
// remove their files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "QVDoc.h"
#include "ZelkTestSupport.h"

namespace {

// The caller owns the URL returned; the tests put it straight into a CFHolder. The last argument
// says the path is no directory, so no slash is added to the path that the tests compare.
CFURLRef SlotTestURL(const std::string& path) {
  CFStringRef text = CFStringCreateWithCString(nullptr, path.c_str(), kCFStringEncodingUTF8);
  CFURLRef url = CFURLCreateWithFileSystemPath(nullptr, text, kCFURLPOSIXPathStyle, false);
  CFRelease(text);
  return url;
}

// What QVDocWriteInProgressSlots writes for thread, through a pipe.
std::string SlotTestWritten(uint64_t thread, int32_t* outCount = nullptr) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  // Nothing reads the pipe until this call has returned, so the text must fit in the pipe's
  // buffer: a longer one would block here for good. The longest text asked for in these tests is a
  // little over 1 KB.
  const int32_t count = QVDocWriteInProgressSlots(fds[1], thread);
  if (outCount) *outCount = count;
  // The write end has to be closed before the loop, or read would wait for more data instead of
  // returning 0 at the end.
  close(fds[1]);
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  close(fds[0]);
  return text;
}

TEST(InProgressSlots, ReadyFilesAreCountedAndWrittenByThread) {
  CFHolder<CFURLRef> a(SlotTestURL("/photos/a.jpg"));
  CFHolder<CFURLRef> b(SlotTestURL("/photos/b.jpg"));
  QVDocAddInProgress(a.get(), 7);
  QVDocAddInProgress(b.get(), 8);
  // Thread 0 asks for the files of all threads together; thread 9 has none and gets an empty text
  // and a count of 0.
  struct Case {
    uint64_t thread;
    int32_t count;
    std::string text;
  } cases[] = {
      {7, 1, "/photos/a.jpg\r\n"},
      {8, 1, "/photos/b.jpg\r\n"},
      {9, 0, ""},
      {0, 2, "/photos/a.jpg\r\n/photos/b.jpg\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QVDocGetInProgressSlotCount(c.thread), c.count) << c.thread;
    // Starts at a value that no case expects, so a count that was never stored shows up as a
    // failure.
    int32_t written = -2;
    EXPECT_EQ(SlotTestWritten(c.thread, &written), c.text) << c.thread;
    EXPECT_EQ(written, c.count);
  }
  QVDocRemoveInProgress(a.get(), 8);  // another thread's file: nothing changes
  EXPECT_EQ(QVDocGetInProgressSlotCount(0), 2);
  QVDocRemoveInProgress(a.get(), 7);
  QVDocRemoveInProgress(b.get(), 8);
  EXPECT_EQ(QVDocGetInProgressSlotCount(0), 0);
  EXPECT_EQ(SlotTestWritten(0), "");
  EXPECT_EQ(QVDocWriteInProgressSlots(-1, 0), 0) << "nothing to write, nothing written";
}

TEST(InProgressSlots, LongPathsAndAFullTableStayInTheListOnly) {
  zelktest::LogCapture log;
  // With the slash this path is 1024 bytes and still gets a slot; the next one is 1025 bytes and
  // gets none.
  CFHolder<CFURLRef> longest(SlotTestURL("/" + std::string(1023, 'p')));
  CFHolder<CFURLRef> tooLong(SlotTestURL("/" + std::string(1024, 'q')));
  QVDocAddInProgress(longest.get(), 3);
  QVDocAddInProgress(tooLong.get(), 3);
  EXPECT_EQ(QVDocGetInProgressSlotCount(3), 1);
  EXPECT_EQ(SlotTestWritten(3), "/" + std::string(1023, 'p') + "\r\n");

  std::vector<CFHolder<CFURLRef>> urls;
  // One slot is already held by the longest path, so 63 of these 70 files fill the table to 64 and
  // 7 are left out. The log line is expected once, not 7 times.
  for (int i = 0; i < 70; ++i) urls.emplace_back(SlotTestURL("/many/" + std::to_string(i)));
  for (auto& url : urls) QVDocAddInProgress(url.get(), 4);
  EXPECT_EQ(QVDocGetInProgressSlotCount(0), 64);
  EXPECT_EQ(log.Count("slots of files being read are taken"), 1) << log.All();
  // 72 is the 70 files plus the two long paths, those without a slot included. The check is for at
  // least that many, so that entries already in the list do no harm.
  const int32_t listed = QVDocGetInProgressCount();
  EXPECT_GE(listed, 72) << "the guarded list keeps every file";

  // Removing has to work as well for the files that never had a slot: all 72 must leave the list.
  for (auto& url : urls) QVDocRemoveInProgress(url.get(), 4);
  QVDocRemoveInProgress(longest.get(), 3);
  QVDocRemoveInProgress(tooLong.get(), 3);
  EXPECT_EQ(QVDocGetInProgressSlotCount(0), 0);
  EXPECT_EQ(QVDocGetInProgressCount(), listed - 72);
}

TEST(InProgressSlots, ReadersSeeOnlyWholePathsWhileThreadsComeAndGo) {
  constexpr int kThreads = 6;
  std::atomic<bool> stop{false};
  std::vector<std::thread> workers;
  // Each thread's path has its own letter and length (40 letters for thread 0, 105 for thread 5),
  // so a cut path, or one mixed from two threads, matches nothing in this set.
  std::set<std::string> known;
  for (int t = 0; t < kThreads; ++t) {
    known.insert("/race/" + std::to_string(t) + "/" + std::string(size_t(40 + t * 13), char('a' + t)) + ".jpg");
  }
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t, &stop] {
      CFHolder<CFURLRef> url(
          SlotTestURL("/race/" + std::to_string(t) + "/" + std::string(size_t(40 + t * 13), char('a' + t)) + ".jpg"));
      while (!stop.load()) {
        // Each worker uses its own thread number, 100 to 105, so a remove can only match the file
        // that the same worker added.
        QVDocAddInProgress(url.get(), uint64_t(100 + t));
        QVDocRemoveInProgress(url.get(), uint64_t(100 + t));
      }
    });
  }
  int seen = 0;
  // At least 300 rounds, and on a busy machine on until some slot was caught ready (each is
  // ready only between its worker's add and remove), for at most 20 s.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int round = 0; round < 300 || (seen == 0 && std::chrono::steady_clock::now() < giveUp); ++round) {
    std::istringstream lines(SlotTestWritten(0));
    std::string line;
    // getline takes off the line feed only; the carriage return must still be there, which shows
    // that the line was written to its end.
    while (std::getline(lines, line)) {
      ASSERT_FALSE(line.empty());
      ASSERT_EQ(line.back(), '\r');
      line.pop_back();
      EXPECT_EQ(known.count(line), 1u) << line;
      ++seen;
    }
  }
  stop = true;
  // A worker looks at the flag only between pairs, so once joined it has removed what it added and
  // the table must be empty.
  for (auto& worker : workers) worker.join();
  EXPECT_EQ(QVDocGetInProgressSlotCount(0), 0);
  EXPECT_GT(seen, 0) << "the readers saw files while they were being read";
}

}  // namespace
