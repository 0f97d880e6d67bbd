// The preview cancelling under the progress window: the client's jobs dropped, and dropped again
// every 5 seconds while the queue still holds some, for at most 30 seconds.
#include "BRCancelPreviewsThread.h"

#include <QDateTime>

#include "QVPreviewSvc.h"
#include "ZarvoProgressMgr.h"

void BRCancelPreviewsThread::cancelPreviews() {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(QThread::tr("Scanning Files..."));
  mProgressId = progress->beginProgress(mParent, 0);
  progress->setCancelEnabled(false);
  progress->setTitle(QThread::tr("Cancelling Thumbnail Generation"));
  progress->beginStage(0, QString(), 0);
  start(QThread::InheritPriority);
  progress->runProgress(mProgressId);
  progress->endProgress(mProgressId);
  wait();
}

void BRCancelPreviewsThread::run() {
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  if (service) {
    service->clearProcessingByClient(mClientId, {});
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    service->clearProcessingByClient(mClientId, {});
    for (int i = 1; QDateTime::currentMSecsSinceEpoch() - start < kMaxWaitMs; ++i) {
      if (service->getNumQueuedJobsByClient(mClientId) == 0) break;
      if (i % 20 == 0) service->clearProcessingByClient(mClientId, {});
      QThread::msleep(kPollMs);
    }
  }
  ZarvoProgressMgr::sharedInstance()->endProgress(mProgressId);
}
