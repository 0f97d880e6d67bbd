// The browse cache move command.
#include "HMImageCacheMoveCmd.h"

#include <QCoreApplication>
#include <QFile>

#include "BRController.h"
#include "BRPlugin.h"
#include "QVLog.h"
#include "QVPrivateFolder.h"
#include "ZarvoProgressMgr.h"

HMImageCacheMoveCmd::HMImageCacheMoveCmd(ZarvoProgressMgr* progress, const QVQtPath& target)
    : fProgress(progress), fTarget(target) {}

int HMImageCacheMoveCmd::move(bool sameThread, QWidget* parent) {
  if (sameThread || !fProgress) {
    run();
    return fResult;
  }
  fProgress->setDelay(200);
  fHandle = fProgress->beginProgress(parent, 0);
  fProgress->setCancelEnabled(false);
  fProgress->setTitle(QCoreApplication::translate("HMImageCacheMoveCmd", "Moving Cache Location"));
  start(QThread::InheritPriority);
  fProgress->runProgress(fHandle);
  fProgress->endProgress(fHandle);
  wait();
  return fResult;
}

void HMImageCacheMoveCmd::run() {
  fResult = 0;
  // The new base is private and never reached through a link, as the caches' own folders are.
  const int made = QVPrivateFolder::make(fTarget.path());
  BRController* controller = BRPlugin::sharedInstance() ? BRPlugin::sharedInstance()->browseController() : nullptr;
  if (made != 0) {
    QVLogUTF8("HMImageCacheMoveCmd: the folder %s cannot be made (%d).\n", QFile::encodeName(fTarget.path()).constData(),
              made);
    fResult = made;
  } else if (controller) {
    // Both caches are moved whatever the first answered; the first failure is the answer, so
    // a half-done move is never reported as done.
    const int moves[2] = {controller->moveFastBrowseCacheLocation(fTarget, fProgress),
                          controller->moveWatchedContentCacheLocation(fTarget, fProgress)};
    for (const int rc : moves) {
      if (rc != 0 && rc != 1007) QV_LOG_EVENT(rc);
      if (fResult == 0) fResult = rc;
    }
  }
  if (fProgress && fHandle != 0) fProgress->endProgress(fHandle);
}
