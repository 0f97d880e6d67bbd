// The photo builder: the file through its format's reader, then the subclass's settings.
#include "QVQtPhotoBuilder.h"

#include <CoreFoundation/CFURL.h>
#include <QFileInfo>

#include "QVCoreImageUtils.h"
#include "QVDoc.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocation.h"
#include "QVQtCF.h"

namespace {
// The catalogue identifier of the key's photo; empty for none, or while the catalogue is not
// running.
QString CatalogueGuid(const QVExploreKey& key) {
  // An invalid key, an absent service or one not running gives an empty string, the same result as
  // a failed read, so callers can't tell these cases apart.
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!key.isValid() || !service || !QVExploreService::sRunning.load()) return QString();
  QVExploreBaseItem* item = nullptr;
  const int err = service->readCopy(key, 0, &item);
  QV_LOG_EVENT(err);
  const QString guid = (err == 0 && item) ? item->guid() : QString();
  // The item is released even if the read reported an error, and only after its guid was taken out
  // into the string.
  if (item) item->Release();
  return guid;
}
}  // namespace

QVQtPhotoBuilder::QVQtPhotoBuilder() = default;

QVQtPhotoBuilder::~QVQtPhotoBuilder() {
  if (fDoc) QVDocRelease(fDoc);
  if (fSettings) fSettings->Release();
}

int QVQtPhotoBuilder::loadPhotoSettings(QString& guid, QVNDPresetWrapper*& settings) {
  (void)guid;
  settings = nullptr;
  return 0;
}

int QVQtPhotoBuilder::makeParamsInternal(const QVQtPath& path, QVPreviewSvcParams*& params) {
  (void)path;
  params = nullptr;
  return 0;
}

int QVQtPhotoBuilder::createCacheCollectionForPhoto(const QVExploreKey& key, QVImageCacheCollection*& collection) {
  (void)key;
  collection = nullptr;
  return 1003;
}

int QVQtPhotoBuilder::ndeSettingsAllowMatchRefUse(bool& allowed) {
  allowed = true;
  return 0;
}

int QVQtPhotoBuilder::loadFromInfo(QVPhotoLocation* location) {
  if (!location || location->path().isEmpty()) return 1005;
  const QString file = QFileInfo(location->path().path()).absoluteFilePath();
  // A directory fails this test too, so it gives 1059 just as a missing path does.
  if (!QFileInfo(file).isFile()) return 1059;
  CFStringRef text = QVQtCF::createString(file);
  CFURLRef url = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, text, kCFURLPOSIXPathStyle, false);
  CFRelease(text);
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  if (fKeepComposite) QVImageFormatOptionsSetAlwaysLoadComposite(options, 1);
  QVDocRef doc = nullptr;
  int err = QVImageFormatCreateDocFromFile(url, fProgress, options, &doc);
  QVImageFormatOptionsRelease(options);
  CFRelease(url);
  // Success without a document counts as a failure, so fDoc is never replaced by null below.
  if (err == 0 && !doc) err = 1026;
  if (err != 0) {
    if (doc) QVDocRelease(doc);
    return err;
  }
  // The old document goes only once the new one is open: a failed open returns earlier and leaves
  // the previous document and settings in place.
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
  fDecoder = 0;
  // The settings step of the subclass, with the photo's catalogue identifier.
  QString guid = CatalogueGuid(location->exploreKey());
  QVNDPresetWrapper* settings = nullptr;
  // A failure here comes after the document was replaced, so a nonzero code can leave doc()
  // holding the new photo.
  err = loadPhotoSettings(guid, settings);
  // The builder takes over the reference the subclass hands out and releases it at the next load
  // or in the destructor. A subclass that returns a pointer it also keeps must therefore hold its
  // own reference.
  if (fSettings) fSettings->Release();
  fSettings = settings;
  return err;
}

bool QVQtPhotoBuilder::nonDestructiveSettingsExist(const QVQtPath& path) const {
  (void)path;
  return false;
}

int QVQtPhotoBuilder::mergeLayers(QVImageRef& image) {
  image = nullptr;
  if (!fDoc) return 1026;
  return QVCoreImageUtils::createCompositePixels(fDoc, fThreadCount, fProgress, &image);
}
