// Photos changed elsewhere: another module's new render of a photo becomes its thumbnails and
// preview in the browse caches and in the grid at once; a saved document is taken into the
// catalogue and the view; what another module opens when the user switches to it.
#include <QFileInfo>
#include <QImage>

#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRDetailViewIterator.h"
#include "BRGridController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRViewLocation.h"
#include "HMUtils.h"
#include "IBRViewStrategy.h"
#include "KTZDoc.h"
#include "KTZDocContextMap.h"
#include "KTZDocSaveMsg.h"
#include "QVColorProfile.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVImageCacheCollection.h"
#include "QVImageColorTransform.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"

namespace {
void PhotoChangedLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

QImage PhotoChangedFit(const QImage& picture, const QSize& box) {
  if (picture.isNull() || box.isEmpty()) return QImage();
  return picture.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

BRPlugin::ChangedPictures BRPlugin::changedPictures(const QImage& picture, const QSize& thumbnailSize,
                                                    const QSize& largestSize) {
  ChangedPictures pictures;
  // Qt's smooth scaling works on 32-bit pixels and converts any other picture whole before each
  // scaling: converted once here, the three scalings read the same pixels (a save's screen-sized
  // render took three full conversions).
  const QImage scalable =
      picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied
          ? picture
          : picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                              : QImage::Format_RGB32);
  pictures.thumbnail = PhotoChangedFit(scalable, QSize(160, 120));
  pictures.largeThumbnail = PhotoChangedFit(scalable, thumbnailSize);
  // A render that fits the largest preview size is kept as it is.
  pictures.preview = picture.width() < largestSize.width() && picture.height() < largestSize.height()
                         ? picture
                         : PhotoChangedFit(scalable, largestSize);
  return pictures;
}

int BRPlugin::photoChanged(const QString& photo, QVImageRef image, QVColorProfileRef profile, const _QVRect& rect) {
  (void)rect;
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || !mController) return 0;
  if (!image || photo.isEmpty()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  // The savers name the photo by its catalogue id; an absolute path names it as well.
  QVExploreKey key;
  int rc = photo.startsWith(QLatin1Char('/')) ? catalogue->keyFromPath(QVQtPath(photo), &key)
                                              : catalogue->keyForGuid(photo, &key);
  PhotoChangedLog(rc, __FILE__, __LINE__);
  if (rc != 0 || !key.isValid()) return rc != 0 ? rc : 1016;
  QVExploreBaseItem* item = nullptr;
  rc = catalogue->readCopy(key, 0, &item);
  PhotoChangedLog(rc, __FILE__, __LINE__);
  if (rc != 0 || !item) return rc;
  QVRef<QVExploreBaseItem> held(item);
  QImage picture;
  rc = QVPreviewSvc::pictureOfImage(image, &picture);
  PhotoChangedLog(rc, __FILE__, __LINE__);
  if (rc != 0) return rc;
  _QVSize standard{}, large{};
  HMUtils::calculateMaxPreviewSize(standard, large);
  const QSize thumbnailSize(int(standard.width), int(standard.height));
  const QSize largestSize(int(large.width), int(large.height));
  QVRef<QVImageCacheCollection> collection(mController->createCacheCollectionForPhoto(key, item));
  BRGridController* grid = mController->gridController();
  QStringList profiles = grid ? QStringList(grid->allDisplayProfiles().values()) : QStringList();
  profiles.sort();
  if (profiles.isEmpty()) profiles.append(QString());
  const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(key);
  QImage shown;
  // One set of thumbnails and preview per display profile, each converted for its display.
  for (const QString& name : std::as_const(profiles)) {
    QImage converted = picture;
    if (!name.isEmpty()) {
      QVColorProfileRef display = QVImageColorTransform::createProfileNamed(name);
      rc = QVImageColorTransform::convert(profile, display, &converted);
      if (display) QVColorProfileRelease(display);
      PhotoChangedLog(rc, __FILE__, __LINE__);
      if (rc != 0) return rc;
    }
    const ChangedPictures pictures = changedPictures(converted, thumbnailSize, largestSize);
    if (shown.isNull()) shown = pictures.largeThumbnail;
    if (!collection) continue;
    for (int i = 0; i < collection->count(); ++i) {
      QVImageCache* cache = collection->cacheAt(i);
      if (!cache) continue;
      cache->write(diskKey, 1, pictures.thumbnail, name);
      cache->write(diskKey, 2, pictures.largeThumbnail, name);
      cache->write(diskKey, 4, pictures.preview, name);
    }
    ++mChangedPictureSets;
  }
  // The grid's cell and the single-photo view take the new look at once.
  if (!shown.isNull()) mController->setPreviewForPhoto(key, shown);
  if (mController->isDetailView() && mController->detailViewController() &&
      mController->detailViewController()->currentKey() == key)
    mController->detailViewController()->load(key, false, false);
  return 0;
}

void BRPlugin::docDidSave(const KTZDocSaveMsg& message) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue || !mController) return;
  QVExploreKey key;
  int rc = catalogue->keyFromPath(message.path(), &key);
  PhotoChangedLog(rc, __FILE__, __LINE__);
  if (rc != 0 || !key.isValid()) return;
  PhotoChangedLog(mController->invalidatePreview(key, true, true), __FILE__, __LINE__);
  // A file new to the catalogue (a save as) joins the listing.
  bool known = false;
  rc = catalogue->exists(key, &known);
  PhotoChangedLog(rc, __FILE__, __LINE__);
  if (rc != 0) return;
  if (!known)
    if (BRModelAdaptor* model = mController->browseModel()) {
      QVExploreKey added;
      rc = model->addFile(QFileInfo(message.path().path()), added);
      PhotoChangedLog(rc, __FILE__, __LINE__);
      if (rc != 0) return;
    }
  if (mController->isPathVisible(QVQtPath(message.path().folderPath(), true))) setGridNeedsRefresh();
  mController->removeFromLocalResizedImageCache(key);
  if (mController->isDetailView() && mController->detailViewIterator() &&
      mController->detailViewIterator()->current() == key && mController->detailViewController())
    mController->detailViewController()->load(key, false, false);
  // Opened from an album view: the saved file joins that album.
  KTZDocContext* context = message.docContext();
  if (context && context->values.size() >= 2) {
    const QVExploreKey album = QVExploreKey::fromVariant(context->values.at(0));
    if (album.isValid() && context->values.at(1).toInt() == kBRViewStrategyAlbum) {
      rc = mController->addUrlsToAlbum(album, {message.path().makeQUrl()}, false);
      PhotoChangedLog(rc, __FILE__, __LINE__);
      ++mSavedToAlbumCount;
    }
  }
}

int BRPlugin::filesToOpenOnSwitch(QList<QVExploreKey>& keys, KTZDocContextMap*& contexts) {
  contexts = nullptr;
  keys.clear();
  if (mController) keys = mController->getSelectedKeys(true);
  if (keys.isEmpty()) return 0;
  // The view the photos were opened from comes back with their save.
  contexts = new KTZDocContextMap();
  QVQtPath first;
  if (QVExploreService* catalogue = QVExploreService::sharedInstance()) catalogue->pathFromKey(keys.first(), &first);
  IBRViewStrategy* strategy = mController->getCurrentViewStrategy();
  contexts->insert(first.path(),
                   QVariantList{mController->currentViewKey().toVariant(), strategy ? int(strategy->type()) : 0});
  return 0;
}
