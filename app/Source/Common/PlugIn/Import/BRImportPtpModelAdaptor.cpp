// The camera grid's items, checks and previews.
#include "BRImportPtpModelAdaptor.h"

#include <QBuffer>
#include <QImageReader>

#include "BRImportItem.h"
#include "IBRImportSourceManager.h"
#include "QVExploreBaseItem.h"
#include "QVLog.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoBrowserRenderContext.h"

namespace {
// A device's preview is small; anything claiming more pixels than this is not decoded.
constexpr qint64 kPtpPreviewPixelLimit = 40LL * 1000 * 1000;
}  // namespace

// Items and checks are answered directly from the list, while pictures take a longer way:
// imageForItem returns what the cache holds and, if that is missing or stale, request queues a
// fetch on the pool. The fetch reads the device's preview, decodes it and hands it to the cache
// for resizing. The pool's tasks use this object without holding a reference, so whatever ends it
// or a render context has to wait for them first.
BRImportPtpModelAdaptor::BRImportPtpModelAdaptor(IBRImportSourceManager* manager) : fManager(manager) {
  if (fManager) fManager->AddRef();
  fFetches.setMaxThreadCount(1);
}

BRImportPtpModelAdaptor::~BRImportPtpModelAdaptor() {
  // Comes first because a running fetch still uses the lock and the sets of this object.
  shutdown();
  if (fCache) fCache->Release();
  if (fManager) fManager->Release();
}

int BRImportPtpModelAdaptor::setImportSource(const QString& id) {
  shutdown();
  if (!fManager) return 1003;
  fSourceId = id;
  const int rc = fManager->getSourceItems(id, fItems);
  // Filled whatever the code, from the items that were handed over. If two items had the same
  // identifier, both would stay in the list and the later one would answer lookups.
  for (BRImportItem* item : fItems) fByKey.insert(item->key.identifier(), item);
  return rc;
}

ZarvoBrowserControllerScene* BRImportPtpModelAdaptor::makeScene() const {
  auto* scene = new ZarvoBrowserControllerScene();
  for (const BRImportItem* item : fItems) {
    auto* cell = new ZarvoBrowserModelItemFile();
    cell->setKey(item->key);
    scene->push_back(cell);
    cell->Release();
  }
  return scene;
}

void BRImportPtpModelAdaptor::setCache(ZarvoBrowserCache* cache) {
  // The new reference is taken before the old one is dropped, so setting the same cache again
  // can't destroy it in between.
  if (cache) cache->AddRef();
  if (fCache) fCache->Release();
  fCache = cache;
}

void BRImportPtpModelAdaptor::shutdown() {
  // Queued fetches see the flag and end without asking the device; one already waiting on the
  // device has to finish, so this call can block that long. The flag is lowered afterwards, or no
  // later source would get previews.
  fSkipFetches = true;
  fFetches.waitForDone();
  fSkipFetches = false;
  for (BRImportItem* item : fItems) item->Release();
  fItems.clear();
  fByKey.clear();
  std::lock_guard<std::mutex> hold(fLock);
  fRequested.clear();
  // Forgetting the failures lets items that had no preview be tried again after the next listing.
  fFailed.clear();
}

BRImportItem* BRImportPtpModelAdaptor::item(const QVExploreKey& key) const { return fByKey.value(key.identifier()); }

int BRImportPtpModelAdaptor::selectImportCount() const {
  int count = 0;
  for (const BRImportItem* item : fItems) count += item->importChecked.load() ? 1 : 0;
  return count;
}

int BRImportPtpModelAdaptor::importedBeforeCount() const {
  int count = 0;
  for (const BRImportItem* item : fItems) count += item->alreadyImported.load() ? 1 : 0;
  return count;
}

void BRImportPtpModelAdaptor::selectImportCheckmark(const QList<QVExploreKey>& keys, bool checked) {
  for (const QVExploreKey& key : keys)
    if (BRImportItem* found = item(key)) found->importChecked = checked;
}

void BRImportPtpModelAdaptor::selectImportAll(bool checked) {
  for (BRImportItem* item : fItems) item->importChecked = checked;
}

void BRImportPtpModelAdaptor::doNotImportDuplicates(bool skip) {
  // Overwrites the user's own checks on these items in both directions. With ten items all checked
  // and three of them imported before, skipping leaves seven checked; turning it off checks the
  // three again.
  for (BRImportItem* item : fItems)
    if (item->alreadyImported.load()) item->importChecked = !skip;
}

bool BRImportPtpModelAdaptor::isItemChecked(const QVExploreKey& key) const {
  const BRImportItem* found = item(key);
  return found && found->importChecked.load();
}

bool BRImportPtpModelAdaptor::isItemImported(const QVExploreKey& key) const {
  const BRImportItem* found = item(key);
  return found && found->alreadyImported.load();
}

QString BRImportPtpModelAdaptor::itemName(const QVExploreKey& key) const {
  const BRImportItem* found = item(key);
  return found ? found->name : QString();
}

// Counts pairs of item and render context, so one item drawn in two contexts counts twice.
int BRImportPtpModelAdaptor::previewsPending() const {
  std::lock_guard<std::mutex> hold(fLock);
  return static_cast<int>(fRequested.size());
}

QImage BRImportPtpModelAdaptor::imageForItem(const QVExploreKey& key, ZarvoBrowserRenderContext* context,
                                             const QSize& size, bool) {
  if (!fCache || !context || !item(key)) return {};
  // Cells are measured in logical units and previews in device pixels: a 160 by 120 cell at ratio
  // 2 needs 320 by 240. The lower bound of 1 keeps a ratio of zero from giving an empty size.
  const QSize pixels = size * std::max(1, context->devicePixelRatio);
  int serial = -1;
  bool stale = false;
  QImage picture = fCache->get(key, pixels, context, serial, stale, 10);
  // Doesn't wait for the device: a stale picture is returned and drawn until the new one arrives.
  // No fetch is started while the cache is still working on this size.
  if ((picture.isNull() || stale) && !fCache->waiting(key, pixels, 1, context)) request(key, context, pixels);
  if (!picture.isNull()) picture.setDevicePixelRatio(context->devicePixelRatio);
  return picture;
}

void BRImportPtpModelAdaptor::request(const QVExploreKey& key, ZarvoBrowserRenderContext* context,
                                      const QSize& pixels) {
  const QPair<qint64, quintptr> id(key.identifier(), reinterpret_cast<quintptr>(context));
  {
    std::lock_guard<std::mutex> hold(fLock);
    // An item that failed is not asked for again until shutdown. The size is not part of the pair,
    // so a request for another size during a fetch is dropped, and a later draw has to ask again.
    if (fRequested.contains(id) || fFailed.contains(key.identifier())) return;
    fRequested.insert(id);
  }
  ZarvoBrowserCache* cache = fCache;
  // The references keep the cache and the manager alive until the task runs; it releases both at
  // its end, also when it was skipped.
  cache->AddRef();
  fManager->AddRef();
  IBRImportSourceManager* manager = fManager;
  const QString source = fSourceId;
  fFetches.start([this, cache, manager, source, key, context, pixels, id] {
    QByteArray bytes;
    QImage picture;
    if (!fSkipFetches && manager->getItemThumbnail(source, key, bytes) == 0) {
      QBuffer buffer(&bytes);
      QImageReader reader(&buffer);
      reader.setAutoTransform(true);
      // The size comes from the reader before any pixels are decoded. 8000 by 5000 is exactly the
      // limit and passes; a size that can't be read counts as a failure. The product is 64-bit so
      // that huge claimed sizes don't overflow.
      const QSize full = reader.size();
      if (full.isValid() && qint64(full.width()) * full.height() <= kPtpPreviewPixelLimit) picture = reader.read();
    }
    // Checked again because the device may have taken a while, and the context may be about to go.
    if (!picture.isNull() && !fSkipFetches) cache->queuePreviewForResize(key, picture, pixels, 1, QString(), context);
    {
      std::lock_guard<std::mutex> hold(fLock);
      fRequested.remove(id);
      // A fetch that was told to skip has no picture either, but isn't recorded as failed, so the
      // item can be asked for again.
      if (picture.isNull() && !fSkipFetches && !fFailed.contains(key.identifier())) {
        // The placeholder stays; said once per item.
        fFailed.insert(key.identifier());
        QV_LOG_EVENT(1016);
      }
    }
    manager->Release();
    cache->Release();
  });
}

void BRImportPtpModelAdaptor::forgetRenderContext(ZarvoBrowserRenderContext* context) {
  // The fetches still queued end at once; none reaches the context after this.
  fSkipFetches = true;
  // Ends the fetches of all contexts, not just this one's. The others lose nothing lasting:
  // skipped items are not marked as failed, and the next draw requests them again.
  fFetches.waitForDone();
  fSkipFetches = false;
  std::lock_guard<std::mutex> hold(fLock);
  for (auto it = fRequested.begin(); it != fRequested.end();)
    it = it->second == reinterpret_cast<quintptr>(context) ? fRequested.erase(it) : std::next(it);
}

QString BRImportPtpModelAdaptor::labelForItem(const QVExploreKey& key, ZarvoBrowserLabelType) { return itemName(key); }

int BRImportPtpModelAdaptor::getTypeByID(const QVExploreKey& key) {
  const BRImportItem* found = item(key);
  // Zero stands for an unknown key, which is neither photo nor video.
  if (!found) return 0;
  return found->isVideo ? kExploreItemVideo : kExploreItemPhoto;
}
