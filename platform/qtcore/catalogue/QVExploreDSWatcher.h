// The catalogue's folder watcher: watched folders are catalogued again (their own entries) when
// the file system reports a change in them, on the watcher's own thread, which then tells its
// observers. Changes under a held tree wait for its resume; while the watcher or the cataloguer
// is paused, changes wait too (none is lost).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "QVQtPath.h"

class CBaseFileWatcher;

// Told of each watched folder catalogued again after a change, on the watcher's thread.
class IQVExploreDSWatcherObserver {
 public:
  virtual ~IQVExploreDSWatcherObserver() = default;
  virtual void folderChanged(const QVQtPath& folder) = 0;
};

class QVExploreDSWatcher {
 public:
  QVExploreDSWatcher();
  ~QVExploreDSWatcher();

  // Watches a folder's entries: 0, 1005 for an empty path, or the file system's error.
  int watch(const QVQtPath& folder);
  int unwatch(const QVQtPath& folder);
  // Holds the changes under path (recursive: its whole tree) until resume: 0. keep: the changes
  // met meanwhile are catalogued at the resume (always so here: none is dropped).
  int hold(const QVQtPath& path, bool recursive, bool keep);
  // Releases a hold; the changes it kept are catalogued now. 0, or 1016 when path was not held.
  int resume(const QVQtPath& path, bool recursive);
  void addObserver(IQVExploreDSWatcherObserver* observer);
  // Once this returns the observer is no longer called (unless called from within it).
  void removeObserver(IQVExploreDSWatcherObserver* observer);
  // pauseWatchers / resumeWatchers and the cataloguer's pause: changes wait while either holds.
  void setPaused(bool paused);
  void setCatalogerPaused(bool paused);
  // Tests: waits up to ms for no change to be waiting or running (held ones excepted).
  bool waitIdle(int ms);

 private:
  static void onEvent(const struct __CFURL* url, uint32_t flags, void* context);
  void changed(const QString& folder);
  bool isHeld(const QString& folder) const;
  void loop();

  std::unique_ptr<CBaseFileWatcher> fWatcher;
  std::mutex fLock;
  std::condition_variable fWake;
  std::condition_variable fIdle;
  QStringList fPending;                    // changed folders to catalogue, in order
  QStringList fHeldChanges;                // changed folders under a hold
  QList<std::pair<QString, bool>> fHolds;  // path, recursive
  QList<IQVExploreDSWatcherObserver*> fObservers;
  std::recursive_mutex fObserverCall;  // held while observers are told
  bool fPaused = false;
  bool fCatalogerPaused = false;
  bool fBusy = false;
  bool fStop = false;
  std::thread fThread;
};
