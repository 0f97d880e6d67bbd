// The raw-photo regression tester the developer menu starts. Until it is built it asks nothing, tests
// nothing and writes no results file: it counts its runs (tests read the count).
#pragma once

#include <atomic>

class BRTestRawController {
 public:
  // 0: nothing to test.
  int runTests() {
    ++sRuns;
    return 0;
  }
  static int runCount() { return sRuns.load(); }

 private:
  static inline std::atomic<int> sRuns{0};
};
