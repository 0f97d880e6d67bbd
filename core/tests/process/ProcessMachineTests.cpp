// Machine and memory facts, and page-aligned allocations.
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BaseProcessList.h"
#include "BlitThreads.h"
#include "QVProcess.h"

namespace {

TEST(ProcessMachine, ProcessorCounts) {
  int32_t logical = QVProcessGetNumProcessors();
  int32_t physical = QVProcessGetNumPhysicalProcessors();
  EXPECT_GE(logical, 1);
  EXPECT_GE(physical, 1);
  EXPECT_LE(physical, logical);
}

// Threads are sized by the processors the process may run on: under taskset or a container's
// cpuset that is fewer than the machine has online. The affinity asked is the calling thread's.
// The blitters' and warps' thread count (without a limit set) follows the same count.
TEST(ProcessMachine, ProcessorCountsFollowTheAffinity) {
  cpu_set_t original;
  CPU_ZERO(&original);
  ASSERT_EQ(sched_getaffinity(0, sizeof(original), &original), 0);
  std::vector<int> allowed;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &original)) allowed.push_back(cpu);
  EXPECT_EQ(QVProcessGetNumProcessors(), int32_t(allowed.size()));
  for (size_t count : {size_t(1), size_t(2)}) {
    if (allowed.size() < count) continue;
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (size_t i = 0; i < count; ++i) CPU_SET(allowed[i], &fewer);
    ASSERT_EQ(sched_setaffinity(0, sizeof(fewer), &fewer), 0);
    EXPECT_EQ(QVProcessGetNumProcessors(), int32_t(count)) << count;
    EXPECT_EQ(BlitThreadsGetLimit(), int(count)) << count << ": the blitters' threads follow it too";
    EXPECT_GE(QVProcessGetNumPhysicalProcessors(), 1) << count;
    EXPECT_LE(QVProcessGetNumPhysicalProcessors(), int32_t(count)) << count;
    ASSERT_EQ(sched_setaffinity(0, sizeof(original), &original), 0);
  }
  EXPECT_EQ(QVProcessGetNumProcessors(), int32_t(allowed.size()));
}

TEST(ProcessMachine, MemoryFiguresHoldTogether) {
  int64_t actual = QVProcessGetActualPhysicalMem();
  int64_t physical = QVProcessGetPhysicalMem();
  int64_t available = QVProcessGetAvailableMem();
  EXPECT_GT(actual, 0);
  EXPECT_GT(physical, 0);
  EXPECT_LE(physical, actual);
  EXPECT_GT(available, 0);
  EXPECT_LE(available, actual);
}

TEST(ProcessMachine, MeminfoValues) {
  const std::string text =
      "MemTotal:       16303004 kB\n"
      "MemFree:         1234 kB\n"
      "Mlocked:              0 kB\n"
      "HugePages_Total:      7\n";
  struct Case {
    const char* key;
    int64_t value;
  } cases[] = {
      {"MemTotal", 16303004LL * 1024},
      {"MemFree", 1234 * 1024},
      {"Mlocked", 0},
      {"HugePages_Total", 7},
      {"Mem", -1},
      {"Missing", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(BaseProcessMeminfoValue(text, c.key), c.value) << c.key;
  EXPECT_EQ(BaseProcessMeminfoValue("Big: 99999999999999999 kB\n", "Big"), -1);
}

TEST(ProcessMachine, VirtualMemoryIsPageAlignedAndZeroed) {
  long page = sysconf(_SC_PAGESIZE);
  size_t size = 3 * static_cast<size_t>(page) + 1;
  auto* memory = static_cast<unsigned char*>(QVProcessAllocateVirtualMemory(size));
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(memory) % static_cast<uintptr_t>(page), 0u);
  for (size_t i = 0; i < size; i += 97) EXPECT_EQ(memory[i], 0);
  memory[size - 1] = 7;
  QVProcessFreeVirtualMemory(memory, size);
  EXPECT_EQ(QVProcessAllocateVirtualMemory(0), nullptr);
}

}  // namespace
