// The print filmstrip's data source: pictures from the preview service, file names, selection.
#include "QVPrintFilmstripLeader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>

#include "HMPhotoBuilder.h"
#include "IFilmstripFollower.h"
#include "QVExploreBaseItem.h"
#include "QVExploreItemLocker.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcParams.h"
#include "QVPrintItemEditHandler.h"
#include "ZarvoBrowserRenderContext.h"

namespace {

// Above the browse grid's own requests: the strip is what the window shows while it is open.
constexpr int32_t kPrintStripPriority = 100;

// Codes 0 and 1007 pass without a log entry.
void PrintStripLog(int err, int line) {
  if (err != 0 && err != 1007) QVLogUTF8("Event (%d) on line %d of %s", err, line, "QVPrintFilmstripLeader.cpp");
}

}  // namespace

QVPrintFilmstripLeader::QVPrintFilmstripLeader(const IQVPrintFilmstripControllerCallbacks& callbacks)
    : fEditHandler(new QVPrintItemEditHandler(callbacks)), fPreviewService(QVPreviewSvc::sharedInstanceAddRef()) {}

// The queued jobs are cancelled first, while the reference on the preview service is still held.
QVPrintFilmstripLeader::~QVPrintFilmstripLeader() {
  clearCache();
  if (fPreviewService) fPreviewService->Release();
  fEditHandler->Release();
  if (IFilmstripFollower* follower = fFollower.load()) follower->datasetChanged();
  if (fView) fView->Release();
}

// The new view is retained before the old one is released, so setting the same view again cannot
// drop its last reference: a count of 1 goes to 2 and back to 1, not through 0. Null takes the
// view away.
void QVPrintFilmstripLeader::setDatasetView(QVExploreResultView* view) {
  if (view) view->AddRef();
  if (fView) fView->Release();
  fView = view;
  if (IFilmstripFollower* follower = fFollower.load()) follower->datasetChanged();
}

ZarvoBrowserItemEditHandler* QVPrintFilmstripLeader::editHandler() { return fEditHandler; }

void QVPrintFilmstripLeader::selectionChanged(const QVExploreKey& key) {
  if (selectionCallback) selectionCallback(key);
}

QVQtPath QVPrintFilmstripLeader::getObjectPathByID(const QVExploreKey& key) {
  QVQtPath path;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) return path;
  // A failed lookup may leave something in path, so it is emptied; an empty path is the one sign
  // of failure.
  if (service->pathFromKey(key, &path) != 0) path = QVQtPath();
  service->Release();
  return path;
}

QString QVPrintFilmstripLeader::label(const QVExploreKey& key, ZarvoBrowserLabelType type) {
  Q_UNUSED(type);
  if (!fView || !fView->contains(key)) return {};
  return getObjectPathByID(key).filename();
}

int QVPrintFilmstripLeader::queuedJobCount() const {
  std::lock_guard<std::mutex> hold(fLock);
  return int(fQueuedJobs.size());
}

// The service's cache is asked first, then the leader's own pictures, and then a job is queued. A
// null picture with available true means there is nothing to show yet; available turns false only
// for a photo that failed and whose file is gone.
QImage QVPrintFilmstripLeader::image(const QVExploreKey& key, const QSize& size, ZarvoBrowserRenderContext* context,
                                     bool quick, bool& available, int& serial) {
  Q_UNUSED(size);
  Q_UNUSED(quick);
  serial = 0;
  available = true;
  QImage picture;
  // The picture the browse shows of the photo on this screen, else one made without a profile.
  if (fPreviewService) {
    if (QVPreviewSvcEntry* entry = fPreviewService->checkCacheCopy(key)) {
      const QString profile = context ? context->displayProfile : QString();
      int32_t made = 0;
      // The second try runs only for a named profile; with an empty one it would repeat the same
      // call.
      if (!entry->getPreviewCopy(picture, QString(), profile, made) && !profile.isEmpty())
        entry->getPreviewCopy(picture, QString(), QString(), made);
      entry->Release();
    }
  }
  if (!picture.isNull()) return picture;
  bool failed = false;
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (const auto made = fPreviewImages.find(key); made != fPreviewImages.end()) return made->second;
    const auto last = fPreviewFailed.find(key);
    // The flag is copied under the lock so that the catalogue lookup and the disk check below run
    // without it and do not hold up previewReady.
    failed = last != fPreviewFailed.end() && last->second;
  }
  // A photo whose file is gone shows the unavailable picture; one that failed is asked again.
  if (failed && !QFileInfo::exists(getObjectPathByID(key).path())) {
    available = false;
    return {};
  }
  PrintStripLog(queuePreview(key, previewSize()), __LINE__);
  return {};
}

int QVPrintFilmstripLeader::queuePreview(const QVExploreKey& key, const QSize& size) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  if (!fPreviewService) return 1006;
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (fQueuedJobs.count(key)) return 0;
  }
  QVExploreBaseItem* item = nullptr;
  if (int err = catalogue->readCopy(key, 0, &item)) return err;
  if (!item) return 1016;
  QVQtPath path;
  QString guid;
  bool photo = false;
  {
    // Path, guid and type are copied while the item is locked, so the item can be released before
    // the job is built.
    QVExploreItemLocker lock(item);
    path = item->path();
    guid = item->guid();
    photo = QVExploreService::isPhotoAnalog(item->type());
  }
  item->Release();
  if (!photo) return 0;
  // The job carries the photo's edits, as the browse grid's own requests do.
  QVPreviewSvcParams* made = nullptr;
  HMPhotoBuilder builder;
  if (int err = builder.makeParamsInternal(path, made)) {
    if (made) made->Release();
    return err;
  }
  // If the builder reports no error but gives no parameters, a plain request for the path is used.
  QVRef<QVPreviewSvcParams> params(made ? made : new QVPreviewSvcParams(path));
  params->fPath = path;
  params->fKey = key;
  if (params->fGuid.isEmpty()) params->fGuid = guid;
  params->fSize = size;
  params->fKinds = QVPreviewSvcParams::kKindMedium;
  params->setPriority(kPrintStripPriority);
  params->fClientName = QStringLiteral("PrintFilmstrip");
  params->fJobLabel = params->fClientName;
  // The leader stays until the job has answered (a cancelled job never does and lets it go).
  QVRef<QVPrintFilmstripLeader> self = QVRef<QVPrintFilmstripLeader>::Retain(this);
  params->fCompletion = [self, key](const QVPreviewSvcInfo& info) {
    // Other states are not answers and leave the job queued. Of the two that count, state 3 with
    // result 0 delivers a picture; anything else reaches previewReady as a null picture, its sign
    // of failure.
    if (info.state != 3 && info.state != 4) return;
    self->previewReady(key, info.jobNumber, info.result == 0 && info.state == 3 ? info.picture : QImage());
  };
  if (int err = fPreviewService->queueJob(params.get())) return err;
  std::lock_guard<std::mutex> hold(fLock);
  if (params->fJobNumber != 0) fQueuedJobs[key] = params->fJobNumber;
  return 0;
}

void QVPrintFilmstripLeader::previewReady(const QVExploreKey& key, int64_t job, const QImage& picture) {
  {
    std::lock_guard<std::mutex> hold(fLock);
    // The entry goes only if it still names this job: when clearCache dropped job 7 and the photo
    // was queued again as job 9, a late answer from 7 must leave 9 in place.
    const auto queued = fQueuedJobs.find(key);
    if (queued != fQueuedJobs.end() && queued->second == job) fQueuedJobs.erase(queued);
    if (!picture.isNull()) fPreviewImages[key] = picture;
    fPreviewFailed[key] = picture.isNull();
  }
  // The strip is told on its own thread, while the leader still has it.
  QVRef<QVPrintFilmstripLeader> self = QVRef<QVPrintFilmstripLeader>::Retain(this);
  // The follower is read when the queued call runs, not now, so one set or removed in between is
  // respected. A failure is announced too, since the next image call may then report the photo
  // unavailable.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [self, key] {
        if (IFilmstripFollower* follower = self->fFollower.load()) follower->newImageAvailable(key);
      },
      Qt::QueuedConnection);
}

// The jobs are moved out under the lock and cancelled after it is released, because previewReady
// takes the same non-recursive lock.
void QVPrintFilmstripLeader::clearCache() {
  std::map<QVExploreKey, int64_t> queued;
  {
    std::lock_guard<std::mutex> hold(fLock);
    queued.swap(fQueuedJobs);
    fPreviewImages.clear();
    fPreviewFailed.clear();
  }
  if (fPreviewService)
    for (const auto& [key, job] : queued) fPreviewService->cancelJob(job);
}
