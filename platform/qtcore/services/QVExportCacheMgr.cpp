// The edit cache's pictures, their checks against the photo's settings and file, and the bound.
#include "QVExportCacheMgr.h"

#include <QDateTime>
#include <QFileInfo>

#include "QVDoc.h"
#include "QVLayer.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVStandInJournal.h"

namespace {
// The source file's size and modification time in milliseconds (-1 each when it is gone).
void ExportCacheFileStamp(const QString& path, int64_t& size, int64_t& modified) {
  const QFileInfo file(path);
  size = file.exists() ? file.size() : -1;
  modified = file.exists() ? file.lastModified().toMSecsSinceEpoch() : -1;
}
}  // namespace

int QVExportCacheMgr::initialize(const QString&, int64_t diskCacheSize) {
  QVExportCacheMgr* cache = sharedInstance();
  {
    std::lock_guard<std::mutex> hold(cache->fLock);
    // An Entry has no destructor that drops its references, so each must be released before the
    // list is cleared.
    for (Entry& entry : cache->fEntries) release(entry);
    cache->fEntries.clear();
    cache->fBytes = 0;
    // Megabytes to bytes: 3 becomes 3145728. With a limit of 0, any picture of at least one byte
    // is turned away by saveCachedImage.
    cache->fLimit = diskCacheSize > 0 ? diskCacheSize * 1048576 : 0;
  }
  // The cache is already emptied and sized here, whatever code this returns.
  return QVStandInJournal::started("QVExportCacheMgr", "QVExportCacheMgr::initialize");
}

QVExportCacheMgr* QVExportCacheMgr::sharedInstance() {
  static QVExportCacheMgr instance;
  return &instance;
}

QVExportCacheMgr::~QVExportCacheMgr() {
  for (Entry& entry : fEntries) release(entry);
}

// The pointers are nulled afterwards, so releasing the same entry twice does no harm. The caller
// takes entry.bytes off fBytes itself.
void QVExportCacheMgr::release(Entry& entry) {
  if (entry.image) QVImageRelease(entry.image);
  if (entry.profile) QVColorProfileRelease(entry.profile);
  if (entry.metadata) QVMetaDataRelease(entry.metadata);
  entry.image = nullptr;
  entry.profile = nullptr;
  entry.metadata = nullptr;
}

std::list<QVExportCacheMgr::Entry>::iterator QVExportCacheMgr::find(const QString& guid) {
  for (auto it = fEntries.begin(); it != fEntries.end(); ++it)
    if (it->guid == guid) return it;
  return fEntries.end();
}

int QVExportCacheMgr::saveCachedImage(const QString& guid, QVImageRef image, QVColorProfileRef profile,
                                      QVMetaDataRef metadata, CFDataRef settings, const QString& sourcePath) {
  if (guid.isEmpty() || !image || !profile) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  Entry entry;
  entry.guid = guid;
  // The cast comes first so that the whole product is computed in 64 bits: factors of 6000, 4000,
  // 3 and 2 give 144000000, and much larger pictures still do not overflow.
  entry.bytes = int64_t(QVImageGetWidth(image)) * QVImageGetHeight(image) * QVImageGetNumPlanes(image) *
                QVImageGetPlaneBytes(image);
  entry.settings = settings ? QVQtCF::toByteArray(settings) : QByteArray();
  entry.sourcePath = sourcePath;
  ExportCacheFileStamp(sourcePath, entry.sourceSize, entry.sourceModified);
  // A failed metadata copy is no error; the picture is then kept without metadata.
  if (metadata && QVMetaDataCreateCopy(metadata, &entry.metadata) != 0) entry.metadata = nullptr;
  std::lock_guard<std::mutex> hold(fLock);
  // The earlier picture goes before the size test, so a new one that is too large leaves the photo
  // with none rather than with an outdated one.
  if (auto it = find(guid); it != fEntries.end()) {
    fBytes -= it->bytes;
    release(*it);
    fEntries.erase(it);
  }
  if (entry.bytes > fLimit) {
    // Only the metadata copy is held so far; the image and the profile are retained after this
    // test.
    release(entry);
    return 0;
  }
  entry.image = QVImageRetain(image);
  QVColorProfileRetain(profile);
  entry.profile = profile;
  fBytes += entry.bytes;
  // The move copies the plain pointers, so the references now belong to the list and the local
  // entry must not be released.
  fEntries.push_back(std::move(entry));
  // The oldest pictures go until the rest fit.
  while (fBytes > fLimit && !fEntries.empty()) {
    // With a limit of 100, entries of 40, 30 and 20 and a new one of 25 make 115; dropping the 40
    // leaves 75. The new entry is last and fits alone, so it survives.
    fBytes -= fEntries.front().bytes;
    release(fEntries.front());
    fEntries.pop_front();
  }
  return 0;
}

int QVExportCacheMgr::getCachedSize(const QString& guid, CFDataRef settings, _QVSize& outSize) {
  outSize = _QVSize{0, 0};
  if (guid.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  std::lock_guard<std::mutex> hold(fLock);
  auto it = find(guid);
  if (it == fEntries.end()) return 0;
  int64_t size = -1, modified = -1;
  ExportCacheFileStamp(it->sourcePath, size, modified);
  const QByteArray now = settings ? QVQtCF::toByteArray(settings) : QByteArray();
  // The test for size below 0 is needed because a file that was missing at the save and is missing
  // now would match, with -1 on both sides.
  if (now != it->settings || size != it->sourceSize || modified != it->sourceModified || size < 0) {
    // Made from settings or a file the photo no longer has.
    fBytes -= it->bytes;
    release(*it);
    fEntries.erase(it);
    return 0;
  }
  outSize = _QVSize{QVImageGetWidth(it->image), QVImageGetHeight(it->image)};
  // Moves the entry to the end without copying it, so the front stays the one unused for longest.
  // copyCachedDoc does not count as a use.
  fEntries.splice(fEntries.end(), fEntries, it);
  return 0;
}

// Neither the settings nor the source file is compared here; getCachedSize does that, so call it
// first.
int QVExportCacheMgr::copyCachedDoc(const QString& guid, QVProgressRef progress, QVDocRef& outDoc) {
  outDoc = nullptr;
  if (guid.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVImageRef image = nullptr;
  QVColorProfileRef profile = nullptr;
  QVMetaDataRef metadata = nullptr;
  {
    std::lock_guard<std::mutex> hold(fLock);
    auto it = find(guid);
    if (it == fEntries.end()) return 0;
    // The method's own references keep the picture alive if another thread drops the entry, so the
    // pixels can be copied without the lock.
    image = QVImageRetain(it->image);
    QVColorProfileRetain(it->profile);
    profile = it->profile;
    // A separate copy, because orientation and dimensions are changed below and the cached
    // metadata must stay as saved.
    if (it->metadata && QVMetaDataCreateCopy(it->metadata, &metadata) != 0) metadata = nullptr;
  }
  // The progress may be null; cancelling is looked at once, before the pixels are copied.
  int err = progress && QVProgressGetCancel(progress) ? 1007 : 0;
  QVImageRef copy = nullptr;
  if (err == 0) err = QVImageCreateCopy(image, &copy);
  QVImageRelease(image);
  QVDocRef doc = nullptr;
  if (err == 0) {
    QVImageAdjustOrigin(copy, _QVPoint{0, 0});
    // Read after the origin has moved, as the document and its layer both take these bounds.
    const _QVRect bounds = QVImageGetBounds(copy);
    doc = QVDocCreateWithParams(bounds, kQVColorSpaceRGB, QVImageGetDepth(copy), QVImageGetNumPlanes(copy), 1, 72.0,
                                72.0);
    QVLayerRef layer = doc ? QVDocAddLayerParams(doc, CFSTR("Background"), bounds, true,
                                                 QVImageGetNumPlanes(copy) > 3 ? 1 : 0, 0, -1)
                           : nullptr;
    // Covers a failed document as well as a failed layer; a document without its layer is released
    // below.
    if (!layer) {
      err = 1002;
    } else {
      QVLayerSetImage(layer, copy);
      QVLayerSetVisible(layer, 1);
      QVDocSetCompositeImage(doc, copy);
      QVDocSetColorProfile(doc, profile);
      if (metadata) {
        // The picture is upright at its own size.
        QVMetaDataSetOrientation(metadata, QVMetaDataOrientation(1));
        QVMetaDataSetDimensions(metadata, _QVSize{bounds.width, bounds.height});
        QVDocSetMetaData(doc, metadata);
      }
    }
  }
  // From here on the method's own references are dropped, on success and failure alike.
  if (copy) QVImageRelease(copy);
  if (metadata) QVMetaDataRelease(metadata);
  QVColorProfileRelease(profile);
  if (err) {
    if (doc) QVDocRelease(doc);
    // A cancel is returned without a log entry.
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  outDoc = doc;
  return 0;
}

// An unknown identifier changes nothing. Documents already given out stay usable, since they hold
// a copy of the picture.
void QVExportCacheMgr::invalidatePhoto(const QString& guid) {
  std::lock_guard<std::mutex> hold(fLock);
  if (auto it = find(guid); it != fEntries.end()) {
    fBytes -= it->bytes;
    release(*it);
    fEntries.erase(it);
  }
}

int64_t QVExportCacheMgr::cachedBytes() const {
  std::lock_guard<std::mutex> hold(fLock);
  // Counts pixel data only; metadata, profiles and settings are not part of the sum or the bound.
  return fBytes;
}

int64_t QVExportCacheMgr::limitBytes() const {
  std::lock_guard<std::mutex> hold(fLock);
  // 0 until initialize has set a size.
  return fLimit;
}
