// What the background task manager reports to: the jobs it adds and removes and their
// progress, from any of its threads, and which manager the receiver now belongs to.
#pragma once

#include <QString>

#include "CBaseCore.h"

class QVBackgroundTaskMgr;

class IQVBackgroundTaskProgressWidget : public CBaseCore {
 public:
  // The manager that registered this receiver (null when it let go of it). Called on the
  // thread that registers; the receiver may keep a reference.
  virtual void setTaskMgr(QVBackgroundTaskMgr* mgr) = 0;
  // A job was queued: its name, its step count and whether it may be cancelled.
  virtual void addJob(const QString& name, int stepCount, bool cancelable) = 0;
  // A job has ended (run, cancelled or never started).
  virtual void removeJob(const QString& name) = 0;
  // A job reached done of total steps; text is its stage name, empty when it has none.
  virtual void progressUpdate(const QString& name, int done, int total, const QString& text) = 0;
};
