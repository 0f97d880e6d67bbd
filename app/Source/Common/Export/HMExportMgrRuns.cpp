// The two ways a run goes: in the foreground on a thread of its own under the modal progress,
// with a report when photos failed, or as a background task; the run's log and the thread
// budget of background runs.
#include "HMExportMgr.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <thread>

#include "BRMainThreadGapWindow.h"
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

void HMExportMgr::createExportLog(QFile*& out, HMExportJobData* job) {
  out = nullptr;
  QString folder;
  HMExportParams2* first = job && job->exportParamsCount() > 0 ? job->paramsAt(0) : nullptr;
  if (first && first->dest() == HMExportParams2::kOtherFolder && QFileInfo(first->destFolder().path()).isDir())
    folder = first->destFolder().path();
  if (folder.isEmpty()) {
    QTemporaryDir made(QVQtPathUtils::getFolderPath(kQVFolderTemporary).path() + QStringLiteral("/zelk-export-XXXXXX"));
    if (!made.isValid()) {
      QV_LOG_EVENT(1003);
      return;
    }
    // The folder stays after the run, so "Show Log" and later reading find the log.
    made.setAutoRemove(false);
    folder = made.path();
  }
  auto* file = new QFile(QDir(folder).filePath(QStringLiteral("ExportLog.txt")));
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    QV_LOG_EVENT(1003);
    delete file;
    return;
  }
  file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  out = file;
}

int HMExportMgr::runForeground(HMExportJobData* job) {
  if (!job) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QFile* made = nullptr;
  createExportLog(made, job);
  std::unique_ptr<QFile> log(made);
  const QString logPath = log ? log->fileName() : QString();
  if (log) QVLogUTF8("Export: User log at %s\n", QDir::toNativeSeparators(logPath).toUtf8().constData());
  HMExportRunner::RunCounts counts;
  QElapsedTimer clock;
  clock.start();
  HMExportThread thread;
  const int status = thread.run(job, log.get(), counts, ZarvoMainWindow::activeWindow());
  if (log) log->close();
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("export: done %1 written %2 failed %3 ms")
                                             .arg(counts.exported)
                                             .arg(counts.failed)
                                             .arg(clock.elapsed()));
  // A cancelled run says nothing more, even when photos failed before.
  if (status == 1007) return 1007;
  if (status != 0) QV_LOG_EVENT(status);
  if (counts.failed > 0) showErrorDialog(counts.exported, counts.failed, logPath);
  return status;
}

void HMExportMgr::showErrorDialog(int exported, int failed, const QString& logPath) {
  const QString text = RunsTr("%1 Photos Exported.\n\n").arg(exported) +
                       RunsTr("There were %1 errors. Press the Show Log button to see the errors.").arg(failed);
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
  if (finished->errorCount() > 0 && finished->status() != 1007 && qApp) {
    const int exported = finished->exportedCount(), failed = finished->errorCount();
    const QString logPath = finished->logPath();
    QMetaObject::invokeMethod(
        qApp, [this, exported, failed, logPath] { showErrorDialog(exported, failed, logPath); }, Qt::QueuedConnection);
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
