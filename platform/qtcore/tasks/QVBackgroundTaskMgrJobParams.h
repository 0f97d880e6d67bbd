// How a job is added to the background task manager: its name (by which it is shown and
// cancelled), its kind and step count, the client that added it, its thread share, and the
// callback that hears of its end.
#pragma once

#include <QString>

#include <cstdint>

#include <functional>

#include "CBaseCore.h"

class IQVBackgroundTaskMgrImplementation;

class QVBackgroundTaskMgrJobParams : public CBaseCore {
 public:
  QString name;
  QString type;
  // Announced to the progress widget when the job is added.
  int stepCount = 0;
  bool cancelable = true;
  // A quit while the job has not ended asks the user first (runningJobsAskingAtQuit counts it).
  // The window's own work that the user did not start (the listing of the browse grid) sets it
  // false: it is cancelled at quit without a question.
  bool askAtQuit = true;
  // The client that added the job (QVBackgroundTaskMgr::makeClientID; -1: none), by which a
  // client cancels its own jobs.
  int32_t clientID = -1;
  // The threads the job means to use and its share among jobs of its kind; kept for the
  // client, the manager runs one job per worker.
  int threadCount = 1;
  int threadShare = 0;
  // Called once on the worker thread when the job has ended, also when it was cancelled
  // before it began (then run() was never called).
  std::function<void(IQVBackgroundTaskMgrImplementation*)> completion;
};
