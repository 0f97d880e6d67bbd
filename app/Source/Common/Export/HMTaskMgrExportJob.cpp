// The background export task: its check before it is queued and its run.
#include "HMTaskMgrExportJob.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

#include <memory>

#include "HMExportMgr.h"
#include "HMExportRunner.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVProcess.h"

int HMTaskMgrExportJob::preflight() {
  if (!fJob || !fJob->photoList()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (fJob->photoList()->count() == 0 || fJob->exportParamsCount() == 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  fSize = int(fJob->photoList()->count() * fJob->exportParamsCount());
  return 0;
}

void HMTaskMgrExportJob::run() {
  QFile* made = nullptr;
  HMExportMgr::sharedInstance()->createExportLog(made, fJob.get());
  std::unique_ptr<QFile> log(made);
  HMExportRunner::RunCounts counts;
  QElapsedTimer clock;
  clock.start();
  const int status = HMExportRunner::runJob(fJob.get(), std::max(1, QVProcessGetNumProcessors() / 2), progress(),
                                            log.get(), counts);
  fStatus = status;
  fExported = counts.exported;
  fFailed = counts.failed;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: done %1 written %2 failed %3 ms")
                                             .arg(counts.exported)
                                             .arg(counts.failed)
                                             .arg(clock.elapsed()));
  if (log) log->close();
}
