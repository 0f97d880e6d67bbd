// Navigation: a key, a folder or a path becomes the view's location and the grid's contents;
// the listing runs as a background grid job whose newest generation fills the grid.
#include <QDir>
#include <QFileInfo>

#include <iterator>

#include "BRController.h"
#include "BRGridController.h"
#include "BRInitGridJob.h"
#include "BRMainThreadSteps.h"
#include "BRModelAdaptor.h"
#include "BRPreview.h"
#include "BRSearchDlg.h"
#include "BRSourcesPaneCtrlr.h"
#include "BRViewLocation.h"
#include "HMBrowseServices.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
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

// The enumerator's name of a location source, as the log shows it (empty for one without).
const char* BRLocationSourceName(BRLocationSource source) {
  static const char* const kNames[] = {"kLocSourceUnknown",     "kLocSourceNone",        "kLocSourceOther",
                                       "kLocSourceGridView",    "kLocSourceBreadcrumbs", "kLocSourceFilmstrip",
                                       "kLocSourceLocalDrives", "kLocSourceFavorites",   "kLocSourceCatalogs",
                                       "kLocSourceSync",        "kLocSourceAlbums",      "kLocSourceSmartAlbums",
                                       "kLocSourceDateAlbums",  "kLocSourceRecents"};
  const int index = int(source) + 1;
  return index >= 0 && index < int(std::size(kNames)) ? kNames[index] : "";
}

// The catalogue's folder path of a file path (the path itself for a folder).
QString BRNavigationFolderOf(const QString& path) {
  const QFileInfo info(path);
  return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}
}  // namespace

void BRController::setLocationSource(BRLocationSource source) {
  if (source == mLocationSource) return;
  if (mGeneralLogging) QVLogUTF8("BRController::setLocationSource() source: %s.\n", BRLocationSourceName(source));
  mLocationSource = source;
}

QString BRController::currentViewPath() const {
  if (!mExploreService || !mLocation || !mLocation->key().isValid()) return QString();
  QVQtPath path;
  if (mExploreService->pathFromKey(mLocation->key(), &path) != 0) return QString();
  return path.path();
}

void BRController::persistBrowseLocation(BRViewLocation* location, bool withSelection) {
  if (!location) return;
  auto* copy = new BRViewLocation(location->type(), location->key(), location->path());
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setBrowseLastBrowsedPath(copy);
  copy->Release();
  if (withSelection) {
    settings->setBrowseLastSelectedKeys(getSelectedKeys(true));
    settings->setBrowseLastMostSelectedKey(mostSelectedKey());
    settings->setBrowsePrimaryWindowMode(primaryWindowMode());
  }
  // Into the settings store only: the store writes its file itself shortly after, from the event
  // loop, so a navigation does not wait for the disk.
  settings->writeSettings();
  // The sources panes select the folder shown.
  if (location->key().isValid() && mExploreService) {
    QString guid;
    if (mExploreService->guidForKey(location->key(), &guid) == 0 && !guid.isEmpty()) selectLocationInSourcesPanes(guid);
  }
  trace(QStringLiteral("browse: location %1 %2").arg(int(location->type())).arg(location->path()));
  // Those that follow the place shown (the search window's "Always Search") hear of it.
  if (mBrowsePreview) mBrowsePreview->emitKeyOpen(location->key());
}

int BRController::primaryWindowMode() const {
  if (mDetailViewActive) {
    KTZFilmstrip* filmstrip = mHost ? mHost->filmstrip() : nullptr;
    return filmstrip && filmstrip->isExpanded() ? 3 : 2;
  }
  if (mCompareViewActive) return 4;
  if (mMapViewActive) return 5;
  return 1;
}

int BRController::openKey(const QVExploreKey& key, bool force, BRLocationSource source) {
  const BRNavigationEntry entry(mNavigationEntryMs, navigationNowMs());
  const BRTraceStep step("openKey");
  if (!mExploreService || mShutdown) return 1063;
  if (!key.isValid()) {
    BRNavigationLog(1005, __FILE__, __LINE__);
    return 1005;
  }
  const BRViewStrategyType type = viewStrategyTypeFromKey(key);
  if (type == kBRViewStrategyNone) {
    BRNavigationLog(1001, __FILE__, __LINE__);
    return 1001;
  }
  if (source != kLocSourceUnknown) setLocationSource(source);
  if (type == kBRViewStrategyFolder) return openFolder(key, force);
  if (type == kBRViewStrategySmartAlbum) {
    if (!force && mCurrentViewStrategyType == type && mLocation->key() == key) return 0;
    return openSmartAlbumNow(key, true, {}, QVExploreKey());
  }
  if (!force && mCurrentViewStrategyType == type && mLocation->key() == key) return 0;
  ZarvoBrowserOpenParams_t request;
  request.containerKey = key;
  request.selectFirst = true;
  return openContainerKey(request, type);
}

int BRController::openFolder(const QVExploreKey& key, bool force) { return openFolder(key, force, {}, QVExploreKey()); }

int BRController::openFolder(const QVExploreKey& key, bool force, const QList<QVExploreKey>& keysToSelect,
                             const QVExploreKey& mostSelected) {
  if (!mExploreService || mShutdown) return 1063;
  if (!key.isValid()) {
    BRNavigationLog(1005, __FILE__, __LINE__);
    return 1005;
  }
  // The folder already shown: nothing to do unless asked to list it again. No hold is taken
  // before this point, so nothing is released on these exits.
  if (!force && mCurrentViewStrategyType == kBRViewStrategyFolder && mLocation->type() == BRViewLocation::kFolder &&
      mLocation->key() == key)
    return 0;
  const bool free = mNavigationLock.tryLock(key);
  int rc = -1;
  if (free) {
    mOpenInProgress = true;
    // Going up a level selects the folder that was left.
    const QVExploreKey previous = mLocation->key();
    QVExploreKey parent;
    QList<QVExploreKey> select = keysToSelect;
    const QVExploreKey most = keysToSelect.isEmpty() ? QVExploreKey() : mostSelected;
    if (select.isEmpty() && previous.isValid() && mExploreService->getParentKey(previous, &parent) == 0 &&
        parent == key)
      select = {previous};
    rc = openFolderImpl(key, true, select.isEmpty(), select, most);
    mOpenInProgress = false;
  }
  mNavigationLock.unlock(key);
  return rc;
}

int BRController::openFolderImpl(const QVExploreKey& key, bool force, bool selectFirst,
                                 const QList<QVExploreKey>& keysToSelect, const QVExploreKey& mostSelected) {
  if (!mExploreService || mShutdown) return 1063;
  if (!key.isValid()) return 0;
  if (!force && mCurrentViewStrategyType == kBRViewStrategyFolder && mLocation->type() == BRViewLocation::kFolder &&
      mLocation->key() == key)
    return 0;
  if (BRSearchDlg* dialog = BRSearchDlg::sharedInstance()) dialog->setLockVisible(true);
  QVExploreBaseItem* item = nullptr;
  int rc = mExploreService->readCopy(key, 0, &item);
  if (rc != 0) {
    BRNavigationLog(rc, __FILE__, __LINE__);
    return rc;
  }
  if (!item) {
    // The catalogue answered without an error yet holds nothing under the key.
    BRNavigationLog(1016, __FILE__, __LINE__);
    return 1016;
  }
  item->Release();
  ZarvoBrowserOpenParams_t request =
      ZarvoBrowserOpenParams_t::withSelection(key, selectFirst, keysToSelect, mostSelected);
  request.asynchronous = true;
  request.exploreFirst = mFolderViewNeedsRescan;
  const bool rescan = mFolderViewNeedsRescan;
  mFolderViewNeedsRescan = false;
  rc = openContainerKey(request, kBRViewStrategyFolder);
  if (rc != 0) {
    mFolderViewNeedsRescan = rescan;
    if (rc != 1007) BRNavigationLog(rc, __FILE__, __LINE__);
  }
  return rc;
}

int BRController::openContainerKey(const ZarvoBrowserOpenParams_t& given, BRViewStrategyType type) {
  const QVExploreKey key = given.containerKey;
  // Every open that gets here counts, whatever its result: the first since start-up keeps the
  // search dialog's criteria.
  struct Counted {
    int& count;
    ~Counted() { ++count; }
  } counted{mNavigationCount};
  startNavigationTrace();
  const BRTraceStep step("openContainerKey");
  // Each open starts with the folder sidecar answers other modules read cleared.
  if (auto* services = mHost ? dynamic_cast<HMBrowseServices*>(mHost->getBrowseServices()) : nullptr)
    services->setFolderSidecarSettings(false, false);
  const BRViewStrategyType oldType = mCurrentViewStrategyType;
  const BRViewLocation::Type oldLocationType = mLocation->type();
  const QVExploreKey oldKey = mLocation->key();
  // Conflicts found in the container left are not settled from here.
  if (key != oldKey) clearSidecarConflicts();
  const QString oldPath = mLocation->path();
  setCurrentViewStrategyType(type, false);
  IBRViewStrategy* strategy = getCurrentViewStrategy();
  if (!strategy) {
    BRNavigationLog(1002, __FILE__, __LINE__);
    setCurrentViewStrategyType(oldType, false);
    return 1002;
  }
  BRViewLocation::Type locationType = BRViewLocation::kFolder;
  if (type == kBRViewStrategyAlbum) locationType = BRViewLocation::kAlbum;
  if (type == kBRViewStrategySmartAlbum) locationType = BRViewLocation::kSmartAlbum;
  QVQtPath path;
  mExploreService->pathFromKey(key, &path);
  mLocation->set(locationType, key, path.path());
  int rc = 0;
  {
    const BRTraceStep open("strategy open");
    rc = strategy->open(mLocation);
  }
  if (rc != 0) {
    BRNavigationLog(rc, __FILE__, __LINE__);
    // The grid keeps what it shows, and so does the location.
    mLocation->set(oldLocationType, oldKey, oldPath);
    setCurrentViewStrategyType(oldType, false);
    if (IBRViewStrategy* back = getCurrentViewStrategy(); back && oldKey.isValid()) back->open(mLocation);
    return rc;
  }
  // A new location starts without the last one's search and filter; a folder or an album with
  // its own sort when it stores one (applied, not stored back; smart albums choose their sort).
  setFilterNode(nullptr);
  // Later opens start without the dialog's criteria (unless the user locked them); before the
  // new scope is made, so that the listing does not keep what the dialog no longer shows.
  if (BRSearchDlg* dialog = BRSearchDlg::sharedInstance()) {
    if (mNavigationCount > 0 && !dialog->locked()) dialog->reset(false);
    // A locked search of the current photos goes on narrowing the new location.
    if (dialog->locked()) {
      QVRef<QVExploreSearchNode> kept(dialog->createFilterParams());
      setFilterNode(kept.get());
    }
  }
  QVExploreSearchNode* node = createSearchParams();
  setSearchNode(node);
  if (node) node->Release();
  {
    const BRTraceStep sort("applyStoredSort");
    if (type == kBRViewStrategyFolder || type == kBRViewStrategyAlbum) applyStoredSort(key);
  }
  {
    const BRTraceStep controls("subfolder controls and breadcrumbs");
    updateShowSubfoldersUIControls(key);
    rebuildBreadcrumbs();
  }
  ZarvoBrowserOpenParams_t request = given;
  request.asynchronous = true;
  rc = refreshView(request);
  traceSinceOpenKey("listing started");
  const BRTraceStep after("persist location, buttons, overlay");
  if (rc == 0) persistBrowseLocation(mLocation, false);
  updateNavigationButtonStates();
  updateResultsOverlay();
  return rc;
}

int BRController::openPath(const QVQtPath& path, BRLocationSource source, const QList<QVExploreKey>& keysToSelect,
                           const QVExploreKey& mostSelected) {
  const BRNavigationEntry entry(mNavigationEntryMs, navigationNowMs());
  const BRTraceStep step("openPath");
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
  // A file: its folder opens with the file selected, and the detail view is asked for.
  const bool file = QFileInfo(path.path()).isFile();
  QVExploreKey fileKey;
  if (file && (mExploreService->keyFromPath(QVQtPath(path.path()), &fileKey) != 0 || !fileKey.isValid()))
    BRNavigationLog(mExploreService->catalogFileSync(QVQtPath(path.path()), &fileKey), __FILE__, __LINE__);
  QList<QVExploreKey> select = fileKey.isValid() ? QList<QVExploreKey>{fileKey} : keysToSelect;
  const QVExploreKey most = fileKey.isValid() ? fileKey : mostSelected;
  if (select.isEmpty() && most.isValid()) select = {most};
  rc = openFolder(key, mFolderViewNeedsRescan, select, most);
  if (rc == 0 && file && fileKey.isValid()) openDetailView();
  return rc;
}

int BRController::openDefaultPath() {
  QVQtPath path = HMSettings::sharedInstance()->browseDefaultPhotoLocation();
  if (path.isEmpty() || !QFileInfo(path.path()).isDir()) {
    const QVQtPath home = QVQtPathUtils::getFolderPath(kQVFolderHome);
    const QString desktop = QDir(home.path()).filePath(QStringLiteral("Desktop"));
    if (QFileInfo(desktop).isDir()) {
      path = QVQtPath(desktop, true);
    } else {
      // A new home may have neither yet: its Pictures folder is made (the home opens when it
      // cannot be).
      const QVQtPath pictures = QVQtPathUtils::picturesPath();
      path = !pictures.isEmpty() && QDir().mkpath(pictures.path()) ? QVQtPath(pictures.path(), true) : home;
    }
  }
  setLocationSource(kLocSourceUnknown);
  return openPath(path);
}

void BRController::revealItemAtMouse(const QPoint& point) {
  if (!mExploreService || !mGridController) return;
  const QVExploreKey key = mGridController->getItemAtPosition(point);
  if (!key.isValid()) return;
  const QVExploreKey mostSelected = mGridController->mostSelectedKey();
  QList<QVExploreKey> toSelect;
  if (key == mostSelected) toSelect.append(key);
  QString guid;
  BRNavigationLog(mExploreService->guidForKey(key, &guid), __FILE__, __LINE__);
  QVQtPath photoPath;
  if (mExploreService->isPhotoAnalog(key)) {
    // A photo is shown by its folder's row: the pane has no rows for photos.
    guid.clear();
    int rc = mExploreService->makePhotoPath(key, 0x40, &photoPath);
    BRNavigationLog(rc, __FILE__, __LINE__);
    if (rc == 0) {
      rc = mExploreService->guidFromPath(photoPath.pathOnly(), &guid);
      BRNavigationLog(rc, __FILE__, __LINE__);
      if (rc != 0) guid.clear();
    } else {
      photoPath = QVQtPath();
    }
  }
  if (!guid.isEmpty() && mFoldersPane) BRNavigationLog(mFoldersPane->revealLocation(guid, true), __FILE__, __LINE__);
  if (photoPath.isEmpty() || !mBrowseModel) return;
  const QVExploreKey folderKey = mBrowseModel->getObjectIDByPath(photoPath.pathOnly());
  if (!folderKey.isValid()) return;
  if (openFolderImpl(folderKey, false, false, toSelect, mostSelected) == 0 && !toSelect.isEmpty()) {
    mGridController->selectKeys({toSelect.first()}, toSelect.first());
    mGridController->scrollToIndex(mGridController->indexOfKey(toSelect.first()));
  }
}
