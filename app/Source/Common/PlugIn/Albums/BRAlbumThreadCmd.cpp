// The album commands' worker under the progress window.
#include "BRAlbumThreadCmd.h"

#include <QApplication>

#include "HMUtils.h"
#include "QVLog.h"
#include "ZarvoProgressMgr.h"

int BRAlbumThreadCmd::runWorker(const QString& title, const QString& stage, int count) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(title);
  // The id is set before the thread starts, because run() uses it to end the progress from the
  // worker.
  fProgressId = progress->beginProgress(QApplication::activeWindow(), 0);
  progress->setCancelEnabled(false);
  progress->beginStage(0, stage, count);
  start(QThread::InheritPriority);
  progress->runProgress(fProgressId);
  progress->endProgress(fProgressId);
  // The result is read only after the thread has finished, so work() can no longer be writing it.
  wait();
  return fWorkResult;
}

void BRAlbumThreadCmd::run() {
  fWorkResult = work();
  // Sent from the worker once the result is stored, to end the progress the main thread is
  // running.
  ZarvoProgressMgr::sharedInstance()->endProgress(fProgressId);
}

void BRAlbumThreadCmd::traceCommand(const QString& name, int items, qint64 ms) {
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(
        QStringLiteral("albums: command %1 %2 items %3 ms").arg(name).arg(items).arg(ms));
}

void BRAlbumThreadCmd::logCode(int code, const char* file, int line) {
  if (code != 0 && code != 1007) QVLogEvent(code, file, line);
}
