// The clearing of the develop-settings cache under the progress window.
#include "HMClearMigrationCacheCmd.h"

#include <QCoreApplication>

#include "HMLrMigrationCacheMgr.h"
#include "ZarvoProgressMgr.h"

HMClearMigrationCacheCmd::~HMClearMigrationCacheCmd() { wait(); }

int HMClearMigrationCacheCmd::clear(bool withProgress, QWidget* parent) {
  if (!withProgress || !fProgress) {
    run();
    return 0;
  }
  const int handle = fProgress->beginProgress(parent, 0);
  fProgress->setCancelEnabled(false);
  fProgress->setCancelVisible(false);
  fProgress->setTitle(fTitle);
  start(QThread::currentThread()->priority());
  fProgress->runProgressIndeterminate(fTitle, handle);
  fProgress->endProgress(handle);
  wait();
  return 0;
}

void HMClearMigrationCacheCmd::run() {
  // The title is the window's, set on the thread the window lives on.
  if (fProgress && QThread::currentThread() == QCoreApplication::instance()->thread()) fProgress->setTitle(fTitle);
  HMLrMigrationCacheMgr::sharedInstance()->clearCache();
  if (fProgress) fProgress->endProgress();
}
