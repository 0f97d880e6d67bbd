// The lock-free table of files being read. Each slot's state word holds a generation count
// above two state bits, so a reader that copied a path can tell whether the slot changed while
// it copied (and then skips it) without ever waiting. A slot's fields are stored with release
// and loaded with acquire: a reader that sees one byte of a newer writer's path also sees that
// writer's change of the state word when it reads it again (no fences, which the thread checker
// cannot follow).
#include "DocInProgressSlots.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "QVLog.h"

namespace {

constexpr int kInProgressSlots = 64;
constexpr size_t kInProgressPathBytes = 1024;
constexpr uint64_t kSlotFree = 0, kSlotWriting = 1, kSlotReady = 2, kSlotStateMask = 3, kSlotGeneration = 4;

struct InProgressSlot {
  std::atomic<uint64_t> state{kSlotFree};
  std::atomic<uint64_t> thread{0};
  std::atomic<uint32_t> length{0};
  std::atomic<char> path[kInProgressPathBytes];
};

static_assert(std::atomic<uint64_t>::is_always_lock_free, "the crash handler reads slots without locks");
static_assert(std::atomic<uint32_t>::is_always_lock_free, "the crash handler reads slots without locks");
static_assert(std::atomic<char>::is_always_lock_free, "the crash handler reads slots without locks");

InProgressSlot gInProgressSlots[kInProgressSlots];
std::atomic<bool> gInProgressFullLogged{false};

uint64_t NextSlotState(uint64_t previous, uint64_t state) {
  return ((previous & ~kSlotStateMask) + kSlotGeneration) | state;
}

// Copies a ready slot of thread into buffer ("path\r\n"); 0 when the slot is not ready, not of
// that thread, or changed while it was copied.
size_t InProgressSlotCopy(const InProgressSlot& slot, uint64_t thread, char* buffer) {
  const uint64_t before = slot.state.load(std::memory_order_acquire);
  if ((before & kSlotStateMask) != kSlotReady) return 0;
  if (thread != 0 && slot.thread.load(std::memory_order_acquire) != thread) return 0;
  const uint32_t length = slot.length.load(std::memory_order_acquire);
  if (length == 0 || length > kInProgressPathBytes) return 0;
  for (uint32_t i = 0; i < length; ++i) buffer[i] = slot.path[i].load(std::memory_order_acquire);
  if (slot.state.load(std::memory_order_relaxed) != before) return 0;
  buffer[length] = '\r';
  buffer[length + 1] = '\n';
  return length + 2;
}

}  // namespace

void DocInProgressSlotClaim(const std::string& path, uint64_t thread) {
  if (path.empty() || path.size() > kInProgressPathBytes) return;
  for (InProgressSlot& slot : gInProgressSlots) {
    uint64_t state = slot.state.load(std::memory_order_relaxed);
    if ((state & kSlotStateMask) != kSlotFree) continue;
    if (!slot.state.compare_exchange_strong(state, NextSlotState(state, kSlotWriting), std::memory_order_acquire))
      continue;
    slot.thread.store(thread, std::memory_order_release);
    slot.length.store(uint32_t(path.size()), std::memory_order_release);
    for (size_t i = 0; i < path.size(); ++i) slot.path[i].store(path[i], std::memory_order_release);
    slot.state.store(NextSlotState(state, kSlotReady), std::memory_order_release);
    return;
  }
  if (!gInProgressFullLogged.exchange(true)) {
    QVLogUTF8("All %d slots of files being read are taken: further files are not recorded for crash reports",
              kInProgressSlots);
  }
}

void DocInProgressSlotFree(const std::string& path, uint64_t thread) {
  for (InProgressSlot& slot : gInProgressSlots) {
    uint64_t state = slot.state.load(std::memory_order_acquire);
    if ((state & kSlotStateMask) != kSlotReady || slot.thread.load(std::memory_order_relaxed) != thread) continue;
    if (slot.length.load(std::memory_order_relaxed) != path.size()) continue;
    bool same = true;
    for (size_t i = 0; same && i < path.size(); ++i) same = slot.path[i].load(std::memory_order_relaxed) == path[i];
    if (!same) continue;
    if (slot.state.compare_exchange_strong(state, NextSlotState(state, kSlotFree), std::memory_order_release)) return;
  }
}

int32_t DocInProgressSlotCount(uint64_t thread) {
  int32_t count = 0;
  for (const InProgressSlot& slot : gInProgressSlots) {
    if ((slot.state.load(std::memory_order_acquire) & kSlotStateMask) != kSlotReady) continue;
    if (thread == 0 || slot.thread.load(std::memory_order_relaxed) == thread) ++count;
  }
  return count;
}

int32_t DocInProgressSlotWrite(int fd, uint64_t thread) {
  int32_t written = 0;
  char line[kInProgressPathBytes + 2];
  for (const InProgressSlot& slot : gInProgressSlots) {
    const size_t length = InProgressSlotCopy(slot, thread, line);
    if (length == 0) continue;
    ssize_t n;
    do {
      n = write(fd, line, length);
    } while (n < 0 && errno == EINTR);
    if (n != ssize_t(length)) return -1;
    ++written;
  }
  return written;
}
