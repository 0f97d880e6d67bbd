// The process-wide list of files being read into documents, with the reading threads, so that
// a diagnostic can tell which files are open; the slot table beside it serves the crash handler.
#include <mutex>
#include <string>
#include <vector>

#include "DocInProgressSlots.h"
#include "DocOps.h"
#include "URLPath.h"

namespace {

struct Entry {
  std::string path;
  uint64_t thread;
};

std::mutex& ListMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<Entry>& List() {
  static std::vector<Entry> list;
  return list;
}

}  // namespace

void DocAddInProgress(CFURLRef url, uint64_t thread) {
  std::string path;
  if (!DocURLPath(url, &path)) return;
  DocInProgressSlotClaim(path, thread);
  std::lock_guard<std::mutex> lock(ListMutex());
  List().push_back({path, thread});
}

void DocRemoveInProgress(CFURLRef url, uint64_t thread) {
  std::string path;
  if (!DocURLPath(url, &path)) return;
  DocInProgressSlotFree(path, thread);
  std::lock_guard<std::mutex> lock(ListMutex());
  auto& list = List();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->thread == thread && it->path == path) {
      list.erase(it);
      return;
    }
  }
}

int32_t DocGetInProgressCount() {
  std::lock_guard<std::mutex> lock(ListMutex());
  return int32_t(List().size());
}

bool DocGetInProgress(int32_t index, CFStringRef* outPath, uint64_t* outThread) {
  if (outPath) *outPath = nullptr;
  if (outThread) *outThread = 0;
  std::lock_guard<std::mutex> lock(ListMutex());
  if (index < 0 || size_t(index) >= List().size()) return false;
  const Entry& entry = List()[size_t(index)];
  if (outPath) *outPath = CFStringCreateWithCString(kCFAllocatorDefault, entry.path.c_str(), kCFStringEncodingUTF8);
  if (outThread) *outThread = entry.thread;
  return true;
}
