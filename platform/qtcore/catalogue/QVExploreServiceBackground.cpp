// The catalogue service's exploring and background cataloguing: explore catalogues a folder
// before it returns; catalog and catalogFileAsync queue work for the loader thread, which scans
// the catalogued roots once at its start and then runs what is queued, while the cataloguer may run.
#include <QFileInfo>
#include <QThread>

#include <chrono>
#include <mutex>

#include "QVCatalogConnection.h"
#include "QVCatalogSchema.h"
#include "QVCatalogTables.h"
#include "QVExploreService.h"
#include "QVExploreServiceState.h"
#include "QVLog.h"
#include "QVQtPathFilter.h"

namespace {

// Whether the cataloguer may run now (asked without the state's lock: the loader holds its own).
bool ExploreCatalogerMayRun(QVExploreServiceState& state) { return !state.catalogerPaused && state.catalogEnabled; }

// Whether a loader runs to take queued work.
bool ExploreLoaderRuns(QVExploreServiceState& state) {
  // The answer holds only while this lock is held: the loader may go right after, so callers take
  // it as a check at that moment.
  std::shared_lock<std::shared_mutex> hold(state.lock);
  return state.loader != nullptr;
}

// Hands the job over to the loader's queue and returns at once: 0 means queued, not done, and a
// failure of the job itself is only logged by the loader. Without a loader the job is dropped with
// 1063. The state's lock and loaderLock are taken one after the other here, never nested.
int ExploreQueue(QVExploreLoaderJob&& job) {
  QVExploreServiceState& state = TheExploreState();
  if (!ExploreLoaderRuns(state)) return 1063;
  {
    std::lock_guard<std::mutex> hold(state.loaderLock);
    state.loaderJobs.push_back(std::move(job));
  }
  state.loaderWake.notify_all();
  return 0;
}

// Whether the folder at path lies below a catalogued root (it is then no root of its own).
bool ExploreBelowRoot(const QString& path) {
  // Climbs from path to its parents and stops at the first one that is a live root or scanned
  // folder. For /a/b/c it asks about /a/b, then /a; path itself and "/" are not asked about.
  // Without a store the answer is false.
  std::shared_ptr<QVCatalogStore> store = ExploreStore();
  if (!store) return false;
  bool below = false;
  store->read([&](sqlite3* db) {
    QString folder = path;
    for (qsizetype slash; !below && (slash = folder.lastIndexOf(QLatin1Char('/'))) > 0;) {
      folder.truncate(slash);
      int64_t id = 0;
      int32_t type = 0, flags = 0;
      // A parent the catalogue does not hold, or whose flags cannot be read, is passed over and
      // the climb goes on.
      if (QVCatalogTables::findFolder(db, folder, &id) == SQLITE_OK &&
          QVCatalogTables::typeOf(db, id, &type, &flags) == SQLITE_OK)
        below = (flags & (QVCatalogSchema::kFlagRoot | QVCatalogSchema::kFlagScanned)) &&
                !(flags & QVCatalogSchema::kFlagRemoved);
    }
    return SQLITE_OK;
  });
  return below;
}

}  // namespace

int QVExploreService::explore(const QVQtPath& path, const QVQtPathFilter& filter, const ExploreParams& params,
                              const std::function<bool()>& progress, QVExploreKey* outKey) {
  if (!outKey || path.isEmpty() || !path.path().startsWith(QLatin1Char('/'))) return 1005;
  *outKey = QVExploreKey();
  QVCatalogConnection::ScopedCancel cancel(progress);
  if (progress && progress()) return 1007;
  const QFileInfo info(path.path());
  if (info.isFile()) {
    // A file type the catalogue does not take (1020) is a bad argument to this call, hence 1005.
    const int rc = ExploreCatalogFile(QVQtPath(path.path(), false), false, true, outKey);
    return rc == 1020 ? 1005 : rc;
  }
  if (!info.isDir()) return 1016;
  const QVQtPath folder(path.path(), true);
  int rc = 0;
  // A folder below a root only has its key looked up: discoverFolder would give it the root flag
  // and so make it a second root inside the first.
  if (ExploreBelowRoot(folder.path())) {
    rc = keyFromPath(folder, outKey);
  } else {
    QVExploreBaseItem* item = nullptr;
    rc = discoverFolder(folder, &item);
    if (rc == 0 && !item) rc = 1016;
    if (item) {
      *outKey = item->key();
      // The key is copied out before the reference that discoverFolder gave is released.
      item->Release();
    }
  }
  if (rc != 0) return rc;
  const int32_t mode = params.catalogTree ? 0 : kCatalogThisFolderOnly;
  // Listed now, read on the loader: new files get their rows from their directory entries, and
  // the loader reads their metadata next (then the folder's contents are announced as changed).
  const bool later = params.recordsLater && filter.extensions() == QVQtPathFilter().extensions() &&
                     ExploreLoaderRuns(TheExploreState());
  rc = ExploreCatalogFolders(this, {*outKey}, later ? mode | kExploreRecordsLater : mode, QThread::idealThreadCount(),
                             progress, &filter, nullptr, params.changeSource, later ? &params : nullptr);
  if (rc == 0 && later) {
    // The job carries no filter, so it would take in files a narrower filter left out; that is why
    // later requires the default extensions. Its mode lacks kExploreRecordsLater, which makes the
    // loader read the metadata this time.
    QVExploreLoaderJob job;
    job.keys = {*outKey};
    job.mode = mode;
    job.announceContents = true;
    job.source = params.changeSource;
    rc = ExploreQueue(std::move(job));
  }
  // A cancelled call keeps its key, since the folder is known by then and batches already written
  // stay; any other failure clears it.
  if (rc != 0) *outKey = rc == 1007 ? *outKey : QVExploreKey();
  return rc;
}

int QVExploreService::catalog(const QList<QVExploreKey>& keys, int32_t mode) {
  // Every key is checked before anything is queued, so one key that is not a folder refuses the
  // whole list.
  for (const QVExploreKey& key : keys) {
    int32_t type = 0;
    const int rc = typeFromKey(key, &type);
    if (rc != 0) return rc;
    if (type != kExploreItemFolder) return 1005;
  }
  QVExploreLoaderJob job;
  job.keys = keys;
  job.mode = mode;
  return ExploreQueue(std::move(job));
}

int QVExploreService::catalogFileAsync(const QVExploreKey& key, int32_t flags, int64_t) {
  QVQtPath path;
  int32_t type = 0;
  const int rc = pathFromKey(key, &path, &type);
  if (rc != 0) return rc;
  if (!isKeyPhotoType(type) && type != kExploreItemFile) return 1005;
  QVExploreLoaderJob job;
  // The path is resolved now and the job keeps no key: a file moved before its turn ends as 1016,
  // which the loader does not log.
  job.file = QVQtPath(path.path(), false);
  job.force = flags & kCatalogFileForce;
  return ExploreQueue(std::move(job));
}

bool QVExploreService::waitCatalogerIdle(int ms) {
  QVExploreServiceState& state = TheExploreState();
  std::unique_lock<std::mutex> hold(state.loaderLock);
  // Jobs held back by a paused cataloguer still count as work, so the wait then runs out and gives
  // false. Taking a job and setting loaderBusy happen under one hold of loaderLock, so a job in
  // hand is never mistaken for idleness.
  return state.loaderIdle.wait_for(hold, std::chrono::milliseconds(ms),
                                   [&state] { return state.loaderJobs.empty() && !state.loaderBusy; });
}

int64_t QVExploreService::loaderWakeupsForTesting() const {
  QVExploreServiceState& state = TheExploreState();
  std::lock_guard<std::mutex> hold(state.loaderLock);
  return state.loaderWakeups;
}

void ExploreLoaderLoop() {
  QVExploreServiceState& state = TheExploreState();
  QVExploreService* service = QVExploreService::sharedInstance();
  // Passed as the progress of folder jobs, where true cancels with 1007. It takes loaderLock,
  // which is not recursive, so it must not be called with that lock held.
  const auto stopping = [&state] {
    if (QVExploreService::sAboutToShutdown) return true;
    std::lock_guard<std::mutex> hold(state.loaderLock);
    return state.loaderStop;
  };
  for (;;) {
    QVExploreLoaderJob job;
    {
      std::unique_lock<std::mutex> hold(state.loaderLock);
      // Reached at the start and after each job, whatever its result: this is where
      // waitCatalogerIdle learns that a job has ended.
      state.loaderBusy = false;
      state.loaderIdle.notify_all();
      // A queued job, the cataloguer's resume and the stop each wake this queue: no polling.
      while (!state.loaderStop && (state.loaderJobs.empty() || !ExploreCatalogerMayRun(state))) {
        state.loaderWake.wait(hold);
        ++state.loaderWakeups;
      }
      // A stop wins over queued jobs, which are left in the queue unrun.
      if (state.loaderStop) return;
      job = std::move(state.loaderJobs.front());
      state.loaderJobs.pop_front();
      state.loaderBusy = true;
    }
    int rc = 0;
    if (!job.file.isEmpty()) {
      QVExploreKey key;
      rc = ExploreCatalogFile(job.file, job.force, false, &key);
    } else {
      QList<QVExploreKey> keys = job.keys;
      // The roots are read when the job runs, not when it was queued, so roots made known in
      // between are included.
      if (job.roots) rc = service->getRootCatalogedFolders(&keys);
      if (rc == 0 && !keys.isEmpty())
        rc = ExploreCatalogFolders(service, keys, job.mode, QThread::idealThreadCount(), stopping, nullptr, nullptr,
                                   job.source);
      // Announced only after the whole job succeeded, one change per folder, so listeners read the
      // contents again once the metadata is in.
      if (rc == 0 && job.announceContents) {
        QList<_QVExploreServiceChange> changes;
        for (const QVExploreKey& key : keys) {
          _QVExploreServiceChange change;
          change.kind = _QVExploreServiceChange::kChanged;
          change.itemType = kExploreItemFolder;
          change.keys = {key};
          change.hints = _QVExploreServiceChange::kHintContentsChanged;
          change.source = job.source.isEmpty() ? QStringLiteral("cataloger") : job.source;
          changes.append(change);
        }
        ExploreAnnounce(std::move(changes));
      }
    }
    // Cancelled (1007) and gone from the disk (1016) are ordinary ends for background work and
    // stay out of the log. A failed job is not queued again; the loop goes on to the next.
    if (rc != 0 && rc != 1007 && rc != 1016) QVLogUTF8("The catalogue's background cataloguing failed (%d)\n", rc);
  }
}
