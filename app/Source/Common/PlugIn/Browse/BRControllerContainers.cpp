// Albums, smart albums and the overviews as the browse view: an album with its most-selected
// photo, a smart album in its stored order with the notice shown while nothing is catalogued,
// and each overview through its own strategy.
#include "BRCloudSourceViewStrategy.h"
#include "BRController.h"
#include "BRSearchDlg.h"
#include "BRTopAlbumsViewStrategy.h"
#include "BRTopCatalogsViewStrategy.h"
#include "BRTopDevivIzuvaraViewStrategy.h"
#include "BRTopDrivesViewStrategy.h"
#include "BRViewLocation.h"
#include "CBaseCore.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "QVExploreBaseItem.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "QVLog.h"
#include "ZarvoMessageBox.h"
#include "ZarvoSortComboBox.h"

namespace {
void BRContainersLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The search dialog's criteria cleared, unless the user locked them (or whatever the lock says).
void BRContainersResetSearch(bool consultLock) {
  BRSearchDlg* dialog = BRSearchDlg::sharedInstance();
  if (dialog && (!consultLock || !dialog->locked())) dialog->reset(false);
}

// A new empty filter node for the controller's model.
void BRContainersClearFilter(BRController* controller) {
  QVRef<QVExploreSearchNode> filter(new QVExploreSearchNode());
  controller->setFilterNode(filter.get());
}

// An overview that is no search: the dialog's criteria cleared when asked (whatever its lock),
// its lock hidden and the filter emptied.
void BRContainersLeaveSearch(BRController* controller, bool reset) {
  if (reset) BRContainersResetSearch(false);
  if (BRSearchDlg* dialog = BRSearchDlg::sharedInstance()) dialog->setLockVisible(false);
  BRContainersClearFilter(controller);
}

// An overview's strategy when the map holds one of its own class; otherwise refused is missing
// (no strategy) or wrongClass (one of another class), logged.
template <class Strategy>
Strategy* BROverviewStrategy(IBRViewStrategy* found, int missing, int wrongClass, int& refused) {
  auto* strategy = dynamic_cast<Strategy*>(found);
  refused = !found ? missing : !strategy ? wrongClass : 0;
  BRContainersLog(refused, __FILE__, __LINE__);
  return strategy;
}
}  // namespace

// ---- albums ----

int BRController::selectAlbum(const QVExploreKey& key, bool force, bool selectFirst, const QVExploreKey& mostSelected) {
  if (!mExploreService || mShutdown) return 1063;
  if (!key.isValid()) {
    BRContainersLog(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (!force && mLocation->key() == key) return 0;
  const BRViewStrategyType type = viewStrategyTypeFromKey(key);
  if (type == kBRViewStrategyNone) {
    BRContainersLog(1001, __FILE__, __LINE__);
    return 1001;
  }
  const ZarvoBrowserOpenParams_t request = ZarvoBrowserOpenParams_t::withSelection(key, selectFirst, {}, mostSelected);
  const int rc = openContainerKey(request, type);
  BRContainersLog(rc, __FILE__, __LINE__);
  return rc;
}

// ---- smart albums ----

int BRController::openSmartAlbum(const QVExploreKey& key, bool selectFirst, bool,
                                 const QList<QVExploreKey>& keysToSelect, const QVExploreKey& mostSelected) {
  if (!mExploreService || mShutdown) return 1063;
  if (!key.isValid()) {
    BRContainersLog(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (mLocation->key() == key && mCurrentViewStrategyType == kBRViewStrategySmartAlbum) return 0;
  return openSmartAlbumNow(key, selectFirst, keysToSelect, mostSelected);
}

int BRController::openSmartAlbumNow(const QVExploreKey& key, bool selectFirst, const QList<QVExploreKey>& keysToSelect,
                                    const QVExploreKey& mostSelected) {
  // An open of a smart album does not start inside another open.
  if (mOpenInProgress) return 0;
  mOpenInProgress = true;
  const int rc = openSmartAlbumImpl(key, selectFirst, keysToSelect, mostSelected);
  BRContainersLog(rc, __FILE__, __LINE__);
  mOpenInProgress = false;
  return rc;
}

int BRController::openSmartAlbumImpl(const QVExploreKey& key, bool selectFirst, const QList<QVExploreKey>& keysToSelect,
                                     const QVExploreKey& mostSelected) {
  ZarvoSortComboBox* box = mHost ? mHost->sortComboBox() : nullptr;
  QVExploreBaseItem* item = nullptr;
  const int rc = mExploreService->readCopy(key, QVExploreService::kReadNoDisk, &item);
  if (rc != 0) return rc;
  if (!item) return 1016;
  item->Release();
  // A custom order (the grid's own arrangement of a folder or album) has no meaning in a
  // search's results: it becomes the name order, also for the next start. Any other order stays;
  // the smart-album strategy chooses a date album's order and puts the earlier one back after it.
  if (sortType() == QVExploreSortParams::kSortCustom) {
    QVRef<QVExploreSortParams> params(new QVExploreSortParams());
    params->setSortType(QVExploreSortParams::kSortName);
    params->setSet(true);
    setSortParams(*params.get(), false);
    if (box) box->setSortParams(*params.get());
    HMSettings::sharedInstance()->setBrowseSortType(4);
  }
  if (box) box->enableCustomSort(false);
  mShowSubFolders = false;
  mSubFolderControlApplicable = false;
  // A smart album searches the catalogued folders: without any it can only come up empty.
  QList<QVExploreKey> roots;
  BRContainersLog(mExploreService->getRootCatalogedFolders(&roots), __FILE__, __LINE__);
  if (roots.isEmpty())
    ZarvoMessageBox::critical(mHost ? mHost->hostWindow() : nullptr, tr("No Results"),
                              tr("This feature uses your Cataloged Folders. You haven't added any Cataloged Folders "
                                 "yet. Add a Cataloged Folder and try again."),
                              ZarvoMessageBox::Ok);
  ZarvoBrowserOpenParams_t request =
      ZarvoBrowserOpenParams_t::withSelection(key, selectFirst, keysToSelect, mostSelected);
  return openContainerKey(request, kBRViewStrategySmartAlbum);
}

// ---- overviews ----

QVExploreKey BRController::overviewViewKey(IBRViewStrategy* strategy) {
  return strategy ? strategy->viewKey() : QVExploreKey();
}

int BRController::openOverviewKey(const QVExploreKey& key) {
  // The overview whose container the key is opens by its own type: the key's item, an album of
  // the catalogue, is not looked up among the other kinds.
  if (key.isValid()) {
    for (const auto& [type, strategy] : mViewStrategies) {
      if (!strategy || strategy->viewKey() != key) continue;
      if (mCurrentViewStrategyType == type && mLocation->key() == key) return 0;
      ZarvoBrowserOpenParams_t request;
      request.containerKey = key;
      request.selectFirst = true;
      return openContainerKey(request, type);
    }
  }
  // openKey logs what it refuses (an overview without its container answers 1005).
  return openKey(key, false);
}

int BRController::openCatalogs(bool reset) {
  int refused = 0;
  auto* strategy =
      BROverviewStrategy<BRTopCatalogsViewStrategy>(getViewStrategy(kBRViewStrategyTopCatalogs), 1016, 1026, refused);
  if (refused) return refused;
  if (reset) BRContainersResetSearch(true);
  return openOverviewKey(overviewViewKey(strategy));
}

int BRController::openAlbumsOverview(bool useSearch) {
  int refused = 0;
  auto* strategy =
      BROverviewStrategy<BRTopAlbumsViewStrategy>(getViewStrategy(kBRViewStrategyTopAlbums), 1016, 1026, refused);
  if (refused) return refused;
  QVExploreSearchNode* scope = useSearch ? strategy->createSearchParams() : nullptr;
  if (scope) setSearchNode(scope);
  BRContainersClearFilter(this);
  const int rc = openOverviewKey(overviewViewKey(strategy));
  if (scope) scope->Release();
  return rc;
}

int BRController::openDevivIzuvaraOverview(bool reset) {
  int refused = 0;
  auto* strategy = BROverviewStrategy<BRTopDevivIzuvaraViewStrategy>(getViewStrategy(kBRViewStrategyTopDevivIzuvara),
                                                                     1016, 1026, refused);
  if (refused) return refused;
  BRContainersLeaveSearch(this, reset);
  return openOverviewKey(overviewViewKey(strategy));
}

int BRController::openDrivesOverview(bool reset) {
  int refused = 0;
  auto* strategy =
      BROverviewStrategy<BRTopDrivesViewStrategy>(getViewStrategy(kBRViewStrategyTopDrives), -1, -1, refused);
  if (refused) return refused;
  BRContainersLeaveSearch(this, reset);
  return openOverviewKey(overviewViewKey(strategy));
}

int BRController::openCloudSourcesOverview(bool reset) {
  int refused = 0;
  auto* strategy =
      BROverviewStrategy<BRCloudSourceViewStrategy>(getViewStrategy(kBRViewStrategyCloudSource), -1, -1, refused);
  if (refused) return refused;
  BRContainersClearFilter(this);
  const QVExploreKey key = overviewViewKey(strategy);
  // Only an overview that has its container moves the location.
  if (key.isValid()) mLocation->set(BRViewLocation::kCloudSources, key, QString());
  BRContainersLeaveSearch(this, reset);
  return openOverviewKey(key);
}

void BRController::setPreviewModeEnabled(bool enabled) {
  HMSettings::sharedInstance()->setBrowsePreviewModeVisible(enabled);
}

bool BRController::isPreviewModeVisible() const { return HMSettings::sharedInstance()->browsePreviewModeVisible(); }

// ---- tests ----

void BRController::replaceViewStrategyForTesting(BRViewStrategyType type, IBRViewStrategy* strategy) {
  const auto found = mViewStrategies.find(type);
  if (found != mViewStrategies.end()) {
    if (mCurrentViewStrategyType == type) mCurrentViewStrategyType = kBRViewStrategyNone;
    delete found->second;
    mViewStrategies.erase(found);
  }
  if (strategy) mViewStrategies[type] = strategy;
}
