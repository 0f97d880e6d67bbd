// How a job is added to the background task manager: its name (by which it is shown and
// cancelled), its kind and step count, and the callback that hears of its end.
#pragma once

#include <QString>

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
  // Called once on the worker thread when the job has ended, also when it was cancelled
  // before it began (then run() was never called).
  std::function<void(IQVBackgroundTaskMgrImplementation*)> completion;
};
