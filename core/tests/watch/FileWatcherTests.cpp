// File watching over inotify: deletion and write reports, one report per batch, order of
// deletion before writing, a folder's entries' attributes, a folder moved away, items that
// watch nothing, removal, missing files and stopping.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "../files/FileTestSupport.h"
#include "QVFileWatcher.h"
#include "QVLog.h"

using namespace filetest;
using namespace std::chrono_literals;

namespace {

struct Event {
  std::string path;
  FileWatcherFlags flags;
  bool operator==(const Event& o) const { return path == o.path && flags == o.flags; }
};

// Collects the reports; a report for the blocking path holds the watch thread until released.
class Recorder {
 public:
  static void Callback(const __CFURL* url, FileWatcherFlags flags, void* context) {
    static_cast<Recorder*>(context)->Add(Path(url), flags);
  }
  void Add(const std::string& path, FileWatcherFlags flags) {
    std::unique_lock<std::mutex> lock(fLock);
    fEvents.push_back({path, flags});
    fChanged.notify_all();
    if (path == fBlockPath) {
      fBlocked = true;
      fChanged.notify_all();
      fChanged.wait(lock, [this] { return !fBlocking; });
      fBlocked = false;
    }
  }
  bool WaitFor(const Event& e, std::chrono::milliseconds limit = 5000ms) {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, limit, [&] {
      for (const Event& x : fEvents)
        if (x == e) return true;
      return false;
    });
  }
  bool WaitForMore(const std::string& path, size_t seen) {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, 5000ms, [&] {
      size_t n = 0;
      for (const Event& x : fEvents)
        if (x.path == path) ++n;
      return n > seen;
    });
  }
  void BlockOn(const std::string& path) {
    std::lock_guard<std::mutex> lock(fLock);
    fBlockPath = path;
    fBlocking = true;
  }
  bool WaitBlocked() {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, 5000ms, [this] { return fBlocked; });
  }
  void Release() {
    std::lock_guard<std::mutex> lock(fLock);
    fBlocking = false;
    fBlockPath.clear();
    fChanged.notify_all();
  }
  std::vector<Event> For(const std::string& path) {
    std::lock_guard<std::mutex> lock(fLock);
    std::vector<Event> out;
    for (const Event& e : fEvents)
      if (e.path == path) out.push_back(e);
    return out;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<Event> fEvents;
  std::string fBlockPath;
  bool fBlocking = false;
  bool fBlocked = false;
};

class FileWatcher : public TempHome {
 protected:
  void SetUp() override {
    TempHome::SetUp();
    ASSERT_EQ(watcher.Initialize(&Recorder::Callback, &recorder), 0);
    sentinel = Make("sentinel", "s");
    Add(sentinel);
  }
  int Add(const std::string& path, FileWatcherFlags flags = kFileWatcherDeleteAndWrite) {
    CFHolder<CFURLRef> url(FileURL(path));
    return watcher.AddPath(url.get(), flags);
  }
  // Reports come in batches, the items of a batch in the order they were added. Once a
  // sentinel write is reported in a second batch, every earlier change has been reported.
  void Settle() {
    for (int round = 0; round < 2; ++round) {
      size_t seen = recorder.For(sentinel).size();
      WriteFile(sentinel, std::to_string(seen));
      ASSERT_TRUE(recorder.WaitForMore(sentinel, seen));
    }
  }
  Recorder recorder;
  CBaseFileWatcher watcher;
  std::string sentinel;
};

TEST_F(FileWatcher, WritesAndDeletionAreReported) {
  std::string a = Make("a.txt", "1");
  ASSERT_EQ(Add(a), 0);
  WriteFile(a, "22");
  EXPECT_TRUE(recorder.WaitFor({a, kFileWatcherWritten}));
  unlink(a.c_str());
  EXPECT_TRUE(recorder.WaitFor({a, kFileWatcherDeleted}));
}

TEST_F(FileWatcher, EventsBetweenTwoWaitsGiveOneReportDeletionFirst) {
  std::string a = Make("a.txt", "1"), b = Make("b.txt", "1");
  ASSERT_EQ(Add(a), 0);
  ASSERT_EQ(Add(b), 0);
  recorder.BlockOn(b);
  WriteFile(b, "hold");  // the watch thread stops inside b's report
  ASSERT_TRUE(recorder.WaitBlocked());
  WriteFile(a, "first");
  WriteFile(a, "second");
  recorder.Release();
  Settle();
  EXPECT_EQ(recorder.For(a), (std::vector<Event>{{a, kFileWatcherWritten}}));

  std::string c = Make("c.txt", "1");
  ASSERT_EQ(Add(c), 0);
  recorder.BlockOn(b);
  WriteFile(b, "hold again");
  ASSERT_TRUE(recorder.WaitBlocked());
  WriteFile(c, "written");
  unlink(c.c_str());
  recorder.Release();
  Settle();
  EXPECT_EQ(recorder.For(c), (std::vector<Event>{{c, kFileWatcherDeleted}, {c, kFileWatcherWritten}}));
}

TEST_F(FileWatcher, AttributeChangesAreNotDeletions) {
  std::string a = Make("a.txt", "1");
  ASSERT_EQ(Add(a), 0);
  chmod(a.c_str(), 0600);
  Settle();
  EXPECT_TRUE(recorder.For(a).empty());
}

TEST_F(FileWatcher, ItemsWithoutFlagsAndRemovedItemsStayQuiet) {
  std::string quiet = Make("quiet.txt", "1"), gone = Make("gone.txt", "1");
  EXPECT_EQ(Add(quiet, 0), 0);
  ASSERT_EQ(Add(gone), 0);
  CFHolder<CFURLRef> goneURL(FileURL(gone));
  EXPECT_EQ(watcher.RemovePath(goneURL.get()), 0);
  WriteFile(quiet, "2");
  WriteFile(gone, "2");
  unlink(gone.c_str());
  Settle();
  EXPECT_TRUE(recorder.For(quiet).empty());
  EXPECT_TRUE(recorder.For(gone).empty());
}

TEST_F(FileWatcher, AFileWatchedTwiceKeepsItsWatchWhenOneGoes) {
  std::string a = Make("a.txt", "1");
  ASSERT_EQ(Add(a), 0);
  ASSERT_EQ(Add(a), 0);
  CFHolder<CFURLRef> url(FileURL(a));
  watcher.RemovePath(url.get());
  WriteFile(a, "2");
  EXPECT_TRUE(recorder.WaitFor({a, kFileWatcherWritten}));
}

TEST_F(FileWatcher, FolderEntriesCountAsWrites) {
  std::string dir = MakeDir("folder");
  ASSERT_EQ(Add(dir), 0);
  Make("folder/new.jpg", "x");
  EXPECT_TRUE(recorder.WaitFor({dir, kFileWatcherWritten}));
}

// What happens to a watched folder's entries and to the folder itself, as each is reported: an
// entry's times or mode set is a write of the folder (a photo touched by another program); the
// folder moved away is a deletion, and what then happens in it, elsewhere, is not reported.
TEST_F(FileWatcher, FolderEntryAttributesAreWritesAndAFolderMovedAwayIsDeleted) {
  struct Row {
    const char* what;
    void (*change)(const std::string& dir);
    std::vector<Event> (*told)(const std::string& dir);
  };
  const Row rows[] = {
      {"an entry's times set",
       [](const std::string& dir) {
         const struct timespec times[2] = {{1000000, 0}, {1000000, 0}};
         ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/p.jpg").c_str(), times, 0), 0);
       },
       [](const std::string& dir) { return std::vector<Event>{{dir, kFileWatcherWritten}}; }},
      {"an entry's mode set", [](const std::string& dir) { ASSERT_EQ(chmod((dir + "/p.jpg").c_str(), 0640), 0); },
       [](const std::string& dir) { return std::vector<Event>{{dir, kFileWatcherWritten}}; }},
      {"the folder moved away",
       [](const std::string& dir) { ASSERT_EQ(rename(dir.c_str(), (dir + ".moved").c_str()), 0); },
       [](const std::string& dir) { return std::vector<Event>{{dir, kFileWatcherDeleted}}; }},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string dir = MakeDir("folder" + std::to_string(++n));
    Make("folder" + std::to_string(n) + "/p.jpg", "x");
    ASSERT_EQ(Add(dir), 0);
    row.change(dir);
    Settle();
    EXPECT_EQ(recorder.For(dir), row.told(dir));
  }
  // The moved folder's watch ended: a file written in it where it is now is not told.
  Make("folder3.moved/late.jpg", "x");
  Settle();
  EXPECT_EQ(recorder.For(home + "/folder3").size(), 1u);
}

TEST_F(FileWatcher, AMissingFileIsRefusedAndLogged) {
  zelktest::LogCapture log;
  std::string missing = home + "/missing.txt";
  EXPECT_EQ(Add(missing), ENOENT);
  bool logged = false;
  for (const std::string& line : log.Lines())
    if (line.find("CBaseFileWatcher::CreateFileWatcherItem") != std::string::npos &&
        line.find("missing.txt") != std::string::npos && line.find("Error Number = 2") != std::string::npos)
      logged = true;
  EXPECT_TRUE(logged);
}

TEST(FileWatcherLifetime, StoppingDoesNotWaitForTheTimeOut) {
  char pattern[] = "/tmp/zelk-watch-test-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  auto start = std::chrono::steady_clock::now();
  {
    Recorder recorder;
    CBaseFileWatcher watcher;
    ASSERT_EQ(watcher.Initialize(&Recorder::Callback, &recorder), 0);
    CFHolder<CFURLRef> url(FileURL(pattern, true));
    ASSERT_EQ(watcher.AddPath(url.get(), kFileWatcherDeleteAndWrite), 0);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  rmdir(pattern);
}

}  // namespace
