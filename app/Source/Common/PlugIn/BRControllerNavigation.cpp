// Navigation: a key, a folder or a path becomes the view's location and the grid's contents;
// the listing runs as a background grid job whose newest generation fills the grid.
#include <QDir>
#include <QFileInfo>

#include "BRController.h"
#include "BRGridController.h"
#include "BRInitGridJob.h"
#include "BRModelAdaptor.h"
#include "BRViewLocation.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVExploreBaseItem.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtPathUtils.h"

namespace {
void BRNavigationLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The catalogue's folder path of a file path (the path itself for a folder).
QString BRNavigationFolderOf(const QString& path) {
  const QFileInfo info(path);
  return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}
}  // namespace

void BRController::setLocationSource(BRLocationSource source) {
  mLocationSource = source;
  if (mGeneralLogging) QVLogUTF8("BRController::setLocationSource() %d\n", int(source));
}

QString BRController::currentViewPath() const {
  if (!mExploreService || !mLocation || !mLocation->key().isValid()) return QString();
  QVQtPath path;
  if (mExploreService->pathFromKey(mLocation->key(), &path) != 0) return QString();
  return path.path();
}

void BRController::persistBrowseLocation(BRViewLocation* location, bool save) {
  if (!location) return;
  auto* copy = new BRViewLocation(location->type(), location->key(), location->path());
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBrowseLastBrowsedPath(copy);
  copy->Release();
  if (save) settings->saveToDisk();
  trace(QStringLiteral("browse: location %1 %2").arg(int(location->type())).arg(location->path()));
}

int BRController::openKey(const QVExploreKey& key, bool force, BRLocationSource source) {
  if (!mExploreService || mShutdown) return 1063;
  if (!key.isValid()) {
    BRNavigationLog(1005, __FILE__, __LINE__);
    return 1005;
  }
  int32_t type = 0;
  if (const int rc = mExploreService->typeFromKey(key, &type); rc != 0) {
    BRNavigationLog(rc, __FILE__, __LINE__);
    return rc;
  }
  if (type != kExploreItemFolder) {
    // Albums, smart albums and searches have views of their own; none is built yet.
    BRNavigationLog(1001, __FILE__, __LINE__);
    return 1001;
  }
  if (source != kLocSourceUnknown) setLocationSource(source);
  return openFolder(key, force);
}

int BRController::openFolder(const QVExploreKey& key, bool force) {
  if (!mExploreService || mShutdown) return 1063;
  if (!key.isValid()) {
    BRNavigationLog(1005, __FILE__, __LINE__);
    return 1005;
  }
  // The folder already shown: nothing to do unless asked to list it again. No hold is taken
  // before this point, so nothing is released on these exits.
  if (!force && mLocation->type() == BRViewLocation::kFolder && mLocation->key() == key) return 0;
  const bool free = mNavigationLock.tryLock(key);
  int rc = -1;
  if (free) {
    startNavigationTrace();
    QVExploreBaseItem* folder = nullptr;
    rc = mExploreService->readFolderCopy(key, &folder);
    if (rc == 0 && !folder) rc = 1026;
    if (rc != 0) {
      if (rc == 1016) rc = 1026;
      BRNavigationLog(rc, __FILE__, __LINE__);
    } else {
      folder->Release();
      QVQtPath path;
      mExploreService->pathFromKey(key, &path);
      mLocation->set(BRViewLocation::kFolder, key, path.path());
      // A new location starts without the last one's search and filter, and with its own sort
      // when it stores one (applied, not stored back).
      setSearchNode(nullptr);
      setFilterNode(nullptr);
      applyStoredSort(key);
      ZarvoBrowserOpenParams_t request;
      request.containerKey = key;
      request.exploreFirst = mFolderViewNeedsRescan;
      mFolderViewNeedsRescan = false;
      rc = refreshView(request);
      if (rc == 0) {
        persistBrowseLocation(mLocation, true);
        updateShowSubfoldersUIControls(key);
        scheduleRebuildBreadcrumbs();
      }
      mFirstOpenSinceStartup = false;
    }
  }
  mNavigationLock.unlock(key);
  return rc;
}

int BRController::openPath(const QVQtPath& path, BRLocationSource source) {
  if (!mExploreService || mShutdown) return 1063;
  if (path.isEmpty()) {
    BRNavigationLog(1005, __FILE__, __LINE__);
    return 1005;
  }
  // A path that is not there names no folder (its parent is not opened in its place).
  const QString folderPath = QFileInfo::exists(path.path()) ? BRNavigationFolderOf(path.path()) : QString();
  if (folderPath.isEmpty() || !QFileInfo(folderPath).isDir()) {
    BRNavigationLog(1016, __FILE__, __LINE__);
    return 1016;
  }
  const QVQtPath folder(folderPath, true);
  bool catalogued = false;
  mExploreService->isFolderCataloged(folder, &catalogued);
  QVExploreKey key;
  int rc = mExploreService->keyFromPath(folder, &key);
  if (rc != 0 || !key.isValid() || !catalogued) {
    // Made known now; its entries are catalogued by the grid job before the listing.
    QVExploreBaseItem* item = nullptr;
    rc = mExploreService->discoverFolder(folder, &item);
    if (rc != 0 || !item) {
      if (rc == 0) rc = 1026;
      BRNavigationLog(rc, __FILE__, __LINE__);
      return rc;
    }
    key = item->key();
    item->Release();
    mFolderViewNeedsRescan = true;
  }
  if (source != kLocSourceUnknown) setLocationSource(source);
  return openFolder(key, mFolderViewNeedsRescan);
}

int BRController::openDefaultPath() {
  QVQtPath path = HMSettings::sharedInstance()->browseDefaultPhotoLocation();
  if (path.isEmpty() || !QFileInfo(path.path()).isDir()) {
    const QVQtPath home = QVQtPathUtils::getFolderPath(kQVFolderHome);
    const QString desktop = QDir(home.path()).filePath(QStringLiteral("Desktop"));
    if (QFileInfo(desktop).isDir()) path = QVQtPath(desktop, true);
  }
  return openPath(path, kLocSourceDefault);
}

void BRController::updateViewAfterFolderRename(const QString& viewPath, const QString& oldPath,
                                               const QString& newPath) {
  if (!viewPath.startsWith(oldPath)) return;
  const QString moved = newPath + viewPath.mid(oldPath.size());
  openPath(QVQtPath(moved, true));
}

int BRController::refreshView() {
  if (!mLocation->key().isValid()) return 0;
  ZarvoBrowserOpenParams_t request;
  request.containerKey = mLocation->key();
  request.resetScroll = false;
  return refreshView(request);
}

int BRController::refreshView(const ZarvoBrowserOpenParams_t& given) {
  if (mShutdown || !mGridController) return 1063;
  ZarvoBrowserOpenParams_t request = given;
  request.asynchronous = mTaskMgr != nullptr;
  const int rc = mGridController->openContainer(request);
  if (rc != 0 || !request.asynchronous) return rc;
  return startGridJob(request);
}

int BRController::startGridJob(const ZarvoBrowserOpenParams_t& request) {
  // Only the newest listing fills the grid: the older ones stop at their next step.
  cancelGridJobs(false);
  const quint64 generation = ++mGridGeneration;
  QVExploreSearchNode* search = createSearchParams();
  QVExploreSearchNode* filter = filterNodeAddRef();
  auto* params = new BRInitGridJobParams(mGridController, mBrowseModel, search, filter, &request);
  if (search) search->Release();
  if (filter) filter->Release();
  auto* job = new BRInitGridJob(params, generation);
  params->Release();
  auto* jobParams = new QVBackgroundTaskMgrJobParams();
  jobParams->name = QStringLiteral("Browse.View");
  jobParams->type = tr("Updating Browse");
  jobParams->completion = [this](IQVBackgroundTaskMgrImplementation* done) {
    auto* finished = static_cast<BRInitGridJob*>(done);
    finished->AddRef();
    emit asyncSearchDone(finished);
  };
  int id = 0;
  const int rc = mTaskMgr->addJob(job, jobParams, &id);
  jobParams->Release();
  job->setJobId(id);
  job->Release();
  if (rc != 0) {
    BRNavigationLog(rc, __FILE__, __LINE__);
    return rc;
  }
  mGridJobs.append(id);
  return 0;
}

void BRController::onAsyncSearchDone(BRInitGridJob* job) {
  if (!job) return;
  mGridJobs.removeAll(job->jobId());
  if (!mShutdown && mGridController && job->generation() == mGridGeneration.load() && job->status() == 0) {
    mGridController->asyncSearchDone(job);
    trace(QStringLiteral("browse: grid filled %1").arg(mGridController->count()));
    traceFirstScreenComplete(mGridGeneration.load());
  }
  job->Release();
}
