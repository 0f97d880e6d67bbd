// A background export: one run of the export runner over its job on a thread of the
// background task manager, with the thread budget the active module leaves it.
#pragma once

#include <QString>

#include <atomic>
#include <mutex>

#include "HMExportJobData.h"
#include "IQVBackgroundTaskMgrImplementation.h"

class HMTaskMgrExportJob : public IQVBackgroundTaskMgrImplementation {
 public:
  // Holds the job (retained) until the task goes.
  explicit HMTaskMgrExportJob(HMExportJobData* job) : fJob(QVRef<HMExportJobData>::Retain(job)) {}
  void setThreads(int threads) { fThreads.store(threads, std::memory_order_relaxed); }
  int threads() const { return fThreads.load(std::memory_order_relaxed); }
  // 1026 without a job or photos, 1005 for no photos or presets; else 0 and the task's size.
  int preflight();
  void run() override;
  int estimatedSize() override { return fSize; }
  // What the run did (read once it has ended).
  int status() const { return fStatus.load(); }
  int exportedCount() const { return fExported.load(); }
  int errorCount() const { return fFailed.load(); }
  // The run's export log (empty when none was made).
  QString logPath() const {
    std::lock_guard<std::mutex> hold(fLogLock);
    return fLogPath;
  }
  // What stopped the run, told once (empty when nothing did).
  QString stopMessage() const {
    std::lock_guard<std::mutex> hold(fLogLock);
    return fStopMessage;
  }

 private:
  QVRef<HMExportJobData> fJob;
  std::atomic<int> fThreads{1};
  int fSize = 0;
  std::atomic<int> fStatus{0};
  std::atomic<int> fExported{0};
  std::atomic<int> fFailed{0};
  mutable std::mutex fLogLock;
  QString fLogPath;
  QString fStopMessage;
};
