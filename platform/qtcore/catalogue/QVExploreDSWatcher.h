// The catalogue's folder watcher: watched folders are catalogued again (their own entries) when
// the file system reports a change in them, on the watcher's own thread, which then tells its
// observers. A folder is looked at no more than once a second (the changes of a busier one wait
// and are taken together), and catalogued again only when what its cataloguing reads changed:
// its sub-folders, or its photos' and videos' names, sizes and times (a log growing beside the
// photos costs a look, not a cataloguing). Changes under a held tree wait for its resume; while
// the watcher or the cataloguer is paused, changes wait too (none is lost). A folder the kernel
// gives no watch (its watches ran out) or whose watch ended (the folder removed or renamed away)
// is looked at every 5 s.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "QVQtPath.h"

class CBaseFileWatcher;

// One file of a watched folder that changed, as the watcher found it when the folder settled.
struct QVExploreDSWatcherResult {
  enum Kind : int32_t { kAdded = 2, kRemoved = 3, kChanged = 4 };
  QVQtPath path;
  int32_t kind = 0;
  // A changed file whose content may differ (its size, times or file changed); a file whose
  // entry alone changed has it false.
  bool contentChanged = false;
  // A changed file whose size or modification time in whole seconds differs, as the catalogue
  // keeps them: the folder's cataloguing that follows finds the change itself and announces it.
  // False for a new file of the same size and second (saved within the second): only a
  // catalogue of the file by force sees that one.
  bool catalogueSees = false;
};

// Told of each watched folder catalogued again after a change, on the watcher's thread (a change
// of files the catalogue does not keep alone catalogues nothing and tells no folderChanged).
class IQVExploreDSWatcherObserver {
 public:
  virtual ~IQVExploreDSWatcherObserver() = default;
  virtual void folderChanged(const QVQtPath& folder) = 0;
  // The files of a folder this observer watches that were added, removed or changed, told before
  // the folder is catalogued again (a changed file's old previews go before its new state is
  // announced). Not told while the observer is paused.
  virtual void dataSourceChangedCallback(const QList<QVExploreDSWatcherResult>& results) { (void)results; }
};

class QVExploreDSWatcher {
 public:
  QVExploreDSWatcher();
  ~QVExploreDSWatcher();

  // Watches a folder's entries: 0, 1005 for an empty path, or the file system's error. Each watch
  // counts: the folder stays watched until as many unwatch calls came. With an observer, that
  // observer is told of the folder's changed files (once per watch it holds on it).
  int watch(const QVQtPath& folder, IQVExploreDSWatcherObserver* observer = nullptr);
  int unwatch(const QVQtPath& folder, IQVExploreDSWatcherObserver* observer = nullptr);
  // How many watches the folder holds (0: not watched).
  int watchCount(const QVQtPath& folder) const;
  // An observer paused is told of no changed file until resumed (the catalogue still follows).
  int pause(IQVExploreDSWatcherObserver* observer);
  int resume(IQVExploreDSWatcherObserver* observer);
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
  // How many watched folders are looked at at intervals instead of by a kernel watch.
  int polledCount() const;
  // How many times changed folders were looked at, and how many of those looks catalogued the
  // folder again (all folders together).
  struct Counts {
    int looks = 0;
    int catalogued = 0;
  };
  Counts counts() const;
  // Tests: the interval of those looks (0: the product's 5 s), the shortest time between two
  // looks at one changed folder (0: the product's second), and the most kernel watches this
  // watcher takes (-1: as many as the kernel gives; beyond it a watch fails as when the kernel's
  // watches ran out).
  static void setPollIntervalForTesting(int ms);
  static void setFolderIntervalForTesting(int ms);
  static void setKernelWatchLimitForTesting(int limit);

 private:
  // What a folder's regular file was like when last seen: size, times and file identity.
  struct FileState {
    int64_t size = 0;
    int64_t mtimeNs = 0;
    int64_t ctimeNs = 0;
    uint64_t inode = 0;
    bool operator==(const FileState& o) const {
      return size == o.size && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs && inode == o.inode;
    }
  };
  // A folder's visible entries as last seen: its regular files and its sub-folders' names.
  struct Snapshot {
    QHash<QString, FileState> files;
    QSet<QString> folders;
    bool operator==(const Snapshot& o) const { return files == o.files && folders == o.folders; }
  };
  static Snapshot snapshotOf(const QString& folder);
  static QList<QVExploreDSWatcherResult> difference(const QString& folder, const Snapshot& before, const Snapshot& now);
  // Whether a folder's cataloguing would find something new in the change from before to now.
  static bool cataloguingSees(const Snapshot& before, const Snapshot& now,
                              const QList<QVExploreDSWatcherResult>& results);

  static void onEvent(const struct __CFURL* url, uint32_t flags, void* context);
  void changed(const QString& folder);
  bool isHeld(const QString& folder) const;
  // Tells the observers of the folder's changed files; whether the folder needs cataloguing.
  bool tellChangedFiles(const QString& folder);
  // Under fLock: the first pending folder whose look is due (not paused), or -1 with the time
  // the next one is due in *next (unchanged when none waits).
  qsizetype dueFolder(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point* next) const;
  void loop();
  int addKernelWatch(const QString& folder);
  int removeKernelWatch(const QString& folder);
  // Under fObserverCall: the folder is looked at at intervals from now (watchWhenBack: it had
  // a kernel watch, which it gets again once it is a folder again).
  void startPolling(const QString& folder, bool watchWhenBack);
  // Looks at each polled folder; one that differs from its last snapshot is queued as changed.
  void pollFolders();

  std::unique_ptr<CBaseFileWatcher> fWatcher;
  std::mutex fLock;
  std::condition_variable fWake;
  std::condition_variable fIdle;
  QStringList fPending;                    // changed folders to catalogue, in order
  QStringList fHeldChanges;                // changed folders under a hold
  // Under fLock: when each folder looked at lately may be looked at again.
  QHash<QString, std::chrono::steady_clock::time_point> fNextLook;
  Counts fCounts;  // under fLock
  QList<std::pair<QString, bool>> fHolds;  // path, recursive
  QList<IQVExploreDSWatcherObserver*> fObservers;
  std::recursive_mutex fObserverCall;  // held while observers are told
  // Under fObserverCall: the watches per folder, each observer's watched folders (a folder once
  // per watch), the paused observers and each watched folder's files as last seen.
  QHash<QString, int> fWatchCounts;
  QHash<IQVExploreDSWatcherObserver*, QStringList> fObserverFolders;
  QList<IQVExploreDSWatcherObserver*> fPausedObservers;
  QHash<QString, Snapshot> fSnapshots;
  QHash<QString, bool> fPolled;  // folders without a kernel watch → watched again when back
  bool fWatchFailureLogged = false;
  bool fPaused = false;
  bool fCatalogerPaused = false;
  bool fBusy = false;
  bool fStop = false;
  int fPolledCount = 0;  // under fLock: fPolled's size, for the loop's wait
  std::thread fThread;
};
