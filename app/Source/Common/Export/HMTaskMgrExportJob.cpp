// The background export task: its check before it is queued and its run, which tells the task
// list the time elapsed and left.
#include "HMTaskMgrExportJob.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "HMExportLog.h"
#include "HMExportMgr.h"
#include "HMExportRunner.h"
#include "HMExportThread.h"
#include "HMUtils.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProgress.h"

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
  std::unique_ptr<HMExportLog> log = HMExportLog::create(fJob.get());
  if (log) {
    std::lock_guard<std::mutex> hold(fLogLock);
    fLogPath = log->path();
  }
  // The task list's bar counts the steps (photos x presets); a job cancelled before it began
  // ends at its first step.
  if (const int err = QVProgressDoProgressBeginStage(progress(), 0, nullptr, fSize); err != 0 && err != 1007)
    QV_LOG_EVENT(err);
  HMExportRunner::RunCounts counts;
  QElapsedTimer clock;
  clock.start();
  // The task list's text: the time elapsed and the time left, estimated as the foreground
  // export's window does, once a step has taken time.
  HMExportThread texts;
  std::map<size_t, std::vector<int64_t>> durations;
  const auto watch = [&](const HMExportRunner::Step& step) {
    if (!step.done) return;
    if (step.code == 0) durations[step.preset].push_back(step.ms);
    if (step.code == 1079) return;
    if (texts.computeProgress(durations, step.photo, step.preset, step.photos, step.presets) > 0)
      setDisplayText(texts.title(clock.elapsed()));
  };
  const int status = HMExportRunner::runJob(fJob.get(), std::max(1, QVProcessGetNumProcessors() / 2), progress(),
                                            log.get(), counts, watch, true);
  {
    std::lock_guard<std::mutex> hold(fLogLock);
    fStopMessage = counts.stopMessage;
  }
  fStatus = status;
  fExported = counts.exported;
  fFailed = counts.failed;
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: done %1 written %2 failed %3 ms")
                                             .arg(counts.exported)
                                             .arg(counts.failed)
                                             .arg(clock.elapsed()));
  // A log of its own folder stays only for a run with something to show.
  if (log) log->finish(counts.failed > 0 || (status != 0 && status != 1007));
}
