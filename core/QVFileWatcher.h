// File watching: reports when watched files or folders are deleted or written, from one
// kernel event queue (inotify) read by one watch thread of the shared pool.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFURL.h>
#include <sys/types.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "CBaseCore.h"
#include "QVCoreTypes.h"
#include "QVThread.h"

// As an argument of AddPath: 1 asks for deletion and write events (any other value watches
// nothing). As a callback argument: 1 the item was deleted (or moved away from its path), 2 it
// was written (for a folder: an entry was added, removed, renamed, written or had its
// attributes, such as its times, changed).
typedef uint32_t FileWatcherFlags;
enum : uint32_t { kFileWatcherDeleteAndWrite = 1, kFileWatcherDeleted = 1, kFileWatcherWritten = 2 };

typedef void (*FileWatcherCallback)(const __CFURL* url, FileWatcherFlags flags, void* context);

// One watched path: its URL (held) and its kernel watch descriptor (0 when none).
class QV_EXPORT CBaseFileWatcherItem : public CBaseCore {
 public:
  ~CBaseFileWatcherItem() override;
  void SetPath(CFURLRef url);
  void SetFD(int32_t descriptor) { fFD = descriptor; }
  // Ends the kernel watch (when queue is not -1) and sets the descriptor to 0.
  void Close(int queue = -1);
  bool IsValid() const { return fFD != 0; }
  CFURLRef GetPath() const { return fURL; }
  int32_t GetFD() const { return fFD; }

  // The watched file's identity when it was added: an attribute event on a path that now
  // holds another file, or none, means the watched file was deleted.
  dev_t fDevice = 0;
  ino_t fInode = 0;

 private:
  CFURLRef fURL = nullptr;
  int32_t fFD = 0;
};

class QV_EXPORT CBaseFileWatcher {
 public:
  CBaseFileWatcher() = default;
  CBaseFileWatcher(const CBaseFileWatcher&) = delete;
  CBaseFileWatcher& operator=(const CBaseFileWatcher&) = delete;
  // Stops the watch thread (at once; it is woken from its wait) and releases the items.
  virtual ~CBaseFileWatcher();

  // Stores the callback and its context, makes the kernel queue and the lock; 0 or the
  // system error number.
  int Initialize(FileWatcherCallback callback, void* context);
  // Watches url; the first successful call starts the watch thread. 0, the item's error
  // (a missing file gives ENOENT and a log line) or the pool's push result.
  int AddPath(CFURLRef url, FileWatcherFlags flags);
  // Stops watching the first item with an equal URL; 0. Once it returns no callback for
  // that item is running or will run.
  int RemovePath(CFURLRef url);
  int CreateFileWatcherItem(CFURLRef url, FileWatcherFlags flags, CBaseFileWatcherItem** outItem);

  // The watch loop: waits (without a time-out) for events and reports them, for each
  // item deletion before writing, once per batch of events read together. Callbacks run on
  // the watch thread with the watcher's (recursive) lock held: they may call AddPath and
  // RemovePath of this watcher, must not wait for another thread that does, and should hand
  // long work elsewhere.
  void Watch();
  static void ThreadEntryPoint(void* watcher);

 private:
  void Stop();
  // Reports one batch of events: watch descriptors and the event bits gathered for each.
  void Report(const int* descriptors, const uint32_t* masks, size_t count);
  // After the kernel's queue overflowed (events were lost): every item is reported written.
  void ReportAllWritten();
  // Ends an item's kernel watch and marks every item sharing its descriptor as watching nothing.
  void CloseShared(CBaseFileWatcherItem* item);

  CFMutableArrayRef fItems = nullptr;
  FileWatcherCallback fCallback = nullptr;
  void* fContext = nullptr;
  QVMutexRef fLock = nullptr;
  std::atomic<bool> fRunning{false};
  int fQueue = -1;

  int fWake = -1;  // written to end the watch thread's wait when stopping
  std::mutex fStopLock;
  std::condition_variable fStopped;
  bool fThreadActive = false;  // guarded by fStopLock
};
