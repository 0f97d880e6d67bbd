// A background thread's niceness is raised from the process's own (a process started niced keeps
// its workers below it), capped at 19, never lowered; the thread that asks, and only it, changes.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include "QVThreadNice.h"

namespace {

int OwnNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

TEST(ThreadNice, RaisedFromTheProcessCappedAndOnlyForTheCallingThread) {
  const int process = OwnNice();
  struct Case {
    int steps;
    int wanted;
  };
  const Case cases[] = {
      {5, std::min(process + 5, 19)},
      {40, 19},
      {-7, process},  // never above the process
      {0, process},
  };
  for (const Case& c : cases) {
    int answered = -100;
    int seen = -100;
    std::thread worker([&] {
      answered = QVLowerThreadPriority(c.steps);
      seen = OwnNice();
    });
    worker.join();
    EXPECT_EQ(answered, c.wanted) << c.steps;
    EXPECT_EQ(seen, c.wanted) << c.steps;
    EXPECT_EQ(OwnNice(), process) << "the asking thread only";
  }
}

}  // namespace
