// The album strategy: open and leave, the album's scope, full searches and filters over what is
// loaded, the album's folders watched, and the changes that concern the open album.
#include "BRAlbumViewStrategy.h"

#include "BRViewLocation.h"
#include "IBRController.h"
#include "QVExploreAlbum.h"
#include "QVExploreBaseItem.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {
// Shows one album and keeps the view in step with the catalogue. open reads the album, holds it in
// mAlbum and watches the folders its photos lie in; deactivate undoes both. Searches are scoped by
// the album key, and mResultsLoaded decides whether a filter can work on what is loaded or must
// run a full search first. exploreMessage compares incoming changes with the held album and asks
// the controller for additions, refreshes or new breadcrumbs. Catalogue items and the service come
// with a reference, which each path here has to release.
void BRAlbumStrategyLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}
constexpr uint32_t kBRAlbumHintItemAdded = 0x20000;
constexpr uint32_t kBRAlbumHintContentsChanged = 0x40000;
constexpr uint32_t kBRAlbumHintRenamed = 0x800;
// A volume went offline.
constexpr int32_t kBRAlbumChangeVolumeOffline = 8;
}  // namespace

BRAlbumViewStrategy::~BRAlbumViewStrategy() = default;

QVExploreKey BRAlbumViewStrategy::albumKey() const { return mAlbum.key(); }

bool BRAlbumViewStrategy::canReveal() const { return mController && mController->isGridView(); }

// Replaces the album shown. After 1063 or 1005 the previous album stays held; after any other
// failure to read the new one, none is.
int BRAlbumViewStrategy::open(BRViewLocation* where) {
  QVExploreBaseItem* album = nullptr;
  int rc = readLocationContainer(where, &QVExploreService::readAlbumCopy, album);
  // Returned before where is used, so the lines below may rely on it.
  if (rc == 1063 || rc == 1005) return rc;
  const QVExploreKey key = where->key();
  mAlbum.clear();
  // A successful read without an item counts as a failure, since the album's name is needed below.
  if (rc == 0 && !album) rc = 1016;
  if (rc != 0) {
    if (album) album->Release();
    BRAlbumStrategyLog(rc, __FILE__, __LINE__);
    return rc;
  }
  where->set(BRViewLocation::kAlbum, key, album->name());
  mAlbum.hold(album);
  // Folders outside the sandbox need no bookmarks on this system.
  return watchAllAlbumFolders(key);
}

// Leaves no watched path and no album behind; exploreMessage ignores changes from then on, until
// an album is opened again.
void BRAlbumViewStrategy::deactivate() {
  unwatchPaths();
  mAlbum.clear();
}

QVExploreSearchNode* BRAlbumViewStrategy::createSearchParams() {
  QVExploreSearchNode* node = BRViewStrategy::createSearchParams();
  if (!node) return nullptr;
  // The catalogue scopes a search to an album by its album key (a parent names a folder).
  if (BRViewLocation* where = location()) node->setAlbum(where->key());
  node->setSourceOnline(true);
  // With subfolders shown, the search descends and is limited to photos, versions and videos, so
  // folders do not appear as results.
  if (showSubFolders()) {
    node->leftParams().setRecursive(true);
    node->leftParams().setTypes({kExploreItemPhoto, kExploreItemVersion, kExploreItemVideo}, 1);
  }
  return node;
}

// Runs a full search, filters the loaded results or resets. A filter that arrives before anything
// is loaded is turned into a full search, with the node passed along as the second argument,
// because there would be nothing to filter.
void BRAlbumViewStrategy::searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) {
  if (mode == kBRSearchModeSearch || (mode != kBRSearchModeReset && !mResultsLoaded)) {
    auto* scope = new QVExploreSearchNode();
    // The node's album, else the album shown (a filter node names none).
    QVExploreKey album = node ? node->album() : QVExploreKey();
    if (!album.isValid() && location()) album = location()->key();
    scope->setAlbum(album);
    scope->setSourceOnline(true);
    performSearchAdvanced(scope, node);
    mResultsLoaded = true;
    // Drops the reference that came with new; node still belongs to the caller.
    scope->Release();
  } else if (mode == kBRSearchModeReset) {
    resetFilter();
    // The next filter therefore runs a full search again instead of working on the reset results.
    mResultsLoaded = false;
  } else if (mode == kBRSearchModeFilter) {
    performFilterAdvanced(node);
  }
  rebuildBreadcrumbs();
}

void BRAlbumViewStrategy::exploreMessage(const _QVExploreServiceChange& change) {
  QVExploreKey open;
  QString guid;
  // Without an open album no change can concern this view.
  if (!mAlbum.keyAndGuid(open, guid)) return;
  if (!mController) return;
  // Handled before the album tests below because the keys of this change name volumes, not albums.
  if (change.kind == kBRAlbumChangeVolumeOffline) {
    for (const QVExploreKey& key : change.keys) refreshIfPicturesWentOffline(key);
    return;
  }
  if (change.kind != _QVExploreServiceChange::kChanged || change.itemType != kAlbumItemType) return;
  // Either identity is enough. The empty test matters: an album without a guid would otherwise
  // match every change that carries none.
  const bool concerns = (!guid.isEmpty() && change.guid == guid) || change.keys.contains(open);
  if (!concerns) return;
  // The catalogue marks photos put into the album with its added-to-parent hint.
  if (change.hints & (kBRAlbumHintItemAdded | _QVExploreServiceChange::kHintAddedToParent)) {
    // Added photos are put in one at a time, which avoids reloading the whole view as the branch
    // below does.
    for (const QVExploreKey& key : change.hintKeys) mController->addResultAsync(key, true);
  } else if (change.hints & (kBRAlbumHintContentsChanged | _QVExploreServiceChange::kHintRemovedFromParent)) {
    mController->scheduleRefreshView(500);
  }
  // Tested apart from the contents, so one change can both alter the photos and rename the album.
  if (change.hints & kBRAlbumHintRenamed) mController->scheduleRebuildBreadcrumbs();
}

// Refreshes the view when at least one folder holding the album's photos lies on the given volume.
// It reads that volume's path, gathers the folders with getParentKeys and compares paths. Each
// early return has to release the service.
int BRAlbumViewStrategy::refreshIfPicturesWentOffline(const QVExploreKey& volumeKey) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1063;
  QVExploreBaseItem* volume = nullptr;
  int rc = service->readFolderCopy(volumeKey, &volume);
  if (rc != 0 || !volume) {
    BRAlbumStrategyLog(rc, __FILE__, __LINE__);
    service->Release();
    return rc;
  }
  const QString offline = volume->path().path();
  volume->Release();
  QSet<QVExploreKey> parents;
  // The album's own key: the location belongs to the main thread.
  getParentKeys(albumKey(), parents);
  for (const QVExploreKey& key : std::as_const(parents)) {
    QVExploreBaseItem* folder = nullptr;
    rc = service->readFolderCopy(key, &folder);
    if (rc != 0) {
      BRAlbumStrategyLog(rc, __FILE__, __LINE__);
      service->Release();
      return rc;
    }
    // The folder lies on the volume that went offline.
    const QString path = folder ? folder->path().path() : QString();
    // The slash keeps the match to whole path parts: with /Volumes/A offline, /Volumes/A/x matches
    // but /Volumes/AB/x does not. A path that already ends in a slash, such as /, is used as it
    // is.
    const bool onIt = folder && (path == offline || path.startsWith(offline.endsWith(QLatin1Char('/')) ? offline : offline + QLatin1Char('/')));
    if (folder) folder->Release();
    if (onIt) {
      mController->scheduleRefreshView(500);
      // One affected folder is enough, since the refresh covers the whole view.
      break;
    }
  }
  service->Release();
  return 0;
}

// Collects the distinct folders of the album's members: 100 photos from 3 folders give 3 keys.
// There is no result code. A member that cannot be read stops the loop, the error is only logged,
// and parents keeps what was found so far.
void BRAlbumViewStrategy::getParentKeys(const QVExploreKey& key, QSet<QVExploreKey>& parents) {
  parents.clear();
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return;
  if (!key.isValid()) {
    service->Release();
    return;
  }
  QVExploreBaseItem* item = nullptr;
  int rc = service->readAlbumCopy(key, &item);
  BRAlbumStrategyLog(rc, __FILE__, __LINE__);
  // The cast gives null for a missing item or another type, and the member list is then empty.
  auto* album = dynamic_cast<QVExploreAlbum*>(item);
  // The keys are copied into a list of their own, so the album can be released before the loop
  // reads each member.
  const QList<QVExploreKey> members = album ? album->childKeys() : QList<QVExploreKey>();
  if (item) item->Release();
  for (const QVExploreKey& member : members) {
    QVExploreBaseItem* photo = nullptr;
    rc = service->readCopy(member, 0, &photo);
    if (rc != 0) {
      BRAlbumStrategyLog(rc, __FILE__, __LINE__);
      break;
    }
    if (photo && photo->parentKey().isValid()) parents.insert(photo->parentKey());
    if (photo) photo->Release();
  }
  service->Release();
}

// Watches each distinct folder that holds a photo of the album. The album is read first only to
// report a missing one as an error, because getParentKeys would just return an empty set.
int BRAlbumViewStrategy::watchAllAlbumFolders(const QVExploreKey& key) {
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return 1063;
  QVExploreBaseItem* album = nullptr;
  int rc = service->readAlbumCopy(key, &album);
  if (rc == 0 && !album) rc = 1001;
  if (album) album->Release();
  if (rc != 0) {
    BRAlbumStrategyLog(rc, __FILE__, __LINE__);
    service->Release();
    return rc;
  }
  QSet<QVExploreKey> parents;
  getParentKeys(key, parents);
  for (const QVExploreKey& parent : std::as_const(parents)) {
    QVExploreBaseItem* folder = nullptr;
    rc = service->readFolderCopy(parent, &folder);
    if (rc != 0 || !folder) {
      BRAlbumStrategyLog(rc, __FILE__, __LINE__);
      service->Release();
      return rc;
    }
    // Path and flag are copied out so that the folder can be released at once, before any of the
    // exits below.
    const QVQtPath path = folder->path();
    const bool proxy = folder->isVirtual();
    folder->Release();
    // A virtual folder, or one on a volume that is offline, is passed over without an error, so
    // the album still opens.
    if (proxy || !service->isVolumeOnline(path)) continue;
    // The first failure ends the loop. Folders watched up to then stay watched until deactivate,
    // and open returns the code with the album already held.
    rc = watchPath(path);
    if (rc != 0) {
      BRAlbumStrategyLog(rc, __FILE__, __LINE__);
      service->Release();
      return rc;
    }
  }
  service->Release();
  return 0;
}
