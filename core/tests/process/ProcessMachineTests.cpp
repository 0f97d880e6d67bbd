// Machine and memory facts, and page-aligned allocations.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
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
  // With the caches the kernel gives back, at most all of the memory.
  int64_t reclaimable = QVProcessGetReclaimableMem();
  EXPECT_GT(reclaimable, 0);
  EXPECT_LE(reclaimable, actual);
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

// Reservations of the address space under a limit 1 GiB above what is mapped: what fits is held
// against the room left; what fits only without another's reservation waits for its release;
// what does not fit even alone is refused at once. Without a limit every reservation fits.
TEST(ProcessMachine, AddressSpaceReservationsShareTheRoomLeft) {
  EXPECT_EQ(QVProcessGetAddressSpaceLeft(), -1) << "the tests run without a limit";
  EXPECT_TRUE(QVProcessReserveAddressSpace(int64_t(1) << 50));
  QVProcessReleaseAddressSpace(int64_t(1) << 50);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int64_t mapped = BaseProcessMeminfoValue(BaseProcessReadStatus(), "VmSize");
    if (mapped <= 0) _exit(100);
    const rlim_t cap = rlim_t(mapped) + (rlim_t(1) << 30);
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
    constexpr int64_t kMiB = int64_t(1) << 20;
    const int64_t left = QVProcessGetAddressSpaceLeft();
    if (left < 900 * kMiB || left > 1024 * kMiB) _exit(1);
    if (!QVProcessReserveAddressSpace(600 * kMiB)) _exit(2);
    if (QVProcessGetAddressSpaceLeft() > left - 600 * kMiB + 64 * kMiB) _exit(3);  // the reservation counts
    std::atomic<bool> second{false};
    std::thread waiter([&second] { second = QVProcessReserveAddressSpace(600 * kMiB); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    if (second) _exit(4);  // it fits only without the first: it waits
    QVProcessReleaseAddressSpace(600 * kMiB);
    waiter.join();
    if (!second) _exit(5);
    QVProcessReleaseAddressSpace(600 * kMiB);
    if (QVProcessReserveAddressSpace(2048 * kMiB)) _exit(6);  // more than the whole room
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed";
}

}  // namespace
