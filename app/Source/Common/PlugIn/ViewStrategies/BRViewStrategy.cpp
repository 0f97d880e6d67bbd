// The strategies' common base: choosing the strategy that fits a location and a search, the
// search dialog's scope, folder watching, item-type tests and the grid's search forwards.
#include "BRViewStrategy.h"

#include <QSet>

#include <deque>

#include "BRBreadcrumbMgr.h"
#include "BRSearchDlg.h"
#include "BRViewLocation.h"
#include "IBRController.h"
#include "IBRGridSearches.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
// Gives the concrete strategies their shared behaviour, much of it passed on to the controller or
// to the grid searches it hands out. Those forwards test for a missing controller or grid and then
// do nothing or answer 0, false, null or an empty list. Catalogue reads hold a counted reference
// to the service for the length of the call. changeViewTypes() turns a location and a search node
// into a strategy type, and watchFolders() walks folders to register their paths.
void BRViewStrategyLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The catalogue service with one reference, released at the end of the scope.
struct BRViewStrategyService {
  // service is null when there is no catalogue, so users test it before the first call.
  BRViewStrategyService() : service(QVExploreService::sharedInstanceAddRef()) {}
  ~BRViewStrategyService() {
    if (service) service->Release();
  }
  QVExploreService* service;
};
}  // namespace

// The first match wins: a search, then a folder, album or smart album location, then a node of
// kind 4 or 5, then the other locations. A node of kind 4 or 5 is never treated as a search. For
// example, kind 4 at kAlbum gives kBRViewStrategyAlbum, but kind 4 at kDrives gives
// kBRViewStrategySmartAlbum and not the drives overview.
bool BRViewStrategy::changeViewTypes(QVExploreSearchNode* node, BRViewStrategyType& type) {
  BRViewLocation* where = location();
  const int t = where ? int(where->type()) : 0;
  BRViewStrategyService held;
  // The fallback, which stays when the location type has no case below or the catalogue cannot
  // tell what the key is.
  type = kBRViewStrategyFolder;
  const int kind = node ? node->kind() : 0;
  if (mController && mController->isSearch(node) && kind != 4 && kind != 5) {
    type = kBRViewStrategySearch;
  } else if (t == BRViewLocation::kFolder) {
    type = kBRViewStrategyFolder;
  } else if (t == BRViewLocation::kAlbum) {
    type = kBRViewStrategyAlbum;
  } else if (t == BRViewLocation::kSmartAlbum) {
    type = kBRViewStrategySmartAlbum;
  } else if (kind == 4 || kind == 5) {
    type = kBRViewStrategySmartAlbum;
  } else {
    switch (t) {
      case BRViewLocation::kCatalogs: type = kBRViewStrategyTopCatalogs; break;
      case BRViewLocation::kAlbums: type = kBRViewStrategyTopAlbums; break;
      case BRViewLocation::kDrives: type = kBRViewStrategyTopDrives; break;
      case BRViewLocation::kCloudSources: type = kBRViewStrategyCloudSource; break;
      // This location type covers both folders and albums, so the catalogue is asked which one the
      // key names.
      case BRViewLocation::kDevivIzuvara:
        if (held.service) {
          if (held.service->isFolder(where->key()))
            type = kBRViewStrategyDevivIzuvaraFolder;
          else if (held.service->isAlbum(where->key()))
            type = kBRViewStrategyDevivIzuvaraAlbum;
        }
        break;
      case BRViewLocation::kDevivIzuvaraClient: type = kBRViewStrategyDevivIzuvaraClient; break;
      default: break;
    }
  }
  return type != kBRViewStrategyNone;
}

QVExploreSearchNode* BRViewStrategy::createSearchParams() { return BRSearchDlg::sharedInstance()->createSearchParams(); }

BRViewLocation* BRViewStrategy::location() const { return mController ? mController->location() : nullptr; }

BRModelAdaptor* BRViewStrategy::browseModel() const { return mController ? mController->browseModel() : nullptr; }

// Without a controller the answer is 0, the same as for success, though no path is watched.
int BRViewStrategy::watchPath(const QVQtPath& path) { return mController ? mController->watchPath(path) : 0; }

int BRViewStrategy::unwatchPaths() { return mController ? mController->unwatchPaths() : 0; }

bool BRViewStrategy::resultContains(const QVExploreKey& key) const {
  IBRGridSearches* grid = mController ? mController->gridSearches() : nullptr;
  return grid && grid->resultContains(key);
}

QList<QVExploreKey> BRViewStrategy::getKeysInCachedResults() const {
  IBRGridSearches* grid = mController ? mController->gridSearches() : nullptr;
  return grid ? grid->getKeysInCachedResults() : QList<QVExploreKey>();
}

void BRViewStrategy::scheduleRefreshGrid(int ms) {
  if (IBRGridSearches* grid = mController ? mController->gridSearches() : nullptr) grid->scheduleRefreshGrid(ms);
}

void BRViewStrategy::reinitGrid() {
  if (IBRGridSearches* grid = mController ? mController->gridSearches() : nullptr) grid->reinitGrid();
}

// scope says what to look through and filter narrows the result. BRTopCatalogsViewStrategy passes
// an empty filter to fetch everything and narrows it later through performFilterAdvanced(). A
// result of 0 may also mean that there is no grid and no search ran.
int BRViewStrategy::performSearchAdvanced(QVExploreSearchNode* scope, QVExploreSearchNode* filter) {
  IBRGridSearches* grid = mController ? mController->gridSearches() : nullptr;
  if (!grid) return 0;
  IBRGridSearches::SearchParams_t params;
  params.searchNode = scope;
  params.filterNode = filter;
  params.useSearchCommand = true;
  params.progress = nullptr;
  return grid->performSearchAdvanced(params);
}

void BRViewStrategy::performSearchAdvancedWithDelay(QVExploreSearchNode* scope, QVExploreSearchNode* filter, int ms) {
  if (IBRGridSearches* grid = mController ? mController->gridSearches() : nullptr)
    grid->performSearchAdvancedWithDelay(scope, filter, ms);
}

int BRViewStrategy::performFilterAdvanced(QVExploreSearchNode* filter) {
  IBRGridSearches* grid = mController ? mController->gridSearches() : nullptr;
  return grid ? grid->performFilterAdvanced(filter) : 0;
}

void BRViewStrategy::resetFilter() {
  if (IBRGridSearches* grid = mController ? mController->gridSearches() : nullptr) grid->resetFilter();
}

bool BRViewStrategy::singleBreadcrumb(BRBreadcrumbMgr* mgr, const QVExploreKey& key, const QString& text) {
  if (!mgr) return false;
  // Clears the trail of the place shown before, so that the new item stands alone. The albums,
  // catalogs and drives overviews pass a default-constructed key with their text.
  mgr->reset();
  mgr->addJumpItem(key, text);
  return true;
}

void BRViewStrategy::rebuildBreadcrumbs() {
  if (mController) mController->rebuildBreadcrumbs();
}

int BRViewStrategy::openSmartAlbum(const QVExploreKey& key) {
  return mController ? mController->openSmartAlbum(key, true, false, {}, QVExploreKey()) : 0;
}

void BRViewStrategy::updateShowSubfoldersUIControls(const QVExploreKey& key) {
  if (mController) mController->updateShowSubfoldersUIControls(key);
}

void BRViewStrategy::hideShowShowfoldersUIControlsNoEmit() {
  if (mController) mController->hideShowShowfoldersContents();
}

bool BRViewStrategy::showSubFolders() const { return mController && mController->showSubFolders(); }

bool BRViewStrategy::isTypeOf(const QVExploreKey& key, int itemType) {
  BRViewStrategyService held;
  if (!held.service) return false;
  QVExploreBaseItem* item = nullptr;
  const int rc = held.service->readCopy(key, 0, &item);
  BRViewStrategyLog(rc, __FILE__, __LINE__);
  // A read that fails or yields no item counts as no match.
  const bool match = rc == 0 && item && item->type() == itemType;
  if (item) item->Release();
  return match;
}

// Walks breadth-first from key, collecting paths, and starts watching only after the whole walk
// has succeeded. A read that fails at any depth therefore returns its code before this call has
// watched anything. Without recursive, only key's own folder is taken.
int BRViewStrategy::watchFolders(const QVExploreKey& key, bool recursive) {
  BRViewStrategyService held;
  if (!held.service) return 1063;
  std::deque<QVExploreKey> queue{key};
  QStringList paths;
  QSet<QString> seen;
  while (!queue.empty()) {
    const QVExploreKey next = queue.front();
    queue.pop_front();
    QVExploreBaseItem* folder = nullptr;
    int rc = held.service->readFolderCopy(next, &folder);
    // A read that succeeds but yields no folder becomes 1026, so the code below can rely on a
    // non-null folder.
    if (rc == 0 && !folder) rc = 1026;
    if (rc != 0) {
      BRViewStrategyLog(rc, __FILE__, __LINE__);
      return rc;
    }
    const QString path = folder->path().path();
    // seen guards the list of paths, not the queue: two keys with the same path give one watch,
    // yet the children of both are read.
    if (!seen.contains(path)) {
      seen.insert(path);
      paths << path;
    }
    if (recursive) {
      QList<QVExploreKey> children;
      {
        QVExploreItemLocker lock(folder);
        rc = held.service->getChildren(next, &children);
      }
      if (rc != 0) {
        // An early return from here on must first give back the folder's reference.
        folder->Release();
        BRViewStrategyLog(rc, __FILE__, __LINE__);
        return rc;
      }
      for (const QVExploreKey& child : children) {
        QVExploreBaseItem* item = nullptr;
        rc = held.service->readCopy(child, 0, &item);
        if (rc != 0) {
          folder->Release();
          BRViewStrategyLog(rc, __FILE__, __LINE__);
          return rc;
        }
        // Children of other types are neither queued nor watched.
        if (item && item->type() == kExploreItemFolder) queue.push_back(child);
        if (item) item->Release();
      }
    }
    folder->Release();
  }
  // The file system's root and the folders that only hold mount points are never watched.
  static const QStringList kSkipped = {QStringLiteral("/"), QStringLiteral("/media"), QStringLiteral("/run/media"),
                                       QStringLiteral("/mnt")};
  // Only the listed paths themselves are left out, not what lies below them: a recursive call on
  // /mnt with a child folder /mnt/a watches /mnt/a alone.
  for (const QString& path : std::as_const(paths)) {
    if (kSkipped.contains(path)) continue;
    const int rc = watchPath(QVQtPath(path, true));
    // A watch that fails is logged and the remaining paths are still tried; the method returns 0
    // all the same.
    BRViewStrategyLog(rc, __FILE__, __LINE__);
  }
  return 0;
}

bool BRViewStrategy::selectionIncludesType(int itemType) const {
  if (!mController) return false;
  BRViewStrategyService held;
  if (!held.service) return false;
  for (const QVExploreKey& key : mController->getSelectedKeys(false)) {
    int32_t type = 0;
    // A key whose type cannot be read is passed over, so it does not hide a match later in the
    // selection.
    if (held.service->typeFromKey(key, &type) != 0) continue;
    if (type == itemType) return true;
  }
  return false;
}

bool BRViewStrategy::selectionIncludesCloudProxy(bool photosOnly) const {
  if (!mController) return false;
  BRViewStrategyService held;
  if (!held.service) return false;
  for (const QVExploreKey& key : mController->getSelectedKeys(false)) {
    QVExploreBaseItem* item = nullptr;
    if (held.service->readCopy(key, 0, &item) != 0 || !item) continue;
    // With photosOnly a virtual folder does not count, only a virtual photo; without it any
    // virtual item does. The value is worked out before Release(), after which item must not be
    // touched.
    const bool proxy = item->isVirtual() && (!photosOnly || item->type() == kExploreItemPhoto);
    item->Release();
    if (proxy) return true;
  }
  return false;
}

bool BRViewStrategy::selectionAllVersions() const {
  if (!mController) return false;
  BRViewStrategyService held;
  if (!held.service) return false;
  const QList<QVExploreKey> keys = mController->getSelectedKeys(false);
  // Needed because the loop would pass an empty selection as all versions.
  if (keys.isEmpty()) return false;
  for (const QVExploreKey& key : keys) {
    int32_t type = 0;
    // Stricter than the selectionIncludes tests: here a key whose type cannot be read makes the
    // answer false.
    if (held.service->typeFromKey(key, &type) != 0 || type != kExploreItemVersion) return false;
  }
  return true;
}

// read points to a member function of the service, so that one body does the same checks for
// whichever read the caller needs. out is cleared first, so the caller finds null after 1063 or
// 1005.
int BRViewStrategy::readLocationContainer(BRViewLocation* where, ContainerRead read, QVExploreBaseItem*& out) {
  out = nullptr;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1063;
  if (!where || !where->key().isValid()) {
    // The reference is counted by hand here, so this path must release it too.
    service->Release();
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  // The reference is kept until the read has returned. Its code goes back unlogged, unlike the
  // 1005 above.
  const int rc = (service->*read)(where->key(), &out);
  service->Release();
  return rc;
}
