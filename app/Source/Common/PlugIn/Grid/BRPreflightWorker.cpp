// The preflight worker: walks its keys on a pool thread and renders each missing preview at
// once (the service's getPreviewCopy waits for it), so that scrolling finds them made.
#include "BRPreflightWorker.h"

#include "BRBrowsePreflightController.h"
#include "BRGridControllerBase.h"
#include "BRModelAdaptor.h"
#include "HMSettings.h"
#include "QVExploreItemLocker.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"

namespace {

// A worker takes a fixed list of keys and goes through it in order on a pool thread: walk() reads
// each item and upgrades photos, and preflight() requests a preview for a photo or video the
// preview service has none for. Both services are referenced from construction to destruction, so
// they outlast the walk. When the walk ends, early or not, run() gives the request count to the
// controller and then tells the grid that the worker is done.
void PreflightLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

BRPreflightWorker::BRPreflightWorker(BRGridControllerBase* grid, BRBrowsePreflightController* controller,
                                     const std::vector<QVExploreKey>& keys)
    : fGrid(grid), fController(controller), fKeys(keys) {
  fPreviewSvc = QVPreviewSvc::sharedInstanceAddRef();
  fExploreSvc = QVExploreService::sharedInstanceAddRef();
}

BRPreflightWorker::~BRPreflightWorker() {
  if (fPreviewSvc) fPreviewSvc->Release();
  if (fExploreSvc) fExploreSvc->Release();
}

void BRPreflightWorker::run() {
  (void)fPublished.load(std::memory_order_acquire);
  // The service's machines stay running: the renders below wait for its workers, which a paused
  // machine would hold back.
  walk();
  if (fController) fController->setLastBatchCount(fRequests.load());
  // The last use of this object in run(): no member is touched once the grid has been told.
  if (fGrid) fGrid->preflightWorkerDone(this);
}

bool BRPreflightWorker::stopped() const {
  // Asked between keys, so a render already under way is finished first. A missing service counts
  // as stopped, which is why walk() and preflight() use both pointers unchecked.
  return !QVExploreService::sRunning.load() || QVExploreService::sAboutToShutdown.load() || fCancelled.load() ||
         QVPreviewSvc::sShutdown.load() || !fPreviewSvc || !fExploreSvc;
}

void BRPreflightWorker::walk() {
  for (const QVExploreKey& key : fKeys) {
    if (stopped()) return;
    QVExploreBaseItem* item = nullptr;
    int rc = fExploreSvc->readCopy(key, 0, &item);
    if (rc != 0) PreflightLog(rc, __FILE__, __LINE__);
    // The item decides, not the code: a failed read that still delivers an item is logged and
    // processed.
    if (!item) continue;
    QVRef<QVExploreBaseItem> held(item);
    const int32_t type = item->type();
    if (QVExploreService::isPhotoAnalog(type)) {
      rc = fExploreSvc->upgradePhoto(key, 1);
      // Unlike a failed read, which costs one key, a failed upgrade ends the whole walk.
      if (rc != 0) {
        PreflightLog(rc, __FILE__, __LINE__);
        return;
      }
      // Asked again because a cancel may have come in during the read or the upgrade.
      if (!fCancelled.load()) PreflightLog(preflight(item), __FILE__, __LINE__);
    } else if (type == kExploreItemVideo && !fCancelled.load()) {
      PreflightLog(preflight(item), __FILE__, __LINE__);
    }
  }
}

int BRPreflightWorker::preflight(QVExploreBaseItem* item) {
  BRModelAdaptor* adaptor = fGrid ? fGrid->adaptor() : nullptr;
  QVExploreKey key;
  QString guid;
  QVQtPath path;
  {
    // The lock covers just these three copies; the settings read, the cache check and the render
    // work on them without holding up other users of the item.
    QVExploreItemLocker lock(item);
    key = item->key();
    guid = item->guid();
    path = item->path();
  }
  if (path.isEmpty()) return 0;
  // The photo's current settings: their identifier names the cached preview made with them.
  BRModelAdaptor::RequestSettings stored;
  const int settingsRc = BRModelAdaptor::readRequestSettings(guid, true, stored);
  if (settingsRc == 1007) return settingsRc;
  const QString settingsId = stored.uuid;
  const QString profile = fGrid ? fGrid->displayProfile() : QString();
  // Present: a picture for the settings and profile, or an entry that is done or failed.
  if (QVPreviewSvcEntry* entry = fPreviewSvc->checkCacheCopy(key)) {
    QImage image;
    int32_t serial = -1;
    // A failed entry counts as present, so a photo that cannot be rendered is not requested again
    // on each walk.
    const bool present = entry->getPreviewCopy(image, settingsId, profile, serial) ||
                         entry->state() == QVPreviewSvcEntry::kStateDone ||
                         entry->state() == QVPreviewSvcEntry::kStateError;
    entry->Release();
    if (present) return 0;
  }
  HMSettings* settings = HMSettings::sharedInstance();
  const int quality = settings ? settings->browsePreviewMode() : 2;
  // Example: 0 gives no mode and skips the machine lookup below, 1 gives fast, 2 or missing
  // settings give accurate.
  QString mode = quality <= 0 ? QString() : quality == 1 ? QStringLiteral("fast") : QStringLiteral("accurate");

  QVRef<QVPreviewSvcParams> request(new QVPreviewSvcParams(path));
  request->fKinds = QVPreviewSvcParams::kKindThumbnail;
  request->fSize = adaptor ? adaptor->sizeForPreview() : QSize();
  // Also covers a missing adaptor, since a default QSize is empty.
  if (request->fSize.isEmpty()) request->fSize = fPreviewSvc->fMaxPreviewSize;
  request->fPriority = kBasePriority + (fGrid && fGrid->isKeyVisible(key) ? kVisibleBonus : 0);
  // The grid's profile wins; otherwise one member of the set is used, and which one is unspecified
  // because a QSet has no order.
  if (!fDisplayProfiles.isEmpty()) request->fDisplayProfile = profile.isEmpty() ? *fDisplayProfiles.cbegin() : profile;
  request->fBrowseRequest = true;
  request->fBrowseFollowsFSM = true;
  request->fClientID = fClientID;
  request->fKey = key;
  request->fJobLabel = QStringLiteral("Preflight");
  request->fClientName = QStringLiteral("Preflight");
  request->fGuid = guid;
  request->fSerial = adaptor ? adaptor->serial(guid) : 0;
  // A photo with settings is rendered with them, by the accurate machine whatever the quality.
  BRModelAdaptor::applyRequestSettings(guid, stored, request.get());
  if (!stored.photoData.isEmpty()) mode = QStringLiteral("accurate");
  // A settings error other than 1007 does not prevent the render; it is kept and returned
  // afterwards, unless 1016 replaces it.
  int rc = settingsRc;
  if (const QVPreviewSvcStateMachine* machine = mode.isEmpty() ? nullptr : fPreviewSvc->getStateMachine(path.suffix(), mode)) {
    request->fStateMachine = mode;
    const int32_t state = machine->findStateByFlag(QVPreviewSvcStateMachine::kFlagFirstPicture);
    if (state > 0)
      request->fStartState = state;
    else
      rc = 1016;
  }
  // Counted before the call, so a request that yields no entry counts too.
  fRequests.fetch_add(1);
  if (QVPreviewSvcEntry* entry = fPreviewSvc->getPreviewCopy(request.get())) entry->Release();
  return rc;
}
