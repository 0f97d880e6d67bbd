// The document saver's common part: its held objects, the copy it saves, the renders shared by
// one save, and the work run on a worker under a progress window.
#include "QVCoreStackDocSave.h"

#include <QCoreApplication>
#include <QFileDialog>

#include <mutex>
#include <thread>

#include "KTZBrowseServices.h"
#include "KTZHost.h"
#include "PCPixelCreator.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCorePixelJob.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVDoc.h"
#include "QVGeometry.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"
#include "ZarvoProgressMgr.h"

// Holds the objects one save works with, renders their pixels on demand and runs long work beside
// a progress window. The setters give the saver its own reference to each object, and the
// destructor drops them through the same setters. Both pixel getters need a controller unless
// their picture is already held; they render through renderPixels and keep the result, so a later
// call in the same save costs no second render. runUnderProgress keeps the calling thread in the
// progress manager's loop while a worker does the job, then returns the worker's code.
const QString QVCoreStackDocSave::kChangeContext = QStringLiteral("QVCoreStackDocSave");

namespace {

// Guards the function kept in StackDocSaveDialog: hold it for each read or write there, but not
// while the function runs.
std::mutex& StackDocSaveDialogLock() {
  static std::mutex lock;
  return lock;
}

std::function<QString()>& StackDocSaveDialog() {
  static std::function<QString()> dialog;
  return dialog;
}

}  // namespace

QVCoreStackDocSave::QVCoreStackDocSave() = default;

QVCoreStackDocSave::~QVCoreStackDocSave() {
  setDocCtrlr(nullptr);
  setSaveDoc(nullptr);
  setCachePixels(nullptr);
  setCompositePixels(nullptr);
  setSaveColorProfile(nullptr);
}

void QVCoreStackDocSave::setSaveDialogForTesting(std::function<QString()> dialog) {
  std::lock_guard<std::mutex> hold(StackDocSaveDialogLock());
  StackDocSaveDialog() = std::move(dialog);
}

// Retains the new profile before releasing the old one, so passing the profile already held is
// harmless: its count goes 1, 2, 1 and never touches 0. The other setters here keep the same order
// for the same reason, and null just lets go.
void QVCoreStackDocSave::setSaveColorProfile(QVColorProfileRef profile) {
  if (profile) QVColorProfileRetain(profile);
  if (fSaveColorProfile) QVColorProfileRelease(fSaveColorProfile);
  fSaveColorProfile = profile;
}

void QVCoreStackDocSave::setDocCtrlr(QVCoreStackDocCtrlr* controller) {
  if (controller) controller->AddRef();
  if (fDocCtrlr) fDocCtrlr->Release();
  fDocCtrlr = controller;
}

void QVCoreStackDocSave::setSaveDoc(QVDocRef doc) {
  if (doc) QVDocRetain(doc);
  if (fSaveDoc) QVDocRelease(fSaveDoc);
  fSaveDoc = doc;
}

void QVCoreStackDocSave::setCachePixels(QVImageRef pixels) {
  if (pixels) QVImageRetain(pixels);
  if (fCachePixels) QVImageRelease(fCachePixels);
  fCachePixels = pixels;
}

void QVCoreStackDocSave::setCompositePixels(QVImageRef pixels) {
  if (pixels) QVImageRetain(pixels);
  if (fCompositePixels) QVImageRelease(fCompositePixels);
  fCompositePixels = pixels;
}

// False without a controller, since the null test comes before the cast.
bool QVCoreStackDocSave::isDocCtrlrResize() const {
  // The resize module's controllers are of no edit-module class; none exist here yet.
  return fDocCtrlr && !dynamic_cast<PCStackDocCtrlr*>(fDocCtrlr);
}

// The controller must not be null. On a failure the one held before stays in place.
int QVCoreStackDocSave::takeCopy(QVCoreStackDocCtrlr* controller) {
  QVCoreStackDocCtrlr* copy = nullptr;
  if (const int err = controller->createCopy(false, &copy)) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (!copy) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  setDocCtrlr(copy);
  // createCopy handed over one reference and setDocCtrlr added the saver's own; dropping the first
  // leaves the copy owned by the saver alone.
  copy->Release();
  return 0;
}

// Blocks the caller until work has returned, and gives back its code. Without a host the window
// has no parent. The work may be handed a null progress, so it has to cope with one.
int QVCoreStackDocSave::runUnderProgress(const QString& title, bool cancelVisible, bool indeterminate,
                                         const std::function<int(QVProgressRef)>& work) {
  ZarvoProgressMgr* manager = ZarvoProgressMgr::sharedInstance();
  manager->setTitle(title);
  const int handle = manager->beginProgress(fHost ? fHost->hostWindow() : nullptr, 0);
  manager->setCancelVisible(cancelVisible);
  QVProgressRef progress = manager->copyCurrentProgress();
  QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(title));
  if (progress) QVProgressSetTitle(progress, name.get());
  // A thread of its own, joined below: the work and its result are handed over by the thread's
  // start and join, which every checker sees.
  int code = 1003;
  std::thread worker([&code, &work, manager, handle, progress] {
    // The run ends however the work does, so the main thread's loop always returns.
    struct EndRun {
      ZarvoProgressMgr* manager;
      int handle;
      ~EndRun() { manager->endProgress(handle); }
    } end{manager, handle};
    code = work(progress);
  });
  if (indeterminate)
    manager->runProgressIndeterminate(title, handle);
  else
    manager->runProgress(handle);
  // The join must come before code is read and before progress is released: the worker writes the
  // first through a reference and uses the second without a reference of its own.
  worker.join();
  manager->endProgress(handle);
  if (progress) QVProgressRelease(progress);
  return code;
}

// The image given out is borrowed: it lasts until setCachePixels replaces it or the saver goes, so
// a caller that needs it longer retains it.
int QVCoreStackDocSave::createCachedPixels(QVImageRef& outImage) {
  outImage = nullptr;
  if (fCachePixels) {
    outImage = fCachePixels;
    return 0;
  }
  if (!fDocCtrlr) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  KTZBrowseServices* services = fHost ? fHost->getBrowseServices() : nullptr;
  // Without a host or its browse services the picture is made for a 1024 x 1024 box.
  const _QVSize wanted = services ? services->requiredCachedSized() : _QVSize{1024, 1024};
  const _QVRectF whole = fDocCtrlr->filteredImageRectAt100();
  const float scale =
      QVRectFCalcScaleFactor(whole, _QVRectF{0, 0, float(wanted.width), float(wanted.height)});
  // A scale factor of 0 or less falls back to 1, so the render is never asked for at no size.
  QVCoreStackCreateImageParams params(QStringLiteral("createCachePixels"), scale > 0 ? scale : 1.0f);
  params.setRenderID(QStringLiteral("createCachePixels"));
  params.fitBox = wanted;
  params.progress = fProgress;
  QVRef<QVCorePixelJob> job;
  if (const int err = renderPixels(params, QVCorePixelJob::kRenderModePixels, job)) return err;
  // The job dies when this method returns; the reference taken here keeps its pixels alive.
  setCachePixels(job->pixels());
  outImage = fCachePixels;
  // A render that reports success but yields no pixels still fails, with 1003.
  return outImage ? 0 : 1003;
}

// Renders at scale 1 with as many threads as processors. The result is borrowed, as in
// createCachedPixels. imageType counts only for the call that renders: once a composite is held,
// it is returned whatever type is asked for.
int QVCoreStackDocSave::createCompositePixels(const QString& imageType, QVImageRef& outImage) {
  outImage = nullptr;
  if (fCompositePixels) {
    outImage = fCompositePixels;
    return 0;
  }
  if (!fDocCtrlr) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVCoreStackCreateImageParams params(QStringLiteral("createCompositePixels"), 1.0f);
  params.setRenderID(QStringLiteral("createCompositePixels"));
  params.setImageType(imageType);
  params.threads = QVProcessGetNumProcessors();
  params.progress = fProgress;
  QVRef<QVCorePixelJob> job;
  if (const int err = renderPixels(params, QVCorePixelJob::kRenderModeComposite, job)) return err;
  setCompositePixels(job->pixels());
  outImage = fCompositePixels;
  return outImage ? 0 : 1003;
}

// Needs fDocCtrlr set, which both callers check first. outJob is filled before the job runs, so it
// is non-null even when the render fails; go by the code returned.
int QVCoreStackDocSave::renderPixels(QVCoreStackCreateImageParams& params, int mode,
                                     QVRef<QVCorePixelJob>& outJob) {
  QVCoreImage* image = nullptr;
  if (const int err = fDocCtrlr->createImage(params, image)) {
    // 1007 means the person cancelled, which is passed on but not logged as an error.
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  QVRef<QVCoreImage> held(image);
  outJob = QVRef<QVCorePixelJob>(new QVCorePixelJob());
  outJob->setImage(image);
  outJob->setRenderMode(mode);
  outJob->setProgress(fProgress);
  return PCPixelCreator::sharedInstance()->renderJobSync(outJob.get());
}

// An empty answer means cancelled, from the test's function and from the file dialog alike.
QString QVCoreStackDocSave::askSavePath(QWidget* parent, const QString& start) {
  std::function<QString()> dialog;
  {
    std::lock_guard<std::mutex> hold(StackDocSaveDialogLock());
    // Copied under the lock and called after it is let go, so the function may itself call
    // setSaveDialogForTesting without deadlocking on this non-recursive mutex.
    dialog = StackDocSaveDialog();
  }
  if (dialog) return dialog();
  return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("QVCoreStackDocSave", "Save QVPhoto"), start,
                                      QStringLiteral("QVPhoto (*.qvphoto)"));
}
