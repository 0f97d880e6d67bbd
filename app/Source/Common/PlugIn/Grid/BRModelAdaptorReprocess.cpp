// The grid model's reprocessing: a photo's preview asked for again under a new change serial,
// for the compute queue and the single-edit filmstrip, with an optional step on the picture.
#include <QFileInfo>

#include "BRModelAdaptor.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVPreviewSvc.h"
#include "ZarvoBrowserSerialModel.h"

int BRModelAdaptor::processPreview(QVExploreBaseItem* item, const QSet<QString>& transforms,
                                   std::function<void(QVPreviewSvcRunnable*)> runnable) {
  QVRef<QVNDService> presets(QVNDService::sharedInstanceAddRef());
  if (!presets || !mPreviewSvc || !item || !mExploreSvc) {
    QVLogEvent(1016, __FILE__, __LINE__);
    return 1016;
  }
  QString guid;
  QVExploreKey key;
  int32_t type = 0;
  {
    QVExploreItemLocker lock(item);
    guid = item->guid();
    key = item->key();
    type = item->type();
  }
  int rc = type == kExploreItemPhoto ? mExploreSvc->upgradePhoto(key, 1) : 0;
  QVQtPath path;
  if (rc == 0) rc = mExploreSvc->makePhotoPath(key, QVExploreService::kReadNoDisk, &path);
  if (rc == 1007) return rc;
  if (rc != 0) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  // A file that is not there is known to be unusable: no new serial and no request.
  if (path.isEmpty() || !QFileInfo::exists(path.path())) return 0;
  mPreviewSvc->removeExclusion(path);
  const int serial = mSerialModel->makeSerial(guid);

  QVRef<QVPreviewSvcParams> request(new QVPreviewSvcParams(path));
  request->fSize = requestSize();
  request->fClientID = mPreviewClientId.load();
  request->fKey = key;
  request->fGuid = guid;
  request->fClientName = QStringLiteral("BrowseGridView.processPreview");
  request->fSerial = serial;
  // One entry holds the photo's picture for every view: made for the one display profile all of
  // them share, or left untransformed, which every view takes (a picture made for one view's
  // profile is refused by a view of another or of none, whose cell would then wait for good).
  if (transforms.size() == 1) request->fDisplayProfile = *transforms.cbegin();
  request->fBrowseRequest = true;
  request->fBrowseFollowsFSM = false;
  // Rendered again even when the memory cache holds a picture: that picture is the one replaced.
  request->fFlags |= QVPreviewSvcParams::kFlagSkipMemoryCache;
  request->fKinds = QVPreviewSvcParams::kKindMedium;
  request->fPriority = 100;
  request->fStateMachine = QStringLiteral("accurate");
  // A photo is rendered with its current and resize settings.
  if (type == kExploreItemPhoto) {
    RequestSettings stored;
    // A settings read that fails (logged) leaves the request as it is: it is still made.
    if (readRequestSettings(guid, true, stored) == 1007) return 1007;
    applyRequestSettings(guid, stored, request.get());
  }
  if (runnable)
    // The request's callback: once the job has its picture (timing 0 would run before the render).
    request->addComputeStep(3, false, [runnable](QVPreviewSvcRunnable* job, __QVDoc*, __QVProgress*) {
      runnable(job);
      return 0;
    });
  // Queued, not waited for: the service reports the picture to its listeners.
  rc = mPreviewSvc->queueJob(request.get());
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  if (mCatalogClientId.load() != -1)
    if (QVPreviewSvcEntry* entry = mPreviewSvc->makeCacheCopy(path, key)) {
      entry->addClient(mCatalogClientId.load());
      entry->Release();
    }
  return 0;
}
