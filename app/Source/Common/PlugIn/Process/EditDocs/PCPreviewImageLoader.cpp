// The preview image loader: one preview-service request and the wait for its reply.
#include "PCPreviewImageLoader.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>

#include "HMPhotoBuilder.h"
#include "PCDocItem.h"
#include "QVDoc.h"
#include "QVExploreItemLocker.h"
#include "QVExploreMetadataProperties.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "PCEditDocsLog.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcParams.h"
#include "QVProcess.h"
#include "QVQtPath.h"

namespace {

// A one-image document of the picture (one reference), or null.
QVDocRef PreviewLoaderDocFromPicture(const QImage& picture) {
  QVImageRef image = PCDocItem::createImageFromPicture(picture);
  if (!image) return nullptr;
  QVDocRef doc = QVDocCreateWithParams(QVImageGetBounds(image), 2, 8, 3, 1, 72.0, 72.0);
  if (doc) QVDocSetCompositeImage(doc, image);
  QVImageRelease(image);
  return doc;
}

}  // namespace

PCPreviewImageLoader::PCPreviewImageLoader() : IPreviewSvcListener(QStringLiteral("PCPreviewImageLoader")) {}

PCPreviewImageLoader::~PCPreviewImageLoader() {
  std::lock_guard<std::mutex> lock(fMutex);
  setDoc(nullptr);
}

QVDocRef PCPreviewImageLoader::doc() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return fDoc;
}

int PCPreviewImageLoader::status() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return fStatus;
}

void PCPreviewImageLoader::setDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (fDoc) QVDocRelease(fDoc);
  fDoc = doc;
}

void PCPreviewImageLoader::signal() {
  std::lock_guard<std::mutex> lock(fMutex);
  fSignalled = true;
  fWaitCondition.notify_all();
}

void PCPreviewImageLoader::previewReady(const QVPreviewSvcInfo& info) {
  // Made before the lock: the waiter only needs the finished document.
  QVDocRef made = info.picture.isNull() ? nullptr : PreviewLoaderDocFromPicture(info.picture);
  std::lock_guard<std::mutex> lock(fMutex);
  if (made) {
    setDoc(made);
    fStatus = info.result;
    QVDocRelease(made);
  } else if (!fDoc) {
    fStatus = -1;
  }
  fWaitCondition.notify_all();
}

void PCPreviewImageLoader::previewError(const QVPreviewSvcInfo& info) {
  std::lock_guard<std::mutex> lock(fMutex);
  fStatus = info.result != 0 ? info.result : -1;
  fWaitCondition.notify_all();
}

int PCPreviewImageLoader::loadDoc(const QVQtPath& path, QVExplorePhoto* photo, const _QVSize* size) {
  fRequested = size ? QSize(size->width, size->height) : QSize(800, 800);
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) {
    // Up to eight minutes of waiting would freeze the window.
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (!path.exists()) return -1;
  QVRef<QVPreviewSvc> previews(QVPreviewSvc::sharedInstanceAddRef());
  if (!previews) return 0;
  previews->addListener(this);
  HMPhotoBuilder builder;
  QVPreviewSvcParams* made = nullptr;
  int err = builder.makeParamsInternal(path, made);
  QVRef<QVPreviewSvcParams> params(made ? made : new QVPreviewSvcParams(path));
  if (err == 0) {
    params->fPath = path;
    params->fClientName = previewClientName();
    params->fPriority = 120;
    params->fSize = fRequested;
    params->fClientID = previewClientID();
    if (photo) {
      QVExploreItemLocker lock(photo);
      params->fGuid = photo->guid();
      params->fKey = photo->key();
    }
    // The service files its pictures by catalogue key: a file the catalogue does not hold gets
    // the key of its path.
    if (!params->fKey.isValid() && QVExploreService::sRunning.load())
      err = QVExploreService::sharedInstance()->keyFromPath(path, &params->fKey);
  }
  if (err == 0) {
    std::unique_lock<std::mutex> lock(fMutex);
    err = previews->queueJob(params.get());
    if (err == 0) {
      // A reply that came before the wait is seen by the first test.
      for (int wait = 0; wait < kWaits; ++wait) {
        if (fDoc || fSignalled || fStatus != 0) break;
        if (!fWaitCondition.wait_for(lock, std::chrono::milliseconds(kWaitMs),
                                     [this] { return fDoc || fSignalled || fStatus != 0; }))
          break;
      }
    }
  }
  PC_LOG_FAILURE(err);
  previews->removeListener(this);
  return err;
}
