// The threaded progress command: the worker ends the progress run itself, which ends the modal
// loop on the user-interface thread; the caller's own end afterwards finds it ended.
#include "HMThreadedProgressCmd.h"

#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

HMThreadedProgressCmd::HMThreadedProgressCmd() : QThread(nullptr) {}

HMThreadedProgressCmd::~HMThreadedProgressCmd() = default;

int HMThreadedProgressCmd::execute(const QString& title, bool indeterminate, const Job& job, QWidget* parent) {
  fJob = job;
  fTitle = title;
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(title);
  fProgressHandle = progress->beginProgress(parent, 0);
  progress->setCancelEnabled(fCancelEnabled);
  start(QThread::InheritPriority);
  if (indeterminate)
    progress->runProgressIndeterminate(title, fProgressHandle);
  else
    progress->runProgress(fProgressHandle);
  progress->endProgress(fProgressHandle);
  wait();
  std::lock_guard<std::mutex> lock(fResultLock);
  return fResult;
}

void HMThreadedProgressCmd::run() {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  if (fJob) {
    QVProgressRef current = progress->copyCurrentProgress();
    const int result = fJob(current);
    if (current) QVProgressRelease(current);
    std::lock_guard<std::mutex> lock(fResultLock);
    fResult = result;
  }
  progress->endProgress(fProgressHandle);
}
