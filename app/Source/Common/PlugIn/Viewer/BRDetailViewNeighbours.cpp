// The single-photo view's work ahead and behind: the neighbouring raws' edit-stack controllers
// built in the background and cached, and the high-quality thumbnails saved into the preview
// service's entries so that the grid and later visits get a good picture at once.
#include <QCryptographicHash>
#include <QPointer>

#include <memory>
#include <QThread>

#include "BRDetailViewController.h"
#include "BRDetailViewLoadCmd.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCorePixelCreator.h"
#include "QVDocRawData.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "QVRunOnPool.h"

namespace {
// An 8-bit RGB image as a picture; null for any other kind (no thumbnail is saved then).
QImage PictureOf(QVImageRef image) {
  if (!image || QVImageGetNumPlanes(image) < 3 || QVImageGetPlaneBytes(image) != 1) return QImage();
  const _QVRect bounds = QVImageGetBounds(image);
  if (bounds.width <= 0 || bounds.height <= 0) return QImage();
  QImage picture(bounds.width, bounds.height, QImage::Format_RGB888);
  if (picture.isNull()) return QImage();
  const int32_t lo = QVImageGetLoPlane(image);
  if (QVImageRead(image, bounds, lo, lo + 2, picture.bits(), picture.bytesPerLine()) != 0) return QImage();
  return picture;
}

// The identifier a thumbnail is kept under: a digest of the settings it was rendered with.
QString SettingsID(const QVExploreKey& key) {
  QString writer;
  CFDataRef settings = nullptr;
  if (HMUtils::getPhotoSettings(key, writer, settings) != 0 || !settings) return QString();
  const QByteArray bytes = QVQtCF::toByteArray(settings);
  CFRelease(settings);
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}
}  // namespace

int BRDetailViewController::onPreparePreviewForGPU(const QVExploreKey& key) {
  Q_ASSERT(QThread::currentThread() == thread());
  log(QStringLiteral(")::onPreparePreviewForGPU(%1)").arg(key.show()));
  if (!mCache || !mLoadCmd || !key.isValid()) return 0;
  BRDetailViewCache::EntryCopy entry;
  mCache->get(key, entry);
  if (entry.docCtrlr || !entry.doc) return 0;  // the work is done, or nothing to build from
  QVDocRef doc = entry.doc;
  const bool settingsBurned = entry.settingsBurned;
  const int serial = entry.stamp;
  const BRDetailViewCache::ImageType type = entry.type;
  QString writer;
  CFDataRef settings = nullptr;
  int rc = HMUtils::getPhotoSettings(key, writer, settings);
  QVQtCF::Ref<CFDataRef> settingsHold(settings);
  if (rc != 0 && rc != kQVResultMissingEntry && rc != 1063) return rc;
  // The size at 100 %: the raw data's, else the catalogue's.
  QSize size;
  QVDocRawDataRef raw = nullptr;
  if (QVDocGetRawData(doc, &raw) == 0 && raw) {
    _QVRect rect{0, 0, 0, 0};
    if (QVDocRawDataCalcRawOrigImageRectAt100(raw, &rect) == 0 && rect.width > 0 && rect.height > 0)
      size = QSize(rect.width, rect.height);
  }
  if (size.isEmpty()) {
    const QSize shown = mDocBounds;
    // The catalogue's dimensions, read through the shown photo's look-up (it fills mDocBounds).
    mDocBounds = QSize();
    loadMetadata(key);
    size = mDocBounds;
    mDocBounds = shown;
    if (size.isEmpty()) return 1002;
  }
  const QString profile = mDisplayProfileName;
  const QSize box = getFitSize();
  QPointer<BRDetailViewController> self(this);
  // Built on the load command's worker, never waited for: the controller comes back to the main
  // thread to be cached; its thumbnail is rendered on the worker first.
  // The build's request holds its own reference.
  const LensHold lens = lensForBuild(key);
  rc = mLoadCmd->loadInBackground(
      doc, type == BRDetailViewCache::kFullSize, settingsBurned ? nullptr : settings, _QVSize{size.width(), size.height()},
      lens.get(), key, [self, key, serial, profile, box](int, PCStackDocCtrlr* built) {
        if (!built) return;
        renderThumbnailHQ(key, serial, built, profile, box);
        // The controller's reference travels with the call; a controller gone drops it.
        QVRef<PCStackDocCtrlr> held(built);
        BRDetailViewController* target = self.data();
        if (!target) return;
        QMetaObject::invokeMethod(target, [self, key, held = std::move(held)]() mutable {
          if (self) self->onNeighbourBuilt(key, held.get());
        }, Qt::QueuedConnection);
      },
      pathOf(key).path());
  if (rc == 1066) {
    // A build runs: the neighbour is prepared on a later tick.
    queueCommand(kCmdPreparePreviewForGPU, key, false, false);
    return 0;
  }
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc == 1007 ? 0 : rc;
}

void BRDetailViewController::onNeighbourBuilt(const QVExploreKey& key, PCStackDocCtrlr* ctrlr) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (!ctrlr || !mCache) return;
  BRDetailViewCache::EntryCopy entry;
  mCache->get(key, entry);
  if (!entry.doc) return;
  log(QStringLiteral(")::onPreparePreviewForGPU(%1) Storing result in cache.").arg(key.show()));
  mCache->store(key, entry.doc, entry.settingsBurned, entry.type, entry.stamp, ctrlr,
                entry.type == BRDetailViewCache::kFullSize, entry.displayProfileApplied);
}

int BRDetailViewController::saveToThumbnailHQ(const QVExploreKey& key, int serial, const std::string& settingsID,
                                              const QString& displayProfile, QVImageRef image) {
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  QVRef<QVPreviewSvcEntry> entry(service && image ? service->checkCacheCopy(key) : nullptr);
  if (!entry || entry->countThumbnailHQ() != 0) return 0;
  // The copy of a photo's picture takes tens of milliseconds: a pool thread makes it, so the
  // view's first picture leaves the main thread free for the paint.
  QVImageRetain(image);
  auto held = std::make_shared<QVRef<QVPreviewSvcEntry>>(std::move(entry));
  const QString settings = QString::fromStdString(settingsID);
  QVRunOnPool([held, image, settings, serial, displayProfile] {
    QVPreviewSvcEntry* target = held->get();
    if (target->countThumbnailHQ() == 0) {
      const QImage picture = PictureOf(image);
      // Through the service, so that its memory cache counts the thumbnail against its budget.
      QVRef<QVPreviewSvc> service(picture.isNull() ? nullptr : QVPreviewSvc::sharedInstanceAddRef());
      if (service) service->addThumbnailHQ(target, picture, settings, serial, displayProfile);
    }
    QVImageRelease(image);
  });
  log(QStringLiteral(")::saveToThumbnailHQ(%1)").arg(key.show()));
  return 0;
}

int BRDetailViewController::saveToThumbnailHQ(const QVExploreKey& key, int serial, PCStackDocCtrlr* ctrlr) {
  if (!ctrlr) return 0;
  if (!mLoadCmd) return 0;
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  QVRef<QVPreviewSvcEntry> entry(service ? service->checkCacheCopy(key) : nullptr);
  if (!entry || entry->countThumbnailHQ() != 0) return 0;
  // The render is not shown: it runs on the load command's thread over a copy of the controller
  // (the viewer renders the shown one meanwhile); a build under way there drops it.
  PCStackDocCtrlr* copy = nullptr;
  if (const int rc = ctrlr->createCopyPC(copy)) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return 0;
  }
  auto held = std::make_shared<QVRef<PCStackDocCtrlr>>(copy);
  const QString profile = mDisplayProfileName;
  const QSize box = getFitSize();
  mLoadCmd->runInBackground([key, serial, held, profile, box]() { renderThumbnailHQ(key, serial, held->get(), profile, box); });
  return 0;
}

int BRDetailViewController::renderThumbnailHQ(const QVExploreKey& key, int serial, PCStackDocCtrlr* ctrlr,
                                              const QString& displayProfile, QSize box) {
  // Held: the render takes a while, and the service takes its result.
  QVRef<QVPreviewSvc> service(ctrlr ? QVPreviewSvc::sharedInstanceAddRef() : nullptr);
  QVRef<QVPreviewSvcEntry> entry(service ? service->checkCacheCopy(key) : nullptr);
  if (!entry || entry->countThumbnailHQ() != 0) return 0;
  const QString settingsID = SettingsID(key);
  QVCoreStackCreateImageParams request(QStringLiteral("BRDetailViewController"));
  request.fitBox = _QVSize{std::max(1, box.width()), std::max(1, box.height())};
  request.outputDepth = 8;
  request.displayProfileName = displayProfile;
  request.applyDisplayProfile = true;
  request.threads = QVProcessGetNumProcessors();
  QVCoreImage* made = nullptr;
  int rc = ctrlr->createImage(request, made);
  QVRef<QVCoreImage> image(made);
  QVImageRef pixels = nullptr;
  if (rc == 0 && image)
    rc = QVCorePixelCreator::sharedInstance()
             ? QVCorePixelCreator::sharedInstance()->createRenderedImageSync(image.get(), 1, QVProcessGetNumProcessors(),
                                                                             nullptr, nullptr, pixels)
             : 1026;
  if (rc != 0 || !pixels) {
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  const QImage picture = PictureOf(pixels);
  QVImageRelease(pixels);
  if (!picture.isNull()) service->addThumbnailHQ(entry.get(), picture, settingsID, serial, displayProfile);
  return 0;
}
