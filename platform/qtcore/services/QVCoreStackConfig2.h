// The edit stack's configuration: its start at launch and the shared runner of background stack
// jobs, with the count of those running.
#pragma once

#include <atomic>

class QVBackgroundTaskMgr;

class QVCoreStackConfig2 {
 public:
  static int initialize(QVBackgroundTaskMgr* taskMgr);
  // The shared runner of background stack jobs (heal maps and the like).
  static QVCoreStackConfig2* sharedInstance();
  // Jobs submitted and not finished; any thread.
  int runningJobsCount() const { return fRunning.load(); }
  // A job begins and ends (the runner's own jobs and tests).
  void jobStarted() { ++fRunning; }
  void jobFinished() { --fRunning; }

 private:
  std::atomic<int> fRunning{0};
};
