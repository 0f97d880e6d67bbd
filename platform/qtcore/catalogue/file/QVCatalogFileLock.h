// The catalogue file's lock among the processes that open it: a process holding it alone may
// make, check, recover or put aside the file; processes sharing it only open it. An open file
// description lock on a file beside the catalogue, so it goes with the process that held it.
#pragma once

#include <chrono>
#include <string>

class QVCatalogFileLock {
 public:
  enum class Hold { kNone, kShared, kAlone };

  // The lock file at path (its name in the file system's encoding; made 0600 when missing);
  // nothing is held yet.
  explicit QVCatalogFileLock(std::string path);
  ~QVCatalogFileLock();
  QVCatalogFileLock(const QVCatalogFileLock&) = delete;
  QVCatalogFileLock& operator=(const QVCatalogFileLock&) = delete;

  // Takes the lock alone when no other process holds it, else shares it; while another process
  // holds it alone (making, checking or recovering the catalogue), waits up to timeout for it.
  // 0, EBUSY when the time ran out, or the system's error.
  int acquire(std::chrono::milliseconds timeout);
  // From alone to shared, without letting it go in between.
  int share();
  // Takes the lock alone when this process is the only one holding it: true then.
  bool tryAlone();
  void release();
  Hold hold() const { return fHold; }

 private:
  std::string fPath;
  int fFd = -1;
  Hold fHold = Hold::kNone;
};
