// The batch manager: one current job, its preparation, its run under the progress window.
#include "HMBatchMgr.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>

#include "HMThreadedProgressCmd.h"
#include "QVLog.h"
#include "QVStandInJournal.h"

const QString HMBatchMgr::kQueueName = QStringLiteral("BatchMgr");

HMBatchMgr* HMBatchMgr::sharedInstance() {
  static HMBatchMgr sManager;
  return &sManager;
}

int HMBatchMgr::initialize() {
  if (fCurrent) {
    fCurrent->Release();
    fCurrent = nullptr;
  }
  return QVStandInJournal::started(QStringLiteral("HMBatchMgr"), QStringLiteral("HMBatchMgr::initialize"));
}

int HMBatchMgr::runJob(HMBatchJob* job, QWidget* parent) {
  if (!job) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  QVRef<HMBatchJob> held(job);
  if (isRunning()) {
    QVLogUTF8("Batch: a batch is running; another one is not started.\n");
    return kBusy;
  }
  if (int err = job->prepare()) return err;
  if (job->fileCount() == 0) {
    // Nothing to do: the result still tells what was found.
    job->run(nullptr);
    return 0;
  }
  job->AddRef();
  fCurrent = job;
  int err = 0;
  if (parent) {
    HMThreadedProgressCmd command;
    command.setObjectName(kQueueName);
    command.setCancelEnabled(true);
    err = command.execute(
        QCoreApplication::translate("HMBatchMgr", "Batch"), false,
        [job](QVProgressRef progress) { return job->run(progress); }, parent);
  } else {
    err = job->run(nullptr);
  }
  const bool cancelled = cancelOverride(err == 1007);
  fCurrent->Release();
  fCurrent = nullptr;
  emit batchComplete(cancelled);
  return err;
}

bool HMBatchMgr::cancelOverride(bool userCancelled) const {
  if (userCancelled) return true;
  HMBatchParams* params = fCurrent ? fCurrent->batchParams() : nullptr;
  return params && params->silentRun() && params->dest() != HMBatchParams::kDestReplaceSource;
}

void HMBatchMgr::externalCancel() {
  if (fCurrent) fCurrent->externalCancel();
}

int HMBatchMgr::openFolder(const QVQtPath& folder) {
  if (folder.isEmpty()) return 0;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(folder.path())) ? 0 : -1;
}
