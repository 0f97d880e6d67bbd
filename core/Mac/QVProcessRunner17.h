// The process runner: the one object behind main-thread jobs (drained by the main run
// loop) and behind watching other processes for their end (pidfd and poll).
#pragma once

#include <sys/types.h>

#include <deque>
#include <map>

#include "CBaseCore.h"
#include "QVProcess.h"

class CBaseMainThreadProcess;
class CBaseMutex;

// One watch: the function to call, with its context, when the process ends.
class CBaseTerminateProcess : public CBaseCore {
 public:
  CBaseTerminateProcess(pid_t pid, QVProcessTerminationProc proc, void* context)
      : fPID(pid), fProc(proc), fContext(context) {}
  void Call() { fProc(fContext); }
  pid_t PID() const { return fPID; }

 private:
  pid_t fPID;
  QVProcessTerminationProc fProc;
  void* fContext;
};

class QVProcessRunner17 {
 public:
  static QVProcessRunner17* Shared();

  // Queues a main-thread job and asks the main run loop to run the pending jobs; with
  // wait, returns only after they have run (at once when called on the main thread).
  // Takes over params.
  int RunProc(QVMainThreadProc proc, void* context, CFDictionaryRef params, bool wait);
  // On the main thread: runs the jobs pending when it starts, in the order posted.
  void Run();
  int PendingJobCount();

  // Calls proc(context) once when pid ends. A process that does not run, is not one of
  // this user's, or is already watched, is ignored.
  void WatchProcessPID(pid_t pid, QVProcessTerminationProc proc, void* context);
  // Takes a child this process launched, so that it is reaped when it ends.
  void AdoptChild(pid_t pid);
  int WatchCount();

 private:
  QVProcessRunner17();
  struct Watch {
    int pidfd = -1;
    QVRef<CBaseTerminateProcess> proc;  // null while only reaping
    bool child = false;
  };
  // Adds or completes a watch under the watch lock and makes sure the loop runs.
  void AddWatch(pid_t pid, QVProcessTerminationProc proc, void* context, bool child);
  static void WatchLoop(void* runner);
  void WakeWatchLoop();

  CBaseMutex* fJobsLock;
  std::deque<QVRef<CBaseMainThreadProcess>> fJobs;

  CBaseMutex* fWatchLock;
  std::map<pid_t, Watch> fWatches;
  bool fWatchLoopRunning = false;
  int fWakeFD = -1;  // eventfd that wakes the watch loop for new watches
};
