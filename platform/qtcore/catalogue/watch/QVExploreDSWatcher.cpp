// The folder watcher: inotify events through the core's file watcher, queued and catalogued
// again on the watcher's thread (each folder at most once a second, and only when what its
// cataloguing reads changed); folders the kernel will not watch (out of watches, or gone)
// looked at on that thread at intervals instead.
#include "QVExploreDSWatcher.h"

#include <CoreFoundation/CoreFoundation.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>

#include "QVExploreService.h"
#include "QVFileWatcher.h"
#include "QVLog.h"

namespace {

// How often the folders without a kernel watch are looked at, and the kernel watches this
// watcher may hold (-1: as many as the kernel gives); tests set both.
constexpr int kExplorePollMs = 5000;
std::atomic<int> gExplorePollMs{kExplorePollMs};
// The shortest time between two looks at one folder: a folder written to all the time (a log)
// is looked at once a second with all its changes of that second.
constexpr int kExploreFolderIntervalMs = 1000;
std::atomic<int> gExploreFolderIntervalMs{kExploreFolderIntervalMs};
std::atomic<int> gExploreWatchLimit{-1};

bool ExploreIsFolder(const QString& path) {
  struct stat info {};
  return stat(path.toUtf8().constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

CFURLRef ExploreWatchURL(const QString& folder) {
  const QByteArray bytes = folder.toUtf8();
  return CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(bytes.constData()),
                                                 CFIndex(bytes.size()), true);
}

bool ExploreWatchBelow(const QString& root, const QString& path, bool recursive) {
  if (path == root) return true;
  if (!recursive) return false;
  return path.startsWith(root == QLatin1String("/") ? root : root + QLatin1Char('/'));
}

}  // namespace

QVExploreDSWatcher::QVExploreDSWatcher() : fWatcher(std::make_unique<CBaseFileWatcher>()) {
  const int rc = fWatcher->Initialize(&QVExploreDSWatcher::onEvent, this);
  if (rc != 0) QVLogUTF8("The catalogue's folder watcher could not start (%d)\n", rc);
  fThread = std::thread([this] { loop(); });
}

QVExploreDSWatcher::~QVExploreDSWatcher() {
  fWatcher.reset();  // no event after this
  {
    std::lock_guard<std::mutex> hold(fLock);
    fStop = true;
  }
  fWake.notify_all();
  fThread.join();
}

int QVExploreDSWatcher::watch(const QVQtPath& folder, IQVExploreDSWatcherObserver* observer) {
  if (folder.isEmpty()) return 1005;
  const QString text = folder.path();
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  if (fWatchCounts.value(text) == 0) {
    const int limit = gExploreWatchLimit.load();
    const int rc = limit >= 0 && fWatchCounts.size() - fPolled.size() >= limit ? ENOSPC : addKernelWatch(text);
    if (rc != 0) {
      // Out of inotify watches (max_user_watches): said once, the folder is then looked at every
      // few seconds. Another failure (the folder gone or not readable) is the caller's.
      if (!fWatchFailureLogged)
        QVLogUTF8("The catalogue cannot watch %s (%d)%s\n", text.toUtf8().constData(), rc,
                  rc == ENOSPC ? ": folders without a watch are looked at every few seconds" : "");
      fWatchFailureLogged = true;
      if (rc != ENOSPC) return rc;
      startPolling(text, false);
    }
    fSnapshots.insert(text, snapshotOf(text));
  }
  fWatchCounts[text] += 1;
  if (observer) fObserverFolders[observer].append(text);
  return 0;
}

int QVExploreDSWatcher::unwatch(const QVQtPath& folder, IQVExploreDSWatcherObserver* observer) {
  if (folder.isEmpty()) return 1005;
  const QString text = folder.path();
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  if (observer) {
    auto found = fObserverFolders.find(observer);
    if (found != fObserverFolders.end()) {
      found->removeOne(text);
      if (found->isEmpty()) fObserverFolders.erase(found);
    }
  }
  const int count = fWatchCounts.value(text);
  if (count == 0) return 1016;
  if (count > 1) {
    fWatchCounts[text] = count - 1;
    return 0;
  }
  fWatchCounts.remove(text);
  fSnapshots.remove(text);
  if (fPolled.remove(text)) {
    std::lock_guard<std::mutex> hold(fLock);
    fPolledCount = int(fPolled.size());
    return 0;
  }
  return removeKernelWatch(text);
}

int QVExploreDSWatcher::addKernelWatch(const QString& folder) {
  CFURLRef url = ExploreWatchURL(folder);
  if (!url) return 1005;
  const int rc = fWatcher->AddPath(url, kFileWatcherDeleteAndWrite);
  CFRelease(url);
  return rc;
}

int QVExploreDSWatcher::removeKernelWatch(const QString& folder) {
  CFURLRef url = ExploreWatchURL(folder);
  if (!url) return 1005;
  const int rc = fWatcher->RemovePath(url);
  CFRelease(url);
  return rc;
}

void QVExploreDSWatcher::startPolling(const QString& folder, bool watchWhenBack) {
  fPolled.insert(folder, watchWhenBack);
  {
    std::lock_guard<std::mutex> hold(fLock);
    fPolledCount = int(fPolled.size());
  }
  fWake.notify_all();  // the loop's wait gets its time-out
}

void QVExploreDSWatcher::pollFolders() {
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  for (auto it = fPolled.begin(); it != fPolled.end();) {
    const QString folder = it.key();
    // A watched folder that went and came back gets its kernel watch again.
    if (it.value() && ExploreIsFolder(folder) && addKernelWatch(folder) == 0)
      it = fPolled.erase(it);
    else
      ++it;
    const auto seen = fSnapshots.constFind(folder);
    if (seen != fSnapshots.constEnd() && !(snapshotOf(folder) == seen.value())) changed(folder);
  }
  std::lock_guard<std::mutex> hold(fLock);
  fPolledCount = int(fPolled.size());
}

void QVExploreDSWatcher::setPollIntervalForTesting(int ms) { gExplorePollMs.store(ms > 0 ? ms : kExplorePollMs); }

void QVExploreDSWatcher::setFolderIntervalForTesting(int ms) {
  gExploreFolderIntervalMs.store(ms > 0 ? ms : kExploreFolderIntervalMs);
}

QVExploreDSWatcher::Counts QVExploreDSWatcher::counts() const {
  std::lock_guard<std::mutex> hold(const_cast<std::mutex&>(fLock));
  return fCounts;
}

void QVExploreDSWatcher::setKernelWatchLimitForTesting(int limit) { gExploreWatchLimit.store(limit); }

int QVExploreDSWatcher::polledCount() const {
  std::lock_guard<std::recursive_mutex> calling(const_cast<std::recursive_mutex&>(fObserverCall));
  return int(fPolled.size());
}

int QVExploreDSWatcher::watchCount(const QVQtPath& folder) const {
  std::lock_guard<std::recursive_mutex> calling(const_cast<std::recursive_mutex&>(fObserverCall));
  return fWatchCounts.value(folder.path());
}

int QVExploreDSWatcher::pause(IQVExploreDSWatcherObserver* observer) {
  if (!observer) return 1005;
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  if (!fPausedObservers.contains(observer)) fPausedObservers.append(observer);
  return 0;
}

int QVExploreDSWatcher::resume(IQVExploreDSWatcherObserver* observer) {
  if (!observer) return 1005;
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  fPausedObservers.removeAll(observer);
  return 0;
}

QVExploreDSWatcher::Snapshot QVExploreDSWatcher::snapshotOf(const QString& folder) {
  Snapshot snapshot;
  const QByteArray bytes = folder.toUtf8();
  const int dirFd = open(bytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return snapshot;
  DIR* dir = fdopendir(dirFd);
  if (!dir) {
    close(dirFd);
    return snapshot;
  }
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;  // the folder itself, its parent and hidden files
    struct stat info {};
    // Links are not followed and only regular files and folders count: a FIFO or a device is
    // never read.
    if (fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      snapshot.folders.insert(QString::fromUtf8(entry->d_name));
      continue;
    }
    if (!S_ISREG(info.st_mode)) continue;
    FileState state;
    state.size = int64_t(info.st_size);
    state.mtimeNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    state.ctimeNs = int64_t(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    state.inode = uint64_t(info.st_ino);
    snapshot.files.insert(QString::fromUtf8(entry->d_name), state);
  }
  closedir(dir);
  return snapshot;
}

QList<QVExploreDSWatcherResult> QVExploreDSWatcher::difference(const QString& folder, const Snapshot& beforeSeen,
                                                               const Snapshot& nowSeen) {
  const QString prefix = folder == QLatin1String("/") ? folder : folder + QLatin1Char('/');
  const QHash<QString, FileState>& before = beforeSeen.files;
  const QHash<QString, FileState>& now = nowSeen.files;
  QList<QVExploreDSWatcherResult> results;
  for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
    const auto old = before.constFind(it.key());
    QVExploreDSWatcherResult result;
    result.path = QVQtPath(prefix + it.key());
    if (old == before.constEnd()) {
      result.kind = QVExploreDSWatcherResult::kAdded;
    } else if (!(old.value() == it.value())) {
      result.kind = QVExploreDSWatcherResult::kChanged;
      // A new file under the old name (saved through a temporary file and renamed over it), new
      // bytes or a new time: the content may differ. Only the status time moved (a mode or an
      // owner): the entry alone changed.
      result.contentChanged = old->size != it->size || old->mtimeNs != it->mtimeNs || old->inode != it->inode;
      result.catalogueSees = old->size != it->size || old->mtimeNs / 1000000000 != it->mtimeNs / 1000000000;
    } else {
      continue;
    }
    results.append(result);
  }
  for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
    if (now.contains(it.key())) continue;
    QVExploreDSWatcherResult result;
    result.path = QVQtPath(prefix + it.key());
    result.kind = QVExploreDSWatcherResult::kRemoved;
    results.append(result);
  }
  return results;
}

bool QVExploreDSWatcher::cataloguingSees(const Snapshot& before, const Snapshot& now,
                                         const QList<QVExploreDSWatcherResult>& results) {
  if (before.folders != now.folders) return true;
  for (const QVExploreDSWatcherResult& result : results) {
    // A file rewritten within its second at its old size is caught by the observers' own
    // cataloguing of that file: the folder's would not see it.
    if (result.kind == QVExploreDSWatcherResult::kChanged && !result.catalogueSees) continue;
    if (QVExploreService::hasCataloguedExtension(result.path.filename())) return true;
  }
  return false;
}

bool QVExploreDSWatcher::tellChangedFiles(const QString& folder) {
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  const auto found = fSnapshots.find(folder);
  // No longer watched: catalogued as the change asked, without a look of its own.
  if (found == fSnapshots.end()) return true;
  Snapshot now = snapshotOf(folder);
  const QList<QVExploreDSWatcherResult> results = difference(folder, found.value(), now);
  bool catalogue = cataloguingSees(found.value(), now, results);
  found.value() = std::move(now);
  // Removed or renamed away while watched: its kernel watch has nothing left to watch, and the
  // folder is looked at every few seconds until it is back. Its cataloguing empties it.
  if (!ExploreIsFolder(folder)) {
    catalogue = true;
    if (!fPolled.contains(folder)) {
      removeKernelWatch(folder);
      startPolling(folder, true);
    }
  }
  if (results.isEmpty()) return catalogue;
  const QList<IQVExploreDSWatcherObserver*> observers = fObservers;
  for (IQVExploreDSWatcherObserver* observer : observers) {
    if (fPausedObservers.contains(observer)) continue;
    const int times = int(fObserverFolders.value(observer).count(folder));
    if (times > 0) observer->dataSourceChangedCallback(results);
  }
  return catalogue;
}

int QVExploreDSWatcher::hold(const QVQtPath& path, bool recursive, bool) {
  if (path.isEmpty()) return 1005;
  std::lock_guard<std::mutex> hold(fLock);
  fHolds.append({path.path(), recursive});
  return 0;
}

int QVExploreDSWatcher::resume(const QVQtPath& path, bool recursive) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    const qsizetype at = fHolds.indexOf(std::make_pair(path.path(), recursive));
    if (at < 0) return 1016;
    fHolds.removeAt(at);
    for (qsizetype i = 0; i < fHeldChanges.size();) {
      if (!isHeld(fHeldChanges[i])) {
        if (!fPending.contains(fHeldChanges[i])) fPending.append(fHeldChanges[i]);
        fHeldChanges.removeAt(i);
      } else {
        ++i;
      }
    }
  }
  fWake.notify_all();
  return 0;
}

void QVExploreDSWatcher::addObserver(IQVExploreDSWatcherObserver* observer) {
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  if (observer && !fObservers.contains(observer)) fObservers.append(observer);
}

void QVExploreDSWatcher::removeObserver(IQVExploreDSWatcherObserver* observer) {
  std::lock_guard<std::recursive_mutex> calling(fObserverCall);
  fObservers.removeAll(observer);
  fPausedObservers.removeAll(observer);
}

void QVExploreDSWatcher::setPaused(bool paused) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    fPaused = paused;
  }
  fWake.notify_all();
}

void QVExploreDSWatcher::setCatalogerPaused(bool paused) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    fCatalogerPaused = paused;
  }
  fWake.notify_all();
}

bool QVExploreDSWatcher::waitIdle(int ms) {
  std::unique_lock<std::mutex> hold(fLock);
  return fIdle.wait_for(hold, std::chrono::milliseconds(ms), [this] { return fPending.isEmpty() && !fBusy; });
}

void QVExploreDSWatcher::onEvent(const struct __CFURL* url, uint32_t, void* context) {
  UInt8 bytes[4096];
  if (!url || !CFURLGetFileSystemRepresentation(url, true, bytes, sizeof bytes)) return;
  static_cast<QVExploreDSWatcher*>(context)->changed(QString::fromUtf8(reinterpret_cast<const char*>(bytes)));
}

bool QVExploreDSWatcher::isHeld(const QString& folder) const {
  for (const auto& [root, recursive] : fHolds)
    if (ExploreWatchBelow(root, folder, recursive)) return true;
  return false;
}

void QVExploreDSWatcher::changed(const QString& folder) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    QStringList& list = isHeld(folder) ? fHeldChanges : fPending;
    if (!list.contains(folder)) list.append(folder);
  }
  fWake.notify_all();
}

qsizetype QVExploreDSWatcher::dueFolder(std::chrono::steady_clock::time_point now,
                                        std::chrono::steady_clock::time_point* next) const {
  if (fPaused || fCatalogerPaused) return -1;
  for (qsizetype i = 0; i < fPending.size(); ++i) {
    const auto look = fNextLook.constFind(fPending[i]);
    if (look == fNextLook.constEnd() || look.value() <= now) return i;
    if (*next == std::chrono::steady_clock::time_point{} || look.value() < *next) *next = look.value();
  }
  return -1;
}

void QVExploreDSWatcher::loop() {
  using Clock = std::chrono::steady_clock;
  // While folders are polled the wait ends at their next look, and while a changed folder waits
  // for its next look, at that look; otherwise it has no time-out.
  Clock::time_point nextPoll{};
  for (;;) {
    QString folder;
    {
      std::unique_lock<std::mutex> hold(fLock);
      if (fStop) return;
      Clock::time_point now = Clock::now();
      if (fPolledCount > 0) {
        if (nextPoll == Clock::time_point{}) nextPoll = now + std::chrono::milliseconds(gExplorePollMs.load());
      } else {
        nextPoll = {};
      }
      if (nextPoll != Clock::time_point{} && now >= nextPoll) {
        hold.unlock();
        nextPoll = {};
        pollFolders();
        continue;
      }
      Clock::time_point wake = nextPoll;
      qsizetype at = dueFolder(now, &wake);
      if (at < 0) {
        // A change, a resume, a stop or a folder that starts being looked at (out of kernel
        // watches) ends the wait, and so does the next look that is due; then all is seen again.
        if (wake == Clock::time_point{})
          fWake.wait(hold);
        else
          fWake.wait_until(hold, wake);
        continue;
      }
      fBusy = true;
      // A burst of events settles first.
      folder = fPending[at];
      hold.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      hold.lock();
      if (fStop) return;
      if (!fPending.removeOne(folder)) {
        fBusy = false;
        fIdle.notify_all();
        continue;
      }
      now = Clock::now();
      // Looks that were due long ago are forgotten; this one sets when the folder is looked at next.
      for (auto it = fNextLook.begin(); it != fNextLook.end();) it = it.value() <= now ? fNextLook.erase(it) : ++it;
      fNextLook.insert(folder, now + std::chrono::milliseconds(gExploreFolderIntervalMs.load()));
    }
    // The changed files first: their previews go before the catalogue announces their new state.
    const bool catalogue = tellChangedFiles(folder);
    if (catalogue) {
      QVExploreService* service = QVExploreService::sharedInstance();
      QVExploreKey key;
      int rc = service->keyFromPath(QVQtPath(folder, true), &key);
      if (rc == 0)
        rc = service->catalogFolderSync(
            {key}, QVExploreService::kCatalogThisFolderOnly | QVExploreService::kCatalogGoneFolderEmpties, 1, nullptr);
      if (rc != 0 && rc != 1016) QVLogUTF8("The catalogue could not catalogue a changed folder again (%d)\n", rc);
      {
        std::lock_guard<std::recursive_mutex> calling(fObserverCall);
        const QList<IQVExploreDSWatcherObserver*> observers = fObservers;
        for (IQVExploreDSWatcherObserver* observer : observers) observer->folderChanged(QVQtPath(folder, true));
      }
    }
    {
      std::lock_guard<std::mutex> hold(fLock);
      ++fCounts.looks;
      if (catalogue) ++fCounts.catalogued;
      fBusy = false;
    }
    fIdle.notify_all();
  }
}
