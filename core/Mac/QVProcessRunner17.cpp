// Main-thread jobs over the main CF run loop, and process watching over pidfds polled by
// one loop on the shared thread pool (running only while something is watched).
#include "QVProcessRunner17.h"

#include <CoreFoundation/CFRunLoop.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "BaseProcessList.h"
#include "CBaseCondition.h"
#include "CBaseMainThreadProcess.h"
#include "CBaseMutex.h"
#include "QVLog.h"
#include "QVThread.h"
#include "QVThreadPool.h"

#ifndef P_PIDFD
#define P_PIDFD 3
#endif

namespace {
// Tells a poster that waits when the run it asked for has finished. Shared by the poster
// and the main thread, so either may let go first.
class RunCompletion : public CBaseCore {
 public:
  RunCompletion() : fLock(new CBaseMutex), fDone(new CBaseCondition) {}
  ~RunCompletion() override {
    fDone->Release();
    fLock->Release();
  }
  void Finish() {
    StMutexLocker lock(fLock->Handle());
    fFinished = true;
    fDone->Signal();
  }
  void Wait() {
    StMutexLocker lock(fLock->Handle());
    while (!fFinished) fDone->Wait(fLock);
  }

 private:
  CBaseMutex* fLock;
  CBaseCondition* fDone;
  bool fFinished = false;
};

void PerformRun(void*) { QVProcessRunner17::Shared()->Run(); }

void PerformRunAndFinish(void* completion) {
  auto* done = static_cast<RunCompletion*>(completion);
  QVProcessRunner17::Shared()->Run();
  done->Finish();
  done->Release();
}
}  // namespace

QVProcessRunner17* QVProcessRunner17::Shared() {
  static QVProcessRunner17* sRunner = new QVProcessRunner17;
  return sRunner;
}

QVProcessRunner17::QVProcessRunner17() : fJobsLock(new CBaseMutex), fWatchLock(new CBaseMutex) {
  fWakeFD = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

int QVProcessRunner17::RunProc(QVMainThreadProc proc, void* context, CFDictionaryRef params, bool wait) {
  QVRef<CBaseMainThreadProcess> job;
  try {
    job = QVRef<CBaseMainThreadProcess>(new CBaseMainThreadProcess(proc, context, params));
  } catch (...) {
    if (params) CFRelease(params);
    throw;
  }
  {
    StMutexLocker lock(fJobsLock->Handle());
    fJobs.push_back(job);
  }
  job = QVRef<CBaseMainThreadProcess>();
  if (!wait) {
    CFRunLoopPerformFunction(CFRunLoopGetMain(), &PerformRun, nullptr);
    return 0;
  }
  if (QVProcessGetIsMainThread()) {
    Run();
    return 0;
  }
  QVRef<RunCompletion> done(new RunCompletion);
  done->AddRef();  // for the main thread
  CFRunLoopPerformFunction(CFRunLoopGetMain(), &PerformRunAndFinish, done.get());
  done->Wait();
  return 0;
}

void QVProcessRunner17::Run() {
  size_t count;
  {
    StMutexLocker lock(fJobsLock->Handle());
    count = fJobs.size();
  }
  // Each job leaves the list before it runs, so that a job which itself posts and waits
  // on the main thread does not run again inside its own nested run.
  for (size_t i = 0; i < count; ++i) {
    QVRef<CBaseMainThreadProcess> job;
    {
      StMutexLocker lock(fJobsLock->Handle());
      if (fJobs.empty()) break;
      job = fJobs.front();
      fJobs.pop_front();
    }
    try {
      job->Run();
    } catch (...) {
      QV_LOG_EVENT(kQVResultUnhandled);
    }
  }
}

int QVProcessRunner17::PendingJobCount() {
  StMutexLocker lock(fJobsLock->Handle());
  return static_cast<int>(fJobs.size());
}

void QVProcessRunner17::WatchProcessPID(pid_t pid, QVProcessTerminationProc proc, void* context) {
  AddWatch(pid, proc, context, false);
}

void QVProcessRunner17::AdoptChild(pid_t pid) { AddWatch(pid, nullptr, nullptr, true); }

void QVProcessRunner17::AddWatch(pid_t pid, QVProcessTerminationProc proc, void* context, bool child) {
  StMutexLocker lock(fWatchLock->Handle());
  auto it = fWatches.find(pid);
  if (it != fWatches.end()) {
    // Already watched: a first termination function joins a child that is being reaped;
    // any later request is ignored.
    if (proc && !it->second.proc)
      it->second.proc = QVRef<CBaseTerminateProcess>(new CBaseTerminateProcess(pid, proc, context));
    if (child) it->second.child = true;
    return;
  }
  if (!child && !BaseProcessIsApplication(pid)) return;
  int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) {
    if (child) QV_LOG_EVENT(kQVResultFailed);  // the child stays unreaped
    return;
  }
  Watch watch;
  watch.pidfd = pidfd;
  watch.child = child;
  if (proc) watch.proc = QVRef<CBaseTerminateProcess>(new CBaseTerminateProcess(pid, proc, context));
  fWatches.emplace(pid, std::move(watch));
  if (!fWatchLoopRunning) {
    fWatchLoopRunning = true;
    int err = QVThreadPoolPush(&QVProcessRunner17::WatchLoop, this);
    if (err != 0) fWatchLoopRunning = false;  // logged by the pool; retried with the next watch
  } else {
    WakeWatchLoop();
  }
}

void QVProcessRunner17::WakeWatchLoop() {
  uint64_t one = 1;
  if (fWakeFD >= 0) (void)!write(fWakeFD, &one, sizeof one);
}

int QVProcessRunner17::WatchCount() {
  StMutexLocker lock(fWatchLock->Handle());
  return static_cast<int>(fWatches.size());
}

void QVProcessRunner17::WatchLoop(void* context) {
  auto* runner = static_cast<QVProcessRunner17*>(context);
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<pid_t> pids;
    {
      StMutexLocker lock(runner->fWatchLock->Handle());
      if (runner->fWatches.empty()) {
        runner->fWatchLoopRunning = false;
        return;
      }
      fds.push_back({runner->fWakeFD, POLLIN, 0});
      pids.push_back(0);
      for (auto& [pid, watch] : runner->fWatches) {
        fds.push_back({watch.pidfd, POLLIN, 0});
        pids.push_back(pid);
      }
    }
    int n = poll(fds.data(), fds.size(), -1);
    if (n < 0) {
      if (errno == EINTR) continue;
      QV_LOG_EVENT(kQVResultFailed);
      QVThreadSleep(100);
      continue;
    }
    if (fds[0].revents & POLLIN) {
      uint64_t value;
      (void)!read(runner->fWakeFD, &value, sizeof value);
    }
    for (size_t i = 1; i < fds.size(); ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Watch ended;
      {
        StMutexLocker lock(runner->fWatchLock->Handle());
        auto it = runner->fWatches.find(pids[i]);
        if (it == runner->fWatches.end() || it->second.pidfd != fds[i].fd) continue;
        ended = std::move(it->second);
        runner->fWatches.erase(it);
      }
      if (ended.child) {
        siginfo_t info{};
        waitid(static_cast<idtype_t>(P_PIDFD), static_cast<id_t>(ended.pidfd), &info, WEXITED | WNOHANG);
      }
      close(ended.pidfd);
      // The watched function runs outside the lock.
      if (ended.proc) {
        try {
          ended.proc->Call();
        } catch (...) {
          QV_LOG_EVENT(kQVResultUnhandled);
        }
      }
    }
  }
}
