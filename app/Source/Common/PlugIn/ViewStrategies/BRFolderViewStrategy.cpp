// The folder strategy: open, leave, the scope of its listing, deferred searches and the
// catalogue changes that concern the open folder.
#include "BRFolderViewStrategy.h"

#include <QMetaObject>
#include <QSet>

#include "BRListingChanges.h"
#include "BRViewLocation.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
void BRFolderStrategyLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
// The hints of a folder's change that this view acts on.
constexpr uint32_t kBRFolderHintItemAdded = 0x20000;
constexpr uint32_t kBRFolderHintContentsChanged = _QVExploreServiceChange::kHintContentsChanged;
}  // namespace

BRFolderViewStrategy::~BRFolderViewStrategy() = default;

QVExploreKey BRFolderViewStrategy::folderKey() const { return mFolder.key(); }

int BRFolderViewStrategy::open(BRViewLocation* where) {
  QVExploreBaseItem* folder = nullptr;
  int rc = readLocationContainer(where, &QVExploreService::readFolderCopy, folder);
  if (rc == 1063 || rc == 1005) return rc;
  const QVExploreKey key = where->key();
  mFolder.clear();
  // The catalogue answers a key it does not hold as "not found": no folder came back.
  if (rc == 1016 || (rc == 0 && !folder)) rc = 1026;
  if (rc != 0) {
    if (folder) folder->Release();
    BRFolderStrategyLog(rc, __FILE__, __LINE__);
    return rc;
  }
  mFolder.hold(folder);
  where->set(BRViewLocation::kFolder, key, folder->path().path());
  rc = unwatchPaths();
  BRFolderStrategyLog(rc, __FILE__, __LINE__);
  rc = watchFolders(key, showSubFolders());
  BRFolderStrategyLog(rc, __FILE__, __LINE__);
  return rc;
}

void BRFolderViewStrategy::deactivate() {
  QVExploreBaseItem* folder = mFolder.take();
  if (!folder) return;
  unwatchPaths();
  folder->Release();
}

QVExploreSearchNode* BRFolderViewStrategy::createSearchParams() {
  QVExploreSearchNode* node = BRViewStrategy::createSearchParams();
  if (!node) return nullptr;
  if (BRViewLocation* where = location(); where && where->key().isValid()) {
    node->leftParams().clearParents();
    node->leftParams().setParent(where->key());
  }
  node->setSourceOnline(true);
  if (showSubFolders()) {
    node->leftParams().setRecursive(true);
    node->leftParams().setTypes({kExploreItemPhoto, kExploreItemVersion, kExploreItemVideo}, 1);
  }
  return node;
}

void BRFolderViewStrategy::searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) {
  // A search already running drops this one.
  if (!mMutex.tryLock()) return;
  if (BRViewLocation* where = location()) updateShowSubfoldersUIControls(where->key());
  QVExploreSearchNode* scope = createSearchParams();
  QVExploreSearchNode* empty = mode == kBRSearchModeFilter && node ? nullptr : new QVExploreSearchNode();
  performSearchAdvancedWithDelay(scope, empty ? empty : node, 0);
  rebuildBreadcrumbs();
  if (scope) scope->Release();
  if (empty) empty->Release();
  mMutex.unlock();
}

void BRFolderViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  QVExploreKey open;
  QString guid;
  if (!mFolder.keyAndGuid(open, guid)) return;
  // A slice of a long move has gone (the run the user started from the grid shown): the folder is
  // listed again, once for the slice's many changes, so that what went leaves the grid while the
  // rest moves instead of standing there as missing files until the end.
  if (change.source == QLatin1String("HMFileOp progress")) {
    if ((change.hints & _QVExploreServiceChange::kHintPath) && mController) mController->scheduleRefreshView(100);
    return;
  }
  if (change.kind != _QVExploreServiceChange::kChanged || change.itemType != kExploreItemFolder) return;
  bool concerns = !guid.isEmpty() && change.guid == guid;
  for (const QVExploreKey& key : change.keys) concerns = concerns || key == open || isKeyVisible(key);
  if (!concerns || !mController) return;
  IBRController* controller = mController;
  if (change.hints == kBRFolderHintItemAdded) {
    for (const QVExploreKey& key : change.hintKeys) controller->addResultAsync(key, true);
  } else if (change.hints == kBRFolderHintContentsChanged) {
    // The file-operation service updates the grid itself while the module is shown.
    if (change.source == QLatin1String("HMFileOp") && controller->isActive()) return;
    // The catalogue has read the files the grid listed from their directory entries.
    if (BRListingChanges::fromListing(change.source)) {
      controller->takeListedRecordsRead(open);
      return;
    }
    controller->refreshViewFromAnyThread();
  }
}

bool BRFolderViewStrategy::isPathVisible(const QVQtPath& path) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return false;
  bool found = false;
  for (const QVExploreKey& key : getKeysInCachedResults()) {
    QVExploreBaseItem* item = nullptr;
    const int rc = service->readCopy(key, 0, &item);
    if (rc != 0) {
      BRFolderStrategyLog(rc, __FILE__, __LINE__);
      found = false;
      break;
    }
    if (item && item->path().pathOnly().path() == path.path()) found = true;
    if (item) item->Release();
    if (found) break;
  }
  service->Release();
  return found;
}

bool BRFolderViewStrategy::isKeyVisible(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return false;
  bool found = false;
  for (const QVExploreKey& shown : getKeysInCachedResults()) {
    QVExploreBaseItem* item = nullptr;
    const int rc = service->readCopy(shown, 0, &item);
    if (rc != 0) {
      BRFolderStrategyLog(rc, __FILE__, __LINE__);
      found = false;
      break;
    }
    if (item && item->parentKey() == key) found = true;
    if (item) item->Release();
    if (found) break;
  }
  service->Release();
  return found;
}
