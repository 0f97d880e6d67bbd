// The base of every background job: what it runs on a worker thread, how it is asked to stop,
// and the progress object through which it reports and reads the cancel request.
#pragma once

#include <QString>

#include <mutex>

#include "CBaseCore.h"
#include "QVProgress.h"

class QVBackgroundTaskMgr;

class IQVBackgroundTaskMgrImplementation : public CBaseCore {
 public:
  ~IQVBackgroundTaskMgrImplementation() override;

  // The work, on one of the manager's threads. Stages announced through progress() reach the
  // progress widget; a job that sees progress()'s cancel flag stops early.
  virtual void run() = 0;
  // Called (on the cancelling thread) when the job is cancelled; the flag is already set.
  virtual void cancel() {}
  // The job's relative size; the manager does not weigh jobs by it.
  virtual int estimatedSize() { return 0; }

  // The job's progress object from the moment it is added; null before.
  QVProgressRef progress() const { return fProgress; }

  // The text the job list shows in the job's row in place of its stage's (empty: the stage's),
  // from any thread. Once added, the list hears the new text at once, with the current stage.
  void setDisplayText(const QString& text);
  QString displayText() const;

 private:
  friend class QVBackgroundTaskMgr;
  QVProgressRef fProgress = nullptr;  // one reference, set once by the manager
  mutable std::mutex fTextLock;
  QString fDisplayText;  // guarded by fTextLock
};
