// File watching over inotify: items with their watch descriptors, the watch loop on a pool
// thread, deletion told apart from attribute changes, and a stop that wakes the loop at once.
#include "QVFileWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "BaseFileMgrUtil.h"
#include "QVBase.h"
#include "QVLog.h"
#include "QVThreadPool.h"

namespace {

// The loop waits without a time-out: events and the stop's wake-up are all it waits for.
constexpr int kWaitMs = -1;

// Deletion shows as the watch's own deletion event, or as an attribute event (the link count
// fell) or a move of the watched file itself after which the path no longer holds it.
constexpr uint32_t kDeleteBits = IN_DELETE_SELF | IN_ATTRIB | IN_MOVE_SELF;
// Writing a file, or adding, removing or renaming an entry of a folder.
constexpr uint32_t kWriteBits = IN_MODIFY | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;

bool StillTheWatchedFile(CBaseFileWatcherItem* item) {
  std::string path;
  struct stat st;
  return BaseURLToPath(item->GetPath(), &path) && stat(path.c_str(), &st) == 0 && st.st_dev == item->fDevice &&
         st.st_ino == item->fInode && st.st_nlink > 0;
}

}  // namespace

// ---- items ----

CBaseFileWatcherItem::~CBaseFileWatcherItem() {
  if (fURL) CFRelease(fURL);
}

void CBaseFileWatcherItem::SetPath(CFURLRef url) {
  if (url) CFRetain(url);
  if (fURL) CFRelease(fURL);
  fURL = url;
}

void CBaseFileWatcherItem::Close(int queue) {
  if (fFD != 0 && queue >= 0) inotify_rm_watch(queue, fFD);
  fFD = 0;
}

// ---- watcher ----

CBaseFileWatcher::~CBaseFileWatcher() {
  Stop();
  if (fQueue >= 0) {  // the watch thread never ran
    close(fQueue);
    fQueue = -1;
  }
  if (fItems) {
    // The queue is closed, which ended every kernel watch with it.
    for (CFIndex i = 0, n = CFArrayGetCount(fItems); i < n; ++i)
      static_cast<CBaseFileWatcherItem*>(const_cast<void*>(CFArrayGetValueAtIndex(fItems, i)))->Close(-1);
    CFRelease(fItems);
  }
  if (fLock) QVMutexRelease(fLock);
  if (fWake >= 0) close(fWake);
}

int CBaseFileWatcher::Initialize(FileWatcherCallback callback, void* context) {
  fCallback = callback;
  fContext = context;
  fQueue = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fQueue < 0) return errno;
  fWake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fWake < 0) return errno;
  fLock = QVMutexCreate();
  fItems = CFArrayCreateMutable(kCFAllocatorDefault, 0, QVUtilsGetArrayCallbacks());
  if (!fLock || !fItems) return kQVResultNotCreated;
  return 0;
}

int CBaseFileWatcher::CreateFileWatcherItem(CFURLRef url, FileWatcherFlags flags, CBaseFileWatcherItem** outItem) {
  if (!url || !outItem) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outItem = nullptr;
  std::string path;
  struct stat st;
  if (!BaseURLToPath(url, &path) || stat(path.c_str(), &st) != 0) {
    int err = path.empty() ? ENOENT : errno;
    QVLogWithParams(1, nullptr, err, CFSTR("CBaseFileWatcher::CreateFileWatcherItem %@"), url);
    return err;
  }
  int descriptor = 0;
  if (flags == kFileWatcherDeleteAndWrite) {
    descriptor = inotify_add_watch(fQueue, path.c_str(), kDeleteBits | kWriteBits);
    if (descriptor < 0) {
      int err = errno;
      QVLogWithParams(1, nullptr, err, CFSTR("CBaseFileWatcher::CreateFileWatcherItem kevent"));
      return err;
    }
  }
  auto* item = new CBaseFileWatcherItem;
  item->SetPath(url);
  item->SetFD(descriptor);
  item->fDevice = st.st_dev;
  item->fInode = st.st_ino;
  *outItem = item;
  return 0;
}

int CBaseFileWatcher::AddPath(CFURLRef url, FileWatcherFlags flags) {
  if (!fItems) return kQVResultUnhandled;
  StMutexLocker lock(fLock);
  CBaseFileWatcherItem* item = nullptr;
  if (int err = CreateFileWatcherItem(url, flags, &item)) return err;
  CFArrayAppendValue(fItems, item);
  item->Release();
  if (!fRunning.load()) {
    fRunning = true;
    {
      std::lock_guard<std::mutex> stopLock(fStopLock);
      fThreadActive = true;
    }
    if (int err = QVThreadPoolPush(&CBaseFileWatcher::ThreadEntryPoint, this)) {
      fRunning = false;
      std::lock_guard<std::mutex> stopLock(fStopLock);
      fThreadActive = false;
      return err;
    }
  }
  return 0;
}

int CBaseFileWatcher::RemovePath(CFURLRef url) {
  if (!fItems || !url) return 0;
  StMutexLocker lock(fLock);
  for (CFIndex i = 0, n = CFArrayGetCount(fItems); i < n; ++i) {
    auto* item = static_cast<CBaseFileWatcherItem*>(const_cast<void*>(CFArrayGetValueAtIndex(fItems, i)));
    if (!item->GetPath() || !CFEqual(item->GetPath(), url)) continue;
    // The kernel gives one descriptor per file: another item of the same file keeps it.
    bool shared = false;
    for (CFIndex j = 0; j < n && item->IsValid(); ++j) {
      auto* other = static_cast<const CBaseFileWatcherItem*>(CFArrayGetValueAtIndex(fItems, j));
      if (j != i && other->GetFD() == item->GetFD()) shared = true;
    }
    item->Close(shared ? -1 : fQueue);
    CFArrayRemoveValueAtIndex(fItems, i);
    break;
  }
  return 0;
}

void CBaseFileWatcher::ThreadEntryPoint(void* watcher) { static_cast<CBaseFileWatcher*>(watcher)->Watch(); }

void CBaseFileWatcher::Watch() {
  QVThreadSetPriority(kQVThreadPriorityLowest);
  alignas(struct inotify_event) char buffer[16384];
  while (fRunning.load()) {
    struct pollfd fds[2] = {{fQueue, POLLIN, 0}, {fWake, POLLIN, 0}};
    int ready = poll(fds, 2, kWaitMs);
    if (ready <= 0) continue;  // time-outs and interruptions
    if (fds[1].revents & POLLIN) {
      uint64_t value;
      ssize_t ignored = read(fWake, &value, sizeof value);
      (void)ignored;
      continue;
    }
    if (!(fds[0].revents & POLLIN)) continue;
    // Everything queued now is one batch: its events for one item are reported together.
    std::vector<int> descriptors;
    std::vector<uint32_t> masks;
    bool overflowed = false;
    for (;;) {
      ssize_t n = read(fQueue, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t pos = 0; pos + static_cast<ssize_t>(sizeof(struct inotify_event)) <= n;) {
        const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + pos);
        size_t k = 0;
        while (k < descriptors.size() && descriptors[k] != event->wd) ++k;
        if (k == descriptors.size()) {
          descriptors.push_back(event->wd);
          masks.push_back(0);
        }
        masks[k] |= event->mask;
        // An attribute event naming an entry is of a folder's file (its times set, as by touch,
        // or its mode): the folder's entries changed, which is a write of the folder. The
        // folder's own attribute events name nothing.
        if ((event->mask & IN_ATTRIB) && event->len > 0) masks[k] |= IN_MODIFY;
        // The kernel dropped events: every watched item may have changed.
        if (event->mask & IN_Q_OVERFLOW) overflowed = true;
        pos += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
      }
    }
    if (overflowed) ReportAllWritten();
    if (!descriptors.empty()) Report(descriptors.data(), masks.data(), descriptors.size());
  }
  close(fQueue);
  fQueue = -1;
  std::lock_guard<std::mutex> stopLock(fStopLock);
  fThreadActive = false;
  fStopped.notify_all();
}

void CBaseFileWatcher::Report(const int* descriptors, const uint32_t* masks, size_t count) {
  StMutexLocker lock(fLock);
  if (!fCallback) return;
  // A snapshot, since callbacks may add and remove items; each is checked before it is told.
  std::vector<QVRef<CBaseFileWatcherItem>> items;
  for (CFIndex i = 0, n = CFArrayGetCount(fItems); i < n; ++i)
    items.push_back(QVRef<CBaseFileWatcherItem>::Retain(
        static_cast<CBaseFileWatcherItem*>(const_cast<void*>(CFArrayGetValueAtIndex(fItems, i)))));
  for (const QVRef<CBaseFileWatcherItem>& ref : items) {
    CBaseFileWatcherItem* item = ref.get();
    if (!item->IsValid()) continue;
    uint32_t mask = 0;
    for (size_t k = 0; k < count; ++k)
      if (descriptors[k] == item->GetFD()) mask |= masks[k];
    if (mask == 0) continue;
    bool deleted = (mask & IN_DELETE_SELF) || ((mask & (IN_ATTRIB | IN_MOVE_SELF)) && !StillTheWatchedFile(item));
    bool written = (mask & kWriteBits) != 0;
    CFURLRef url = item->GetPath();
    if (deleted && CFArrayContainsValue(fItems, CFRangeMake(0, CFArrayGetCount(fItems)), item))
      fCallback(url, kFileWatcherDeleted, fContext);
    if (written && CFArrayContainsValue(fItems, CFRangeMake(0, CFArrayGetCount(fItems)), item))
      fCallback(url, kFileWatcherWritten, fContext);
    // The kernel has ended this watch (its file is gone); its number may be given out again.
    if (mask & IN_IGNORED) item->SetFD(0);
    // Moved away: the kernel would follow the file to its new place, which is not the path
    // watched. The watch ends; a later item of the same path watches what is there then.
    if (deleted && item->IsValid() && !(mask & IN_IGNORED) && (mask & IN_MOVE_SELF)) CloseShared(item);
  }
}

void CBaseFileWatcher::ReportAllWritten() {
  std::vector<int> descriptors;
  {
    StMutexLocker lock(fLock);
    for (CFIndex i = 0, n = CFArrayGetCount(fItems); i < n; ++i) {
      const auto* item = static_cast<const CBaseFileWatcherItem*>(CFArrayGetValueAtIndex(fItems, i));
      if (item->IsValid()) descriptors.push_back(item->GetFD());
    }
  }
  const std::vector<uint32_t> masks(descriptors.size(), IN_MODIFY);
  if (!descriptors.empty()) Report(descriptors.data(), masks.data(), descriptors.size());
}

void CBaseFileWatcher::CloseShared(CBaseFileWatcherItem* item) {
  const int32_t descriptor = item->GetFD();
  for (CFIndex i = 0, n = CFArrayGetCount(fItems); i < n; ++i) {
    auto* other = static_cast<CBaseFileWatcherItem*>(const_cast<void*>(CFArrayGetValueAtIndex(fItems, i)));
    if (other != item && other->GetFD() == descriptor) other->SetFD(0);
  }
  item->Close(fQueue);
}

void CBaseFileWatcher::Stop() {
  fRunning = false;
  if (fWake >= 0) {
    uint64_t one = 1;
    ssize_t ignored = write(fWake, &one, sizeof one);
    (void)ignored;
  }
  std::unique_lock<std::mutex> stopLock(fStopLock);
  fStopped.wait(stopLock, [this] { return !fThreadActive; });
}
