// A photo's edit document item: what it holds and the catalogue load of the photo.
#include "PCDocItem.h"

#include "HMDoc.h"
#include "HMImageDataProvider.h"
#include "PCBackupMgr.h"
#include "PCStackDocCtrlr.h"
#include "QVDoc.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVImageFormat.h"
#include "QVImageFormatOptions.h"
#include "PCEditDocsLog.h"
#include "QVLog.h"
#include "QVPhotoLocation.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"
#include "ZarvoImageUnavailable.h"

// Gathers what is known of a photo from the catalogue and its file, and makes a picture that can
// be shown before the full document is ready. load comes first: it sets the key, path, size and
// raw support that loadCacheImage uses to find or build the picture. createImageDataProvider then
// wraps that picture and works out the full size it stands for, using the settings if they have
// been set by then. The item owns one reference to each object in its slots, replaced through the
// setters and given up in the destructor.
std::atomic<int32_t> PCDocItem::sTokenCounter{0};

QVImageRef PCDocItem::createImageFromPicture(const QImage& picture) {
  return HMImageDataProvider::createImageFromPicture(picture);
}

PCDocItem::PCDocItem() {
  auto* manager = new PCBackupMgr();
  setBackupMgr(manager);
  // The slot holds its own reference by now, so the one from new is given back and the item is the
  // sole owner.
  manager->Release();
}

// Each slot is emptied through its setter, which releases the held object; a new slot needs its
// line here too.
PCDocItem::~PCDocItem() {
  setPhoto(nullptr);
  setMetaProperties(nullptr);
  setCacheImage(nullptr);
  setDoc(nullptr);
  setDocCtrlr(nullptr);
  setHMDoc(nullptr);
  setLocation(nullptr);
  setFakeHMDoc(nullptr);
  setFakeDocCtrlr(nullptr);
  setSettings(nullptr);
  setBackupMgr(nullptr);
}

void PCDocItem::setPhoto(QVExplorePhoto* photo) { PCHoldInSlot(fPhoto, photo); }
void PCDocItem::setMetaProperties(QVExploreMetadataProperties* properties) { PCHoldInSlot(fMetaProperties, properties); }
void PCDocItem::setDocCtrlr(PCStackDocCtrlr* controller) { PCHoldInSlot(fDocCtrlr, controller); }
void PCDocItem::setHMDoc(HMDoc* doc) { PCHoldInSlot(fHMDoc, doc); }
void PCDocItem::setLocation(QVPhotoLocation* location) { PCHoldInSlot(fLocation, location); }
void PCDocItem::setFakeHMDoc(HMDoc* doc) { PCHoldInSlot(fFakeHMDoc, doc); }
void PCDocItem::setFakeDocCtrlr(PCStackDocCtrlr* controller) { PCHoldInSlot(fFakeDocCtrlr, controller); }
void PCDocItem::setBackupMgr(PCBackupMgr* manager) { PCHoldInSlot(fBackupMgr, manager); }

void PCDocItem::setCacheImage(QVImageRef image) {
  // The new image is retained first, so setting the one already held does not free it. setDoc and
  // setSettings keep the same order.
  if (image) QVImageRetain(image);
  if (fCacheImage) QVImageRelease(fCacheImage);
  fCacheImage = image;
}

void PCDocItem::setDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
}

void PCDocItem::setSettings(CFDataRef settings) {
  if (settings) CFRetain(settings);
  if (fSettings) CFRelease(fSettings);
  fSettings = settings;
}

// Without a manager these four answer as for a photo that has no backup.
bool PCDocItem::hasBackup() const { return fBackupMgr && fBackupMgr->hasBackup(); }
QVQtPath PCDocItem::backupFilePath() const { return fBackupMgr ? fBackupMgr->backupFilePath() : QVQtPath(); }
CFDataRef PCDocItem::backupSettings() const { return fBackupMgr ? fBackupMgr->backupSettings() : nullptr; }
int PCDocItem::removeBackup() { return fBackupMgr ? fBackupMgr->removeBackup() : 0; }

int PCDocItem::load(QVExploreService* service, QVPhotoLocation* photoLocation) {
  if (!service || !photoLocation) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  // The location and key are set before anything is read, so they stay on the item even when the
  // load fails.
  setLocation(photoLocation);
  key = photoLocation->exploreKey();
  QVExploreBaseItem* read = nullptr;
  int err = service->readCopy(key, QVExploreService::kReadMetadata, &read);
  // Takes over the copy at once, so it is released on every return, including the error ones.
  QVRef<QVExploreBaseItem> item(read);
  QVQtPath keyPath;
  int32_t type = 0;
  if (err == 0) err = service->pathFromKey(key, &keyPath, &type);
  if (err == 0) err = service->makePhotoPath(key, 0, &path);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  itemType = type;
  // A null item ends here as well as one of another type, since the cast gives null for both.
  auto* explorePhoto = dynamic_cast<QVExplorePhoto*>(item.get());
  if (!explorePhoto) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  setPhoto(explorePhoto);
  QVRef<QVExploreMetadataProperties> record;
  {
    // The lock covers only the reads from the photo; the metadata copy is a reference of its own
    // and is used after the lock is gone.
    QVExploreItemLocker lock(explorePhoto);
    guid = explorePhoto->guid();
    record = QVRef<QVExploreMetadataProperties>(explorePhoto->metadataCopy());
    width = explorePhoto->width();
    height = explorePhoto->height();
  }
  if (!record) {
    QV_LOG_EVENT(1006);
    return 1006;
  }
  setMetaProperties(record.get());
  // The metadata record wins over the photo's own size, side by side and only when positive: a
  // photo of 6000 x 4000 whose record has just a width of 6016 becomes 6016 x 4000.
  if (record->hasWidth() && record->width() > 0) width = record->width();
  if (record->hasHeight() && record->height() > 0) height = record->height();
  // An orientation of 0 is taken as 1, the field's default.
  orientation = record->orientation() != 0 ? record->orientation() : 1;
  cameraMake = record->make();
  cameraModel = record->model();

  // A file gone since it was catalogued is the load's to report (its code reaches the module).
  if (path.isRawPhoto() && !path.isZelk() && path.exists()) {
    // A DNG is judged by its content, other raws by camera make and model.
    if (path.suffix().compare(QLatin1String("dng"), Qt::CaseInsensitive) == 0) {
      QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
      bool raw = false;
      // This error is kept in err and returned after the backup look-up, whereas a failed camera
      // look-up below merely leaves fullRawSupport false.
      err = QVImageFormatIsDNGRaw(url.get(), &raw);
      fullRawSupport = err == 0 && raw;
    } else {
      QVQtCF::Ref<CFStringRef> make(QVQtCF::createString(cameraMake));
      QVQtCF::Ref<CFStringRef> model(QVQtCF::createString(cameraModel));
      bool tier1 = false;
      fullRawSupport = QVImageFormatIsTier1(make.get(), model.get(), &tier1) == 0 && tier1;
    }
  }
  // The photo's crash backup, when a crash left one (its answer does not stop the load).
  if (fBackupMgr) fBackupMgr->loadBackup(path, guid);
  // Only the DNG check can have set err here. The item is otherwise filled by now, its backup
  // included.
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  return 0;
}

// Each source is tried only when the one before gave no picture, and the result always lands in
// fCacheImage. A file that cannot be read is logged but is no failure of this method.
int PCDocItem::loadCacheImage(QVPreviewSvc* previews, const QColor& background) {
  // The preview service's picture of the photo, when it holds one.
  if (QVPreviewSvcEntry* entry = previews ? previews->checkCacheCopy(key) : nullptr) {
    // The conversion returns a reference of ours, released after the slot has taken its own. If it
    // gives null, the file is read instead.
    QVImageRef cached = createImageFromPicture(entry->previewCopy());
    entry->Release();
    if (cached) {
      setCacheImage(cached);
      QVImageRelease(cached);
      return 0;
    }
  }
  // Else the file's own preview: at 800 x 800 for raws the camera fully supports and JPEGs.
  const bool jpeg = path.suffix().compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0 ||
                    path.suffix().compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
  const _QVSize requested = fullRawSupport || jpeg ? _QVSize{800, 800} : _QVSize{1024, 1024};
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(path));
  QVImageFormatOptionsRef options = QVImageFormatOptionsCreate();
  QVImageFormatOptionsSetPreviewTypes(options, kQVPreviewAny | kQVPreviewRequestedSize);
  QVImageFormatOptionsSetRequestedPreviewSize(options, requested);
  QVDocRef read = nullptr;
  // A path that makes no URL gets 1059 and is handled like a failed read.
  const int err = url ? QVImageFormatCreateDocFromFile(url.get(), nullptr, options, &read) : 1059;
  QVImageFormatOptionsRelease(options);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    QVImageRef unavailable = createUnavailableImage();
    setCacheImage(unavailable);
    if (unavailable) QVImageRelease(unavailable);
  } else {
    // Has to run before the document is released, as the slot's reference keeps the preview alive
    // after that. A null preview clears the slot and leads to the solid picture.
    setCacheImage(QVDocGetBestPreview(read));
  }
  if (read) QVDocRelease(read);
  if (!fCacheImage) {
    // A solid picture of the photo's shape inside the requested box.
    QSize size(width > 0 ? width : requested.width, height > 0 ? height : requested.height);
    // The shape is fitted to the box, so 6000 x 4000 in 1024 x 1024 gives 1024 x 682, and a
    // smaller photo is scaled up. Very long shapes can round a side to 0, which qMax lifts to 1.
    size.scale(QSize(requested.width, requested.height), Qt::KeepAspectRatio);
    QVImageRef solid = createBackgroundColorImage(background, _QVSize{qMax(1, size.width()), qMax(1, size.height())});
    setCacheImage(solid);
    if (solid) QVImageRelease(solid);
  }
  if (!fCacheImage) {
    QV_LOG_EVENT(1016);
    return 1016;
  }
  return 0;
}

QVImageRef PCDocItem::createUnavailableImage() {
  return createImageFromPicture(ZarvoImageUnavailable::image(QSize(800, 600)));
}

QVImageRef PCDocItem::createBackgroundColorImage(const QColor& color, const _QVSize& size) {
  QVImageRef image = nullptr;
  int err = QVImageCreateWithParams2(_QVRect{0, 0, size.width, size.height}, 16, 3, kQVColorSpaceRGB, 0,
                                     kQVImageDataSourceUnset, &image);
  const float values[3] = {float(color.redF()), float(color.greenF()), float(color.blueF())};
  // Fills planes 0 to 2 with red, green and blue as fractions from 0 to 1.
  if (err == 0) err = QVImageFillColor(image, values, 0, 2);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    // An image that was created but could not be filled is released here, so the caller gets a
    // finished picture or null.
    if (image) QVImageRelease(image);
    return nullptr;
  }
  return image;
}

int PCDocItem::settingsSize(_QVSizeF& outSize) const {
  // A controller of the photo's size that only reads the archive: its filtered rectangle is the
  // size the settings leave (the crop's, else the whole photo).
  QVRef<PCStackDocCtrlr> model(new PCStackDocCtrlr());
  // The canvas is set before the archive is loaded, giving the settings the full photo to act on.
  // outSize is written only on success.
  model->setCanvasRect100(_QVRectF{0, 0, float(width), float(height)});
  int err = model->initializeWithEmptyLayer();
  if (err == 0) err = model->loadArchive(fSettings);
  if (err != 0) return err;
  const _QVRectF rect = model->filteredImageRectAt100();
  outSize = _QVSizeF{rect.width, rect.height};
  return 0;
}

int PCDocItem::createImageDataProvider(QVCoreViewDataProvider*& outProvider) {
  // This also answers 0, so a caller tells "no picture" only by having set its pointer to null
  // beforehand.
  if (!fCacheImage) return 0;
  auto* provider = new HMImageDataProvider();
  provider->key = key;
  provider->setImage(fCacheImage);
  provider->setOriginalRect(_QVRectF{0, 0, float(width), float(height)});
  // Handed out before the settings are tried: the caller owns a reference even when an error code
  // follows.
  outProvider = provider;
  if (!fSettings) return 0;
  _QVSizeF size{0, 0};
  if (const int err = settingsSize(size)) {
    PC_LOG_FAILURE(err);
    return err;
  }
  const _QVRect bounds = QVImageGetBounds(fCacheImage);
  // One larger side is enough to replace both: settings leaving 3000 x 500 with a picture of 1024
  // x 682 give 1024 x 682, because 682 exceeds 500.
  if (float(bounds.width) > size.width || float(bounds.height) > size.height)
    size = _QVSizeF{float(bounds.width), float(bounds.height)};
  provider->setOriginalRect(_QVRectF{0, 0, size.width, size.height});
  return 0;
}
