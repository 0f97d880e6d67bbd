// The preview caches' upgrade job: the photos gathered by one search, each one's current
// settings looked up, and both caches' references of those settings dropped.
#include "BRUpgrade351.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include "HMConstants.h"
#include "HMUtils.h"
#include "PCEditDocsLog.h"
#include "QVExploreBaseItem.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvcParams.h"
#include "QVQtCF.h"
#include "ZarvoProgressMgr.h"

namespace {
QString UpgradeTr(const char* text) { return QCoreApplication::translate("BRUpgrade351", text); }

// Without a progress object nothing is shown, so the job also runs with no window. The loading
// stage passes a count of 0, since the number of photos is not known until the search returns.
void UpgradeStage(QVProgressRef progress, const QString& name, int count) {
  if (!progress) return;
  QVQtCF::Ref<CFStringRef> text(QVQtCF::createString(name));
  QVProgressDoProgressBeginStage(progress, 1, text.get(), count);
}
}  // namespace

BRUpgrade351::BRUpgrade351(QVImageCache* first, QVImageCache* second)
    : QThread(nullptr), fService(QVExploreService::sharedInstanceAddRef()), fFirst(first), fSecond(second) {}

// The wait must come before the release: a thread still in run() uses fService through
// loadPhotosCopy.
BRUpgrade351::~BRUpgrade351() {
  wait();
  if (fService) fService->Release();
}

int BRUpgrade351::result() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fResult;
}

int BRUpgrade351::updatedCount() const {
  std::lock_guard<std::mutex> hold(fLock);
  return fUpdated;
}

// The worker does the whole job, while this thread stays with the progress window. Cancelling is
// switched off because run() has no cancel check.
int BRUpgrade351::upgrade() {
  ZarvoProgressMgr* window = ZarvoProgressMgr::sharedInstance();
  window->setTitle(UpgradeTr("Upgrading Cache"));
  QWidget* parent = HMUtils::mainHostWindow();
  const int handle = window->beginProgress(parent, 0);
  window->setCancelEnabled(false);
  window->setCancelVisible(false);
  // fProgress and fEndsWindow are set before start(), as run() reads both on the worker thread
  // without taking fLock.
  fProgress = window->copyCurrentProgress();
  fEndsWindow = true;
  start(QThread::InheritPriority);
  window->runProgressIndeterminate(UpgradeTr("Upgrading Cache"), handle);
  window->endProgress(handle);
  // The worker ends the window's progress as its last step and may still be inside run() here.
  // Clearing fProgress and fEndsWindow is only right once it has finished.
  wait();
  QVProgressRelease(fProgress);
  fProgress = nullptr;
  fEndsWindow = false;
  return result();
}

int BRUpgrade351::loadPhotosCopy(QList<QVExploreBaseItem*>& outItems) {
  if (!fService) return 1063;
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setTypes({kExploreItemPhoto, kExploreItemVersion}, kSearchOpIs);
  QVExploreResultView* view = nullptr;
  int err = fService->searchAdvancedSync(node.get(), nullptr, &view);
  QVRef<QVExploreResultView> held(view);
  if (err != 0) {
    PC_LOG_FAILURE(err);
    return err;
  }
  // An entry that fails to load, or comes back null, is skipped and does not fail the job. Each
  // item appended keeps its reference for the caller to release.
  for (int i = 0; i < view->count(); ++i) {
    QVExploreBaseItem* item = nullptr;
    if (view->itemAtCopy(i, 0, &item) == 0 && item) outItems.append(item);
  }
  return 0;
}

void BRUpgrade351::run() {
  QElapsedTimer clock;
  clock.start();
  QVNDService* settings = QVNDService::sharedInstanceAddRef();
  QList<QVExploreBaseItem*> items;
  UpgradeStage(fProgress, UpgradeTr("Loading Photos"), 0);
  int err = loadPhotosCopy(items);
  int updated = 0;
  if (err == 0) {
    UpgradeStage(fProgress, UpgradeTr("Updating Cache"), int(items.size()));
    const QString key = HMConstants::currentNDESettingsKey();
    for (int i = 0; i < items.size(); ++i) {
      QVNDPresetWrapper* record = nullptr;
      // The first failing lookup ends the loop, and photos handled before it stay cleaned and
      // counted. A null settings service gives 1016 at the first photo, but with no photos at all
      // the loop never runs and the result is 0.
      err = settings ? settings->getSettingForPhotoCopy(items[i]->guid(), key, false, record) : 1016;
      QVRef<QVNDPresetWrapper> held(record);
      if (err != 0) {
        PC_LOG_FAILURE(err);
        break;
      }
      // A successful lookup may bring no record: such a photo has no references to drop and is not
      // counted.
      if (record) {
        const QString diskKey = QVPreviewSvcParams::makeDiskCachePKFromExploreKey(items[i]->key());
        const QString user = record->uuid();
        if (fFirst) fFirst->removeUserRefs(diskKey, user);
        if (fSecond) fSecond->removeUserRefs(diskKey, user);
        ++updated;
      }
      // Progress moves once per hundred photos: 250 photos report 0, 100 and 200.
      if (i % 100 == 0 && fProgress) QVProgressDoProgressUpdateStage(fProgress, i);
    }
  }
  QVLog(CFSTR("2019.5.1 Cache Upgrade (TKQ-18783) finished in %d ms. Updated %d photos."), int(clock.elapsed()),
        updated);
  for (QVExploreBaseItem* item : items) item->Release();
  if (settings) settings->Release();
  {
    // Result and count are written under one lock, before the window's progress ends. The inner
    // block frees the lock before that call.
    std::lock_guard<std::mutex> hold(fLock);
    fResult = err;
    fUpdated = updated;
  }
  if (fEndsWindow) ZarvoProgressMgr::sharedInstance()->endProgress();
}
