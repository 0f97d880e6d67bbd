// The simple batch: a job per file on as many workers as there are processors, the progress
// window over the host's window, the written files in the order they finished.
#include "HMSimpleBatchMgr.h"

#include <QCoreApplication>

#include <mutex>
#include <thread>
#include <vector>

#include "HMConduitFileOptions.h"
#include "HMPluginWizardFileDesc.h"
#include "HMPluginWizardFileDescs.h"
#include "HMSimpleBatchJob.h"
#include "HMSimpleBatchResult.h"
#include "HMThreadedProgressCmd.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVQtCF.h"

int HMSimpleBatchMgr::initialize(QWidget* parent) {
  sCalls.append(QStringLiteral("initialize"));
  fParent = parent;
  return sInitializeResult;
}

int HMSimpleBatchMgr::applyPresetCopy(HMPluginWizardFileDescs& files, const QString& presetType, CFDataRef presetData,
                                      HMConduitFileOptions& fileOptions, HMSimpleBatchResult*& result) {
  sCalls.append(QStringLiteral("applyPresetCopy %1 %2 %3")
                    .arg(files.size())
                    .arg(presetType.isEmpty() ? QStringLiteral("-") : presetType)
                    .arg(presetData ? qlonglong(CFDataGetLength(presetData)) : -1));
  if (sApplyResult != 0) return sApplyResult;
  if (!result) result = new HMSimpleBatchResult;
  if (files.isEmpty()) return 0;
  fCancel.store(false);
  const QByteArray preset = presetData ? QVQtCF::toByteArray(presetData) : QByteArray();
  std::vector<QVRef<HMSimpleBatchJob>> jobs;
  for (int i = 0; i < files.size(); ++i) {
    HMPluginWizardFileDesc* desc = files.at(i);
    jobs.emplace_back(new HMSimpleBatchJob(desc->path, desc->writePathText(), presetType, preset, fileOptions));
  }
  const HMSimpleBatchJob::Writer writer = [this](QVCoreStackDocCtrlr* controller, const QVQtPath& readPath,
                                                 const QString& writePathText, const HMConduitFileOptions& options,
                                                 QVQtPath& outWritten) {
    return fWrite ? fWrite(controller, readPath, writePathText, QVQtPath(), options, nullptr, outWritten) : 1005;
  };
  HMSimpleBatchResult* collected = result;
  const auto work = [&](QVProgressRef progress) {
    std::mutex lock;
    size_t next = 0, done = 0;
    bool cancelled = false;
    auto worker = [&] {
      for (;;) {
        size_t index = 0;
        {
          std::lock_guard<std::mutex> hold(lock);
          if (next >= jobs.size() || cancelled) return;
          index = next++;
        }
        HMSimpleBatchJob* job = jobs[index].get();
        const int err = job->run(writer, progress);
        std::lock_guard<std::mutex> hold(lock);
        (void)err;
        ++done;
        if (fCancel.load() || (progress && (QVProgressDoProgressUpdateStage(progress, int32_t(done)) == 1007 ||
                                            QVProgressGetCancel(progress))))
          cancelled = true;
      }
    };
    if (progress) {
      QVQtCF::Ref<CFStringRef> stage(QVQtCF::createString(QString()));
      QVProgressDoProgressBeginStage(progress, 0, stage.get(), int32_t(jobs.size()));
    }
    // Each job renders on every processor; under the progress window (the work on a thread of
    // its own) a few side by side keep them busy between renders. Without a window the files are
    // written one after another on this thread, as the edit documents' saver asks there.
    const int workers =
        fParent ? int(std::min<size_t>(jobs.size(), size_t(std::max(1, int(QVProcessGetNumProcessors()) / 4)))) : 1;
    std::vector<std::thread> pool;
    for (int i = 1; i < workers; ++i) pool.emplace_back(worker);
    worker();
    for (std::thread& thread : pool) thread.join();
    // The files written in the host's order, whichever finished first.
    for (const QVRef<HMSimpleBatchJob>& job : jobs)
      if (job->result() == 0 && !job->resultPath().isEmpty()) collected->addOutputFile(job->resultPath());
    return cancelled ? 1007 : 0;
  };
  int err = 0;
  if (fParent) {
    HMThreadedProgressCmd command;
    command.setObjectName(QStringLiteral("Simple Batch"));
    command.setCancelEnabled(true);
    err = command.execute(QCoreApplication::translate("HMSimpleBatchMgr", "Processing"), false, work, fParent);
  } else {
    err = work(nullptr);
  }
  result->setError(err);
  return err;
}
