// The two ways a run goes: in the foreground on a thread of its own under the modal progress,
// with a report when photos failed, or as a background task; the run's log and the thread
// budget of background runs.
#include "HMExportMgr.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <thread>

#include "BRMainThreadGapWindow.h"
#include "HMExportLog.h"
#include "HMExportRunner.h"
#include "HMTaskMgrExportJob.h"
#include "HMExportThread.h"
#include "HMUtils.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVLog.h"
#include "QVFileMgr.h"
#include "QVQtPathUtils.h"
#include "ZarvoMainWindow.h"
#include "ZarvoMessageBox.h"

namespace {
// The longest a background job's main-thread gap watch stays open.
constexpr int kBackgroundGapWindowMs = 3600 * 1000;
QString RunsTr(const char* text) { return QCoreApplication::translate("HMExportMgr", text); }
}  // namespace

int HMExportMgr::runForeground(HMExportJobData* job) {
  if (!job) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  std::unique_ptr<HMExportLog> log = HMExportLog::create(job);
  const QString logPath = log ? log->path() : QString();
  if (log) QVLogUTF8("Export: User log at %s\n", QDir::toNativeSeparators(logPath).toUtf8().constData());
  HMExportRunner::RunCounts counts;
  QElapsedTimer clock;
  clock.start();
  HMExportThread thread;
  const int status = thread.run(job, log.get(), counts, ZarvoMainWindow::activeWindow());
  // A log of its own folder stays only for a run with something to show.
  if (log) log->finish(counts.failed > 0 || (status != 0 && status != 1007));
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: done %1 written %2 failed %3 ms")
                                             .arg(counts.exported)
                                             .arg(counts.failed)
                                             .arg(clock.elapsed()));
  // A cancelled run says nothing more, even when photos failed before.
  if (status == 1007) return 1007;
  if (status != 0) QV_LOG_EVENT(status);
  if (counts.failed > 0 || !counts.stopMessage.isEmpty())
    showErrorDialog(counts.exported, counts.failed, logPath, counts.stopMessage);
  return status;
}

void HMExportMgr::showErrorDialog(int exported, int failed, const QString& logPath, const QString& stopMessage) {
  QString text = RunsTr("%1 Photos Exported.\n\n").arg(exported);
  if (!stopMessage.isEmpty()) text += stopMessage + QStringLiteral("\n\n");
  if (failed > 0) text += RunsTr("There were %1 errors. Press the Show Log button to see the errors.").arg(failed);
  text = text.trimmed();
  ZarvoMessageBox box(RunsTr("Export Report"), text, ZarvoMainWindow::activeWindow());
  box.setIcon(QMessageBox::Warning);
  box.addButton(RunsTr("Close"), QMessageBox::AcceptRole);
  QAbstractButton* showLog = logPath.isEmpty() ? nullptr : box.addButton(RunsTr("Show Log"), QMessageBox::RejectRole);
  box.exec();
  if (showLog && box.clickedButton() == showLog) QDesktopServices::openUrl(QUrl::fromLocalFile(logPath));
}

int HMExportMgr::runBackground(HMExportJobData* job) {
  if (!fTaskMgr) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  QVRef<HMTaskMgrExportJob> task(new HMTaskMgrExportJob(job));
  task->setThreads(fJobThreadUsage);
  if (int err = task->preflight()) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
  params->type = QStringLiteral("Export");
  params->name = QStringLiteral("Export Job %1").arg(++fJobCounter);
  params->threadCount = 1;
  params->clientID = fClientId;
  params->stepCount = task->estimatedSize();
  HMTaskMgrExportJob* raw = task.get();
  // With the start-up trace, queued from the main thread: the longest stretch the main thread
  // went without turning while the job ran, told when it ends (benchmark tooling).
  QPointer<BRMainThreadGapWindow> gaps;
  if (HMUtils::startupTraceEnabled() && qApp && QThread::currentThread() == qApp->thread()) {
    const QString name = params->name;
    gaps = new BRMainThreadGapWindow(qApp, kBackgroundGapWindowMs, [name](qint64 ms, const QString& cause) {
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("export: background %1 ran, longest main-thread gap %2 ms: %3").arg(name).arg(ms).arg(cause));
    });
    gaps->begin();
  }
  params->completion = [this, raw, gaps](IQVBackgroundTaskMgrImplementation*) {
    exportJobDone(raw);
    if (gaps)
      QMetaObject::invokeMethod(
          qApp,
          [gaps] {
            if (!gaps) return;
            gaps->finish();
            gaps->deleteLater();
          },
          Qt::QueuedConnection);
  };
  {
    std::lock_guard<std::mutex> hold(fJobsMutex);
    fRunningJobs.push_back(task);
  }
  int jobId = 0;
  if (int err = fTaskMgr->addJob(task.get(), params.get(), &jobId)) {
    if (gaps) gaps->deleteLater();
    QV_LOG_EVENT(err);
    return err;
  }
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: background %1 queued").arg(jobId));
  return 0;
}

void HMExportMgr::exportJobDone(HMTaskMgrExportJob* task) {
  QVRef<HMTaskMgrExportJob> finished;
  {
    std::lock_guard<std::mutex> hold(fJobsMutex);
    const auto found = std::find_if(fRunningJobs.begin(), fRunningJobs.end(),
                                    [task](const QVRef<HMTaskMgrExportJob>& held) { return held.get() == task; });
    if (found == fRunningJobs.end()) return;
    // The last reference may go outside the lock.
    finished = *found;
    fRunningJobs.erase(found);
  }
  // A background run with failures reports them as a foreground one does, once it has ended
  // (the user goes on working meanwhile; a cancelled run says nothing more).
  const QString stopMessage = finished->stopMessage();
  if ((finished->errorCount() > 0 || !stopMessage.isEmpty()) && finished->status() != 1007 && qApp) {
    const int exported = finished->exportedCount(), failed = finished->errorCount();
    const QString logPath = finished->logPath();
    QMetaObject::invokeMethod(
        qApp,
        [this, exported, failed, logPath, stopMessage] { showErrorDialog(exported, failed, logPath, stopMessage); },
        Qt::QueuedConnection);
  }
}

void HMExportMgr::setJobThreadUsage(int threads) {
  std::lock_guard<std::mutex> hold(fJobsMutex);
  for (const QVRef<HMTaskMgrExportJob>& task : fRunningJobs) task->setThreads(threads);
}

size_t HMExportMgr::runningJobCount() const {
  std::lock_guard<std::mutex> hold(fJobsMutex);
  return fRunningJobs.size();
}

void HMExportMgr::waitForBackgroundJobsForTesting() {
  while (runningJobCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
