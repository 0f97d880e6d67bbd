// The allocator's arenas held to the processors: many threads that allocate share that many
// arenas, and a count the starter gave is left as it is.
#include <gtest/gtest.h>
#include <malloc.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "QVProcess.h"

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
constexpr bool kOwnAllocator = true;  // the sanitizer's allocator stands in for the C library's
#else
constexpr bool kOwnAllocator = false;
#endif
#elif defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif

// The child: this binary run again with only this test, on one processor. It limits
// the arenas unless told not to, then has 16 threads allocate at once and counts the arenas.
// Run only as the child of the table below (disabled in the binary's own run).
TEST(MallocArenas, DISABLED_ChildCountsItsArenas) {
  const int32_t set = std::getenv("ZELK_TEST_ARENAS_LEAVE") ? -1 : QVProcessLimitMallocArenas();
  std::vector<std::thread> threads;
  std::vector<void*> blocks(16);
  std::atomic<int> allocated{0};
  for (size_t i = 0; i < blocks.size(); ++i)
    threads.emplace_back([&, i] {
      blocks[i] = std::malloc(1024);
      ++allocated;
      // Every thread holds its block until all have one, so none hands its arena to the next.
      while (allocated.load() < static_cast<int>(blocks.size())) std::this_thread::yield();
    });
  for (std::thread& thread : threads) thread.join();
  char* text = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  ASSERT_NE(out, nullptr);
  malloc_info(0, out);
  std::fclose(out);
  int arenas = 0;
  for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++arenas;
  std::free(text);
  for (void* block : blocks) std::free(block);
  std::printf("child: set=%d arenas=%d\n", set, arenas);
  std::fflush(stdout);
}

struct Counted {
  int set = -2;
  int arenas = -1;
};

Counted RunChild(const std::string& environment) {
  const std::string command = "taskset -c " + std::to_string(sched_getcpu()) + " env -u MALLOC_ARENA_MAX -u GLIBC_TUNABLES " + environment +
                              " /proc/" + std::to_string(getpid()) + "/exe --gtest_also_run_disabled_tests --gtest_filter=MallocArenas.DISABLED_ChildCountsItsArenas";
  Counted counted;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe))
      if (std::sscanf(line, "child: set=%d arenas=%d", &counted.set, &counted.arenas) == 2) break;
    pclose(pipe);
  }
  return counted;
}

TEST(MallocArenas, ManyThreadsShareOneArenaPerProcessorUnlessTheStarterChose) {
  if (kOwnAllocator) GTEST_SKIP() << "the C library's allocator is not the one in use";
  struct Case {
    const char* environment;
    int set;        // what the call answers (-1: not called)
    int mostArenas;  // the arenas 16 threads may have made on one processor
  };
  const Case cases[] = {
      {"", 1, 1},
      {"MALLOC_ARENA_MAX=", 1, 1},
      {"MALLOC_ARENA_MAX=3", 0, 3},
      {"GLIBC_TUNABLES=glibc.malloc.arena_max=2", 0, 2},
      {"ZELK_TEST_ARENAS_LEAVE=1", -1, 17},  // the C library's own count: more than the processors
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment);
    const Counted counted = RunChild(c.environment);
    EXPECT_EQ(counted.set, c.set);
    EXPECT_GE(counted.arenas, 1);
    EXPECT_LE(counted.arenas, c.mostArenas);
    if (c.set == -1) EXPECT_GT(counted.arenas, 3);
  }
}

}  // namespace
