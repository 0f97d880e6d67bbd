// The grid model's searches, scenes and files: runs a query or builds a container's scene while
// priming the per-key caches, catalogues single files and explores folders into the catalogue.
#include <QCoreApplication>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <vector>

#include "BRListingChanges.h"
#include "BRModelAdaptor.h"
#include "BRSearchAdvancedCmd.h"
#include "HMAssetMgr.h"
#include "QVExploreItemLocker.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVProgress.h"
#include "QVStorageVolumes.h"
#include "ZarvoProgressMgr.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemAlbum.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoBrowserModelItemFolder.h"

namespace {

// Whether search results hide the item of path itself (mountParents: the folders volumes are
// mounted under, looked up once per listing).
bool SearchHidesPath(const QList<QVQtPath>& hidden, const QStringList& mountParents, const QString& path) {
  if (path.isEmpty() || path == QLatin1String("/")) return true;
  for (const QVQtPath& root : hidden)
    if (root.path() == path) return true;
  return mountParents.contains(path);
}

// The listing's items are read in batches, each in one read transaction.
constexpr size_t kSearchReadBatch = 1024;

}  // namespace

QVExploreSortParams* BRModelAdaptor::createSortParams(const QVExploreKey& container) const {
  const ZarvoBrowserSortParams kit = sortParams();
  auto* sort = new QVExploreSortParams();
  sort->setSortType(kit.sortType);
  sort->setAscending(kit.ascending);
  sort->setFoldersAfter(kit.foldersAfter);
  sort->setSet(kit.changed);
  sort->setContainerKey(container.isValid() ? container : kit.customOrderKey);
  return sort;
}

void BRModelAdaptor::setSortType(int type) {
  ZarvoBrowserSortParams kit = sortParams();
  kit.sortType = type;
  kit.changed = true;
  setSortParams(kit);
}

void BRModelAdaptor::setSortParams(const QVExploreSortParams& params) {
  ZarvoBrowserSortParams kit = sortParams();
  kit.sortType = params.sortType();
  kit.ascending = params.ascending();
  kit.foldersAfter = params.foldersAfter();
  kit.changed = params.isSet();
  if (params.containerKey().isValid()) kit.customOrderKey = params.containerKey();
  setSortParams(kit);
}

int BRModelAdaptor::searchAdvanced(QVExploreSearchNode* node, bool useSearchCommand, __QVProgress* progress,
                                   QVExploreResultView*& view) {
  view = nullptr;
  if (!node) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (!mExploreSvc) return 0;
  const QList<QVExploreKey> parents = node->leftParams().parents();
  const int previewType = parents.isEmpty() ? 1 : getViewTypeFromKey(parents.first());
  QVRef<QVExploreSortParams> sort(createSortParams(parents.isEmpty() ? QVExploreKey() : parents.first()));
  node->setThreadCount(QVProcessGetNumProcessors());
  std::function<bool()> cancelled;
  if (progress) cancelled = [progress] { return QVProgressGetCancel(progress); };
  // The search command's window runs a modal loop of its own: only on the user-interface thread,
  // and never inside another progress window's loop (that window already says the program works).
  const bool command = useSearchCommand && QCoreApplication::instance() &&
                       QThread::currentThread() == QCoreApplication::instance()->thread() &&
                       !ZarvoProgressMgr::sharedInstance()->progressRunning();
  int rc = 0;
  if (command) {
    BRSearchAdvancedCmd search;
    rc = search.searchAdvanced(node, *sort.get(), view, nullptr, cancelled);
  } else {
    rc = mExploreSvc->searchAdvancedSync(node, sort.get(), &view, cancelled);
  }
  if (rc != 0) {
    if (rc != 1007 && !command) QVLogEvent(rc, __FILE__, __LINE__);  // the command logs its own
    if (view) view->Release();
    view = nullptr;
    return rc;
  }
  if (!view) return 0;
  resetInternalState();
  QList<QVExploreKey> hidden;
  const QStringList mountParents = QVStorageVolumes::mountParentFolders();
  const std::vector<int64_t> ids = view->ids();
  std::vector<int64_t> batch;
  std::vector<QVExploreBaseItem*> items;
  std::vector<QVExploreService::ListedItem> listed;
  // An item read whole: hidden or not, kept for the first screen's paints, its type and container.
  const auto take = [&](QVExploreBaseItem* item, bool primed, quint64 generation) {
    QString path;
    bool pathless = false;
    {
      QVExploreItemLocker lock(item);
      path = item->path().path();
      pathless = item->type() == kExploreItemAlbum || item->type() == kExploreItemSmartAlbum || item->isVirtual();
    }
    // An album has no path (an overview lists albums), nor has a folder of the sync service.
    if (!pathless && SearchHidesPath(mHiddenRootPaths, mountParents, path)) hidden << item->key();
    if (primed) keepPaintRecord(item, generation);
    updateInternalState(item, previewType);
  };
  for (size_t from = 0; from < ids.size();) {
    // The first items are the first screen's: kept for its paints, which then read nothing, and
    // read with their metadata records (its texts and badges read them). The generation is taken
    // before their batch is read: a change batch that comes meanwhile drops them all.
    const bool primed = from < size_t(kPaintRecordsPrimed);
    const size_t to = std::min(ids.size(), from + (primed ? size_t(kPaintRecordsPrimed) - from : kSearchReadBatch));
    batch.assign(ids.begin() + ptrdiff_t(from), ids.begin() + ptrdiff_t(to));
    if (primed) {
      const quint64 generation = paintRecordsGeneration();
      rc = mExploreSvc->readCopies(batch, QVExploreService::kReadNoDisk | QVExploreService::kReadMetadata, &items);
      for (QVExploreBaseItem* item : items) {
        if (!item) continue;
        take(item, true, generation);
        item->Release();
      }
    } else {
      // The others only for their paths and types; a container is read whole (its state keeps
      // more of it).
      rc = mExploreSvc->readListedItems(batch, &listed);
      for (size_t k = 0; rc == 0 && k < listed.size(); ++k) {
        const QVExploreService::ListedItem& entry = listed[k];
        const QVExploreKey key(QVExploreService::kKeyOrigin, batch[k]);
        if (entry.type == kExploreItemFolder || entry.type == kExploreItemAlbum ||
            entry.type == kExploreItemSmartAlbum) {
          QVExploreBaseItem* item = nullptr;
          rc = mExploreSvc->readCopy(key, QVExploreService::kReadNoDisk, &item);
          if (!item) continue;
          take(item, false, 0);
          item->Release();
        } else if (entry.type != kExploreItemNone) {
          if (SearchHidesPath(mHiddenRootPaths, mountParents, entry.path)) hidden << key;
          // What updateInternalState keeps of an item that is no container.
          QMutexLocker lock(&mItemTypesLock);
          mItemTypes.insert(key, static_cast<ExploreItemType>(entry.type));
        }
      }
    }
    if (rc != 0) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    from = to;
  }
  for (const QVExploreKey& key : hidden) view->remove(key);
  return 0;
}

void BRModelAdaptor::resetInternalState() {
  {
    QMutexLocker lock(&mContainerKeysLock);
    mContainerKeys.clear();
  }
  {
    QMutexLocker lock(&mItemTypesLock);
    mItemTypes.clear();
  }
  clearAdditionalVisibleKeys();
  mAdditionalKeysChangeCount.store(0);
}

void BRModelAdaptor::updateInternalState(QVExploreBaseItem* item, int previewType) {
  QVExploreKey key;
  int32_t type = 0;
  {
    QVExploreItemLocker lock(item);
    key = item->key();
    type = item->type();
  }
  if (previewType < 2) previewType = getViewTypeFromKey(key);
  if (type == kExploreItemFolder || type == kExploreItemAlbum || type == kExploreItemSmartAlbum) {
    setContainer(key, true);
    if (mShowFirstSubPhoto && key.origin() != QVExploreKey::kOriginSync) previewType = 2;
  }
  if (previewType == 2 && useParentPreview) photoForParentPreview(item);
  QMutexLocker lock(&mItemTypesLock);
  mItemTypes.insert(key, static_cast<ExploreItemType>(type));
}

void BRModelAdaptor::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  {
    QMutexLocker lock(&mContainerKeysLock);
    if (mContainerKeys.remove(oldKey)) mContainerKeys.insert(newKey);
  }
  QMutexLocker lock(&mItemTypesLock);
  auto it = mItemTypes.find(oldKey);
  if (it != mItemTypes.end()) {
    const ExploreItemType type = it.value();
    mItemTypes.erase(it);
    mItemTypes.insert(newKey, type);
  }
}

int BRModelAdaptor::createScene(const QVExploreKey& container, ZarvoBrowserControllerScene*& scene) {
  scene = nullptr;
  QVExploreSearchNode* shared = searchNodeAddRef();
  QVRef<QVExploreSearchNode> node(shared->deepCopy());
  shared->Release();
  QVRef<QVExploreSortParams> sort(createSortParams(container));
  sort->setSet(true);
  node->setThreadCount(QVProcessGetNumProcessors());
  const int previewType = getViewTypeFromKey(container);
  if (!mExploreSvc) return 0;
  if (container.isValid()) node->setParent(container);
  node->setSourceOnline(true);
  QVExploreResultView* view = nullptr;
  int rc = mExploreSvc->searchAdvancedSync(node.get(), sort.get(), &view);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    if (view) view->Release();
    return rc;
  }
  resetInternalState();
  scene = new ZarvoBrowserControllerScene();
  const int count = view ? view->count() : 0;
  for (int i = 0; i < count; ++i) {
    QVExploreBaseItem* item = nullptr;
    rc = view->itemAtCopy(i, QVExploreService::kReadNoDisk, &item);
    if (rc != 0) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      break;
    }
    if (!item) continue;
    updateInternalState(item, previewType);
    ZarvoBrowserModelItem* modelItem = nullptr;
    switch (item->type()) {
      case kExploreItemFolder:
        modelItem = new ZarvoBrowserModelItemFolder();
        break;
      case kExploreItemPhoto:
      case kExploreItemVersion:
      case kExploreItemVideo:
        modelItem = new ZarvoBrowserModelItemFile(ZarvoBrowserModelItemFile::defaultSettings());
        break;
      case kExploreItemAlbum:
        modelItem = new ZarvoBrowserModelItemAlbum();
        break;
      default:
        break;
    }
    if (modelItem) {
      modelItem->setKey(item->key());
      scene->push_back(modelItem);
      modelItem->Release();
    }
    item->Release();
  }
  if (view) view->Release();
  return rc;
}

int BRModelAdaptor::addFile(const QFileInfo& file, QVExploreKey& key) {
  key.clear();
  if (!mExploreSvc) return 0;
  const QVQtPath path(file.absoluteFilePath());
  QVExploreBaseItem* item = nullptr;
  bool added = false;
  int rc = mExploreSvc->discoverPhoto(path, &item, &added);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    if (item) item->Release();
    return rc;
  }
  if (!item) return 0;
  const QVExploreKey itemKey = item->key();
  item->Release();
  if (!isExtrasPath(path)) {
    QVExploreKey catalogued;
    rc = mExploreSvc->catalogFileSync(path, &catalogued);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    key = itemKey;
    return rc;
  }
  // Extras are found by their translated names; the catalogue keeps no search text yet.
  key = itemKey;
  return 0;
}

bool BRModelAdaptor::isExtrasPath(const QVQtPath& path) {
  if (mExtrasPath.isEmpty() || mUserExtrasPath.isEmpty()) {
    if (HMAssetMgr* assets = HMAssetMgr::sharedInstance()) {
      mExtrasPath = assets->extrasPath(false);
      mUserExtrasPath = assets->extrasPath(true);
    }
  }
  return (!mExtrasPath.isEmpty() && path.startsWith(mExtrasPath)) ||
         (!mUserExtrasPath.isEmpty() && path.startsWith(mUserExtrasPath));
}

int BRModelAdaptor::explorePath(const QVQtPath& path, const QVQtPathFilter& filter, int, bool exploreOption, int,
                                bool limited, int, __QVProgress* progress, QVExploreKey& key) {
  key.clear();
  if (!mExploreSvc) return 1030;
  QVExploreService::ExploreParams params;
  // A limited exploration takes the folder's own entries, not the tree below it.
  params.catalogTree = exploreOption && !limited;
  // Under an order the directory entries give (name, modification date, size, kind), a folder
  // never seen is listed before its files' metadata is read; the catalogue reads it next and then
  // announces the folder's contents, which the cells take in place (their ratings, labels and
  // dates arrive with it). The listing that follows this exploration covers its own changes.
  // Under the name order the first screen's files are written first and their previews asked
  // at once, so that they are made while the rest of the folder is written.
  auto resumed = std::make_shared<std::atomic<bool>>(false);
  {
    QVRef<QVExploreSortParams> sort(createSortParams(QVExploreKey()));
    params.recordsLater = BRListingChanges::orderFromDirectoryEntries(sort->sortType());
    if (params.recordsLater && sort->sortType() == QVExploreSortParams::kSortName) {
      params.firstFiles = firstScreenEarly(&params.firstWritten, resumed);
      params.firstDescending = !sort->ascending();
    }
  }
  params.changeSource = BRListingChanges::kSource;
  mExploreSvc->pauseWatchers();
  mExploreSvc->pauseCataloger();
  if (mPreviewSvc) mPreviewSvc->pause();
  std::function<bool()> cancelled;
  if (progress) cancelled = [progress] { return QVProgressGetCancel(progress); };
  const int rc = mExploreSvc->explore(path, filter, params, cancelled, &key);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (mPreviewSvc && !resumed->exchange(true)) mPreviewSvc->resume();
  // The metadata the exploration left to the loader is read once the first screen is shown.
  if (rc == 0 && params.recordsLater)
    holdCataloger();
  else
    mExploreSvc->resumeCataloger();
  mExploreSvc->resumeWatchers();
  return rc;
}
