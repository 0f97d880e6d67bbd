// Machine and memory facts, and page-aligned allocations.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>

#include "BaseProcessList.h"
#include "QVProcess.h"

namespace {

TEST(ProcessMachine, ProcessorCounts) {
  int32_t logical = QVProcessGetNumProcessors();
  int32_t physical = QVProcessGetNumPhysicalProcessors();
  EXPECT_GE(logical, 1);
  EXPECT_GE(physical, 1);
  EXPECT_LE(physical, logical);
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
