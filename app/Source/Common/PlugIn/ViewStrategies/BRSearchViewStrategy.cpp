// The search strategy: open and leave, its one breadcrumb, the search on the main thread, and
// the photos added while it is shown, tested against the search and appended.
#include "BRSearchViewStrategy.h"

#include <QCoreApplication>

#include <mutex>

#include "BRBreadcrumbMgr.h"
#include "IBRController.h"
#include "QVExploreBaseItem.h"
#include "QVExploreFilter.h"
#include "QVExploreFolder.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
void BRSearchStrategyLog(int rc, const char* file, int line) {
  // 1007 is passed over like 0, so callers hand in each result unchecked.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
constexpr int kBRSearchAddInterval = 1000;
}  // namespace

BRSearchViewStrategy::BRSearchViewStrategy(IBRController* controller) : BRViewStrategy(controller) {
  mAddTimer.setObjectName(QStringLiteral("mAddTimer"));
  mAddTimer.setInterval(kBRSearchAddInterval);
  // The timer is a member, so no tick can outlive the object the lambda captures. Since keys are
  // collected in a set, a photo that changes fifty times between two ticks is read and tested
  // once.
  QObject::connect(&mAddTimer, &QTimer::timeout, [this] { processAddSet(); });
  mAddTimer.start();
}

// The location is not read: the results come from the node given to searchAdvanced. What open does
// for the messages is to set mActive, without which exploreMessage returns at once.
int BRSearchViewStrategy::open(BRViewLocation*) {
  hideShowShowfoldersUIControlsNoEmit();
  mActive = true;
  return 0;
}

bool BRSearchViewStrategy::buildBreadcrumbs(BRBreadcrumbMgr* mgr) {
  return singleBreadcrumb(mgr, QVExploreKey(), QCoreApplication::translate("BRSearchViewStrategy", "Search Results"));
}

void BRSearchViewStrategy::searchAdvanced(QVExploreSearchNode* node, BRSearchMode) {
  // A call that finds the mutex taken is dropped, not queued. No guard object holds the lock, so
  // each path added below must still reach the unlock at the end.
  if (!mMutex.tryLock()) return;
  // A null node or one without user criteria leaves the results and breadcrumbs as they are.
  if (node && !node->userCriteriaEmpty()) {
    hideShowShowfoldersUIControlsNoEmit();
    auto* empty = new QVExploreSearchNode();
    performSearchAdvanced(node, empty);
    rebuildBreadcrumbs();
    empty->Release();
  }
  mMutex.unlock();
}

QSet<QVExploreKey> BRSearchViewStrategy::pendingAdds() const {
  std::shared_lock<std::shared_mutex> lock(mAddLock);
  return mAddSet;
}

// Sorts changes into two ways of updating: removals ask the controller for a delayed refresh,
// while added or changed photos are only collected for processAddSet. Messages come on the
// catalogue's bus thread, so the results are not altered here directly.
void BRSearchViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  if (!mActive || !mController) return;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return;
  const bool photo = QVExploreService::isPhotoAnalog(change.itemType);
  if (change.kind == _QVExploreServiceChange::kRemoved && photo) {
    for (const QVExploreKey& key : change.keys) {
      if (resultContains(key)) {
        mController->scheduleRefreshView(100);
        // One refresh covers the whole message, so the first key found among the results ends the
        // loop.
        break;
      }
    }
  } else if ((change.kind == _QVExploreServiceChange::kAdded || change.kind == _QVExploreServiceChange::kChanged) &&
             photo) {
    // Changed photos are collected as well as added ones, since an edit can make a photo match
    // that did not before.
    std::unique_lock<std::shared_mutex> lock(mAddLock);
    for (const QVExploreKey& key : change.keys) mAddSet.insert(key);
  } else if (change.kind == _QVExploreServiceChange::kChanged && change.itemType == kExploreItemFolder) {
    for (const QVExploreKey& key : change.keys) {
      QVExploreBaseItem* item = nullptr;
      int rc = service->readFolderCopy(key, &item);
      BRSearchStrategyLog(rc, __FILE__, __LINE__);
      // The cast gives null both for a failed read and for an item of another type, so one test
      // below skips both.
      const auto* folder = dynamic_cast<const QVExploreFolder*>(item);
      // A folder that is no longer catalogued takes its photos out of the search.
      if (folder && !folder->isCataloged()) {
        QList<QVExploreKey> children;
        rc = service->getChildren(key, &children);
        BRSearchStrategyLog(rc, __FILE__, __LINE__);
        for (const QVExploreKey& child : std::as_const(children)) {
          if (resultContains(child)) {
            mController->scheduleRefreshView(100);
            // Leaves only the loop over the children: the folder is still released and the next
            // key still read.
            break;
          }
        }
      }
      if (item) item->Release();
    }
  }
  service->Release();
}

void BRSearchViewStrategy::processAddSet() {
  QVExploreSearchNode* node = mController ? mController->searchNodeAddRef() : nullptr;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  // Returning here comes before the set is emptied, so the collected keys wait for a later tick.
  if (!service || !node || !mController) {
    if (node) node->Release();
    if (service) service->Release();
    return;
  }
  QVExploreFilterTools* tools = service->createToolsForFilter();
  QList<QVExploreKey> keys;
  {
    // The keys are moved out under the lock and the slow catalogue reads run after it is released.
    // A key arriving meanwhile goes into the emptied set and is handled at the next tick.
    std::unique_lock<std::shared_mutex> lock(mAddLock);
    keys = mAddSet.values();
    mAddSet.clear();
  }
  // The matches are added in one pass whose last add shows them (a last key that does not
  // match must not leave the earlier matches unshown).
  QList<QVExploreBaseItem*> matches;
  for (const QVExploreKey& key : std::as_const(keys)) {
    if (!key.isValid()) continue;
    QVExploreBaseItem* photo = nullptr;
    int rc = service->readCopy(key, QVExploreService::kReadMetadata, &photo);
    BRSearchStrategyLog(rc, __FILE__, __LINE__);
    if (!photo) continue;
    // Stays false for a photo without a valid parent or whose folder cannot be read, and such a
    // photo is not added.
    bool catalogued = false;
    if (photo->parentKey().isValid()) {
      QVExploreBaseItem* item = nullptr;
      rc = service->readFolderCopy(photo->parentKey(), &item);
      BRSearchStrategyLog(rc, __FILE__, __LINE__);
      const auto* folder = dynamic_cast<const QVExploreFolder*>(item);
      catalogued = folder && folder->isCataloged();
      if (item) item->Release();
    }
    // A match keeps the reference from readCopy until it has been handed to addResult below; the
    // others give it back here.
    if (catalogued && QVExploreFilter::matchAdvanced(node, photo, true, true, tools))
      matches << photo;
    else
      photo->Release();
  }
  for (int i = 0; i < matches.size(); ++i) {
    // With three matches the flag runs false, false, true; with none the loop does not run and the
    // grid is untouched. A failed add is logged and the rest still follow.
    const int rc = mController->addResult(matches.at(i), i == matches.size() - 1);
    BRSearchStrategyLog(rc, __FILE__, __LINE__);
    matches.at(i)->Release();
  }
  if (tools) tools->Release();
  node->Release();
  service->Release();
}
