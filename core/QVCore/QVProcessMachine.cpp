// Exported machine and memory facts: processor counts, memory sizes, page-aligned
// allocations and the machine model.
#include <CoreFoundation/CFString.h>
#include <dirent.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "BaseProcessList.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVProcess.h"

namespace {
bool ReadInt(const std::string& path, long& value) {
  std::ifstream in(path);
  return static_cast<bool>(in >> value);
}

// The processors this process may run on (its affinity, as taskset or a container's cpuset
// leave it), false when the kernel does not tell. Threads sized by the machine's online count
// would outnumber them many times over.
bool AllowedProcessors(cpu_set_t* set) {
  CPU_ZERO(set);
  return sched_getaffinity(0, sizeof(*set), set) == 0 && CPU_COUNT(set) > 0;
}
}  // namespace

extern "C" {

int32_t QVProcessGetNumProcessors(void) {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  cpu_set_t allowed;
  if (AllowedProcessors(&allowed) && (n < 1 || CPU_COUNT(&allowed) < n)) n = CPU_COUNT(&allowed);
  return n < 1 ? 1 : static_cast<int32_t>(n);
}

int32_t QVProcessGetNumPhysicalProcessors(void) {
  // Distinct (package, core) pairs of the online processors this process may run on.
  return QVGuardValue<int32_t>(1, [] {
    std::set<std::pair<long, long>> cores;
    long online = QVProcessGetNumProcessors();
    long configured = sysconf(_SC_NPROCESSORS_CONF);
    cpu_set_t allowed;
    const bool restricted = AllowedProcessors(&allowed);
    for (long cpu = 0; cpu < configured && cpu < 65536; ++cpu) {
      if (restricted && (cpu >= CPU_SETSIZE || !CPU_ISSET(cpu, &allowed))) continue;
      std::string base = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
      long package = 0, core = 0;
      if (!ReadInt(base + "physical_package_id", package) || !ReadInt(base + "core_id", core)) continue;
      long isOnline = 1;
      if (ReadInt("/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/online", isOnline) && !isOnline) continue;
      cores.insert({package, core});
    }
    if (cores.empty()) return int32_t{1};
    long n = static_cast<long>(cores.size());
    if (online > 0 && n > online) n = online;
    return static_cast<int32_t>(n);
  });
}

int64_t QVProcessGetActualPhysicalMem(void) {
  long pages = sysconf(_SC_PHYS_PAGES);
  long size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return -1;
  return static_cast<int64_t>(pages) * size;
}

int64_t QVProcessGetPhysicalMem(void) {
  return QVGuardValue<int64_t>(-1, [] {
    std::string meminfo = BaseProcessReadMeminfo();
    int64_t total = BaseProcessMeminfoValue(meminfo, "MemTotal");
    int64_t locked = BaseProcessMeminfoValue(meminfo, "Mlocked");
    if (total < 0 || locked < 0) return int64_t{-1};
    return total - locked;
  });
}

int64_t QVProcessGetAvailableMem(void) {
  return QVGuardValue<int64_t>(-1, [] { return BaseProcessMeminfoValue(BaseProcessReadMeminfo(), "MemFree"); });
}

int64_t QVProcessGetReclaimableMem(void) {
  return QVGuardValue<int64_t>(-1, [] { return BaseProcessMeminfoValue(BaseProcessReadMeminfo(), "MemAvailable"); });
}

namespace {
// The bytes reserved and not yet released; the mutex makes a check and its reservation one step,
// and a release wakes those waiting for room.
std::mutex gReservedMutex;
std::condition_variable gReservedReleased;
int64_t gReserved = 0;

int64_t AddressSpaceLeftUnreserved() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return -1;
  const int64_t mapped = BaseProcessMeminfoValue(BaseProcessReadStatus(), "VmSize");
  const int64_t cap = limit.rlim_cur > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(limit.rlim_cur);
  if (mapped < 0) return cap;
  return mapped >= cap ? 0 : cap - mapped;
}
}  // namespace

int64_t QVProcessGetAddressSpaceLeft(void) {
  return QVGuardValue<int64_t>(-1, []() -> int64_t {
    const int64_t left = AddressSpaceLeftUnreserved();
    if (left < 0) return -1;
    std::lock_guard<std::mutex> lock(gReservedMutex);
    return left > gReserved ? left - gReserved : 0;
  });
}

bool QVProcessReserveAddressSpace(int64_t bytes) {
  if (bytes < 0) return false;
  return QVGuardValue<bool>(false, [bytes] {
    std::unique_lock<std::mutex> lock(gReservedMutex);
    for (;;) {
      const int64_t left = AddressSpaceLeftUnreserved();
      if (left < 0 || bytes <= left - gReserved) break;
      // Room others hold comes back when their work ends; what does not fit beside nothing
      // reserved never will.
      if (gReserved == 0) return false;
      gReservedReleased.wait(lock);
    }
    gReserved += bytes;
    return true;
  });
}

void QVProcessReleaseAddressSpace(int64_t bytes) {
  {
    std::lock_guard<std::mutex> lock(gReservedMutex);
    gReserved = bytes > gReserved ? 0 : gReserved - bytes;
  }
  gReservedReleased.notify_all();
}

void* QVProcessAllocateVirtualMemory(size_t size) {
  if (size == 0) return nullptr;
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return nullptr;
  }
  return memory;
}

void QVProcessFreeVirtualMemory(void* memory, size_t size) {
  if (memory && size) munmap(memory, size);
}

CFStringRef QVProcessGetCopyHWMachineModel(void) {
  return QVGuardValue<CFStringRef>(nullptr, [] {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string model;
    if (!in || !std::getline(in, model)) return static_cast<CFStringRef>(nullptr);
    while (!model.empty() && (model.back() == ' ' || model.back() == '\r')) model.pop_back();
    if (model.empty()) return static_cast<CFStringRef>(nullptr);
    return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(model.data()),
                                   static_cast<CFIndex>(model.size()), kCFStringEncodingUTF8, false);
  });
}

}  // extern "C"
