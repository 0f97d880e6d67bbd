// Minimal CFRunLoop: one per thread, a queue of functions to run on that thread, run,
// stop and wake-up. The main run loop hands its functions to the Qt event loop while a
// QCoreApplication exists, and runs nested Qt event loops for CFRunLoopRunInMode.
#include <CoreFoundation/CFRunLoop.h>

#include "CFInternal.h"

#include <sys/syscall.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

using namespace zcf;

const CFRunLoopMode kCFRunLoopDefaultMode = CFSTR("kCFRunLoopDefaultMode");
const CFRunLoopMode kCFRunLoopCommonModes = CFSTR("kCFRunLoopCommonModes");

namespace {

// ctx is passed through untouched and not owned, so whoever queues the job must keep it valid
// until fn has run.
struct Job {
  void (*fn)(void*);
  void* ctx;
};

// A nested Qt event loop run by CFRunLoopRunInMode on the main thread.
struct QtFrame {
  // Points to the event loop on the stack of runQt, which takes the frame off qtFrames before it
  // returns.
  QEventLoop* loop;
  bool returnAfterSourceHandled;
  bool handled = false;
  bool stopped = false;
};

}  // namespace

struct __CFRunLoop final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDRunLoop;
  explicit __CFRunLoop(bool main) : Object(kTypeID, main), isMain(main) {}
  void describe(QString& out, int, bool) const override {
    out += QStringLiteral("<CFRunLoop ") + describePointer(this) +
           (isMain ? QStringLiteral(" main>") : QStringLiteral(">"));
  }

  const bool isMain;
  // Guards queue, modes and the two request flags. It is not recursive and is released while a job
  // runs, because jobs may call back into the functions below.
  std::mutex lock;
  std::condition_variable wake;
  std::deque<Job> queue;
  std::vector<CFRunLoopMode> modes;  // modes of the active runs, innermost last
  // Stays set when no run is active, so the next run returns kCFRunLoopRunStopped at once. The run
  // that sees it clears it, so one request ends one run.
  bool stopRequested = false;
  bool wakeRequested = false;
  std::atomic<bool> waiting{false};
  // Main run loop only, touched on the main thread only.
  std::vector<QtFrame*> qtFrames;
  // Follows the size of qtFrames, so that CFRunLoopStop can tell from another thread whether a
  // nested run is active without touching the vector.
  std::atomic<int> qtDepth{0};
};

namespace {

// On Linux the first thread of a process has a thread id equal to the process id.
bool onMainThread() { return syscall(SYS_gettid) == getpid(); }

__CFRunLoop* mainLoop() {
  static auto* loop = new __CFRunLoop(true);  // constant: lives for the process
  return loop;
}

struct ThreadLoopHolder {
  __CFRunLoop* loop = nullptr;
  // Runs at thread exit and drops the thread's reference; another thread that keeps the pointer
  // longer needs its own CFRetain.
  ~ThreadLoopHolder() {
    if (loop) CFRelease(loop);
  }
};

thread_local ThreadLoopHolder tThreadLoop;

__CFRunLoop* loopOf(CFTypeRef cf) { return cast<__CFRunLoop>(cf); }

// Runs a job posted to Qt, then ends the innermost nested run that waits for one job.
void runPostedJob(Job job) {
  job.fn(job.ctx);
  __CFRunLoop* rl = mainLoop();
  // Looked up after the job has run: nested runs started by the job have removed their frames by
  // then, so the last one is the run that delivered this job. The list is empty when the
  // application's own event loop delivered it.
  if (!rl->qtFrames.empty()) {
    QtFrame* frame = rl->qtFrames.back();
    frame->handled = true;
    if (frame->returnAfterSourceHandled) frame->loop->quit();
  }
}

void postToQt(QCoreApplication* app, Job job) {
  // The queued connection defers the job even when the caller is on the main thread, so it does
  // not run under the caller's lock. The lambda copies the job because drainToQt pops the original
  // right afterwards.
  QMetaObject::invokeMethod(
      app, [job] { runPostedJob(job); }, Qt::QueuedConnection);
}

// Moves jobs queued before the Qt application existed to the Qt event loop; rl->lock held.
void drainToQt(__CFRunLoop* rl, QCoreApplication* app) {
  while (!rl->queue.empty()) {
    postToQt(app, rl->queue.front());
    rl->queue.pop_front();
  }
}

CFRunLoopRunResult runQt(__CFRunLoop* rl, CFRunLoopMode mode, CFTimeInterval seconds, bool returnAfter) {
  QCoreApplication* app = QCoreApplication::instance();
  QEventLoop loop;
  QtFrame frame{&loop, returnAfter};
  {
    // Under the lock so that CFRunLoopStop sees either the pending flag or this run.
    std::lock_guard<std::mutex> guard(rl->lock);
    if (rl->stopRequested) {
      rl->stopRequested = false;
      return kCFRunLoopRunStopped;
    }
    drainToQt(rl, app);
    rl->modes.push_back(mode);
    rl->qtFrames.push_back(&frame);
    rl->qtDepth.fetch_add(1);
  }
  bool timedOut = false;
  // A zero or negative time makes one pass over the events already pending and does not wait.
  if (seconds <= 0) {
    loop.processEvents(QEventLoop::AllEvents);
    timedOut = true;
  } else {
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      timedOut = true;
      loop.quit();
    });
    // The limit keeps the interval within a 32-bit count of milliseconds: 2e6 seconds are 2e9 ms,
    // below 2147483647. From there on no timer is started and the run lasts until something quits
    // the loop. Adding 0.5 rounds to the nearest millisecond.
    if (seconds < 2e6) timer.start(std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0 + 0.5)));
    loop.exec();
  }
  {
    std::lock_guard<std::mutex> guard(rl->lock);
    rl->qtDepth.fetch_sub(1);
    rl->qtFrames.pop_back();
    rl->modes.pop_back();
  }
  // A stop takes precedence over a handled job or a timeout that happened in the same run.
  if (frame.stopped) return kCFRunLoopRunStopped;
  if (frame.handled && returnAfter) return kCFRunLoopRunHandledSource;
  if (seconds <= 0 && !frame.handled) return kCFRunLoopRunFinished;
  return timedOut ? kCFRunLoopRunTimedOut : kCFRunLoopRunHandledSource;
}

CFRunLoopRunResult runQueue(__CFRunLoop* rl, CFRunLoopMode mode, CFTimeInterval seconds, bool returnAfter) {
  using Clock = std::chrono::steady_clock;
  // 1e9 seconds are 1e18 ns and still fit a 64-bit nanosecond clock, while the 1e10 from
  // CFRunLoopRun would overflow it. Longer times therefore wait without a deadline.
  const bool unbounded = seconds > 1e9;
  const Clock::time_point deadline = unbounded
                                         ? Clock::time_point::max()
                                         : Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                              std::chrono::duration<double>(seconds > 0 ? seconds : 0));
  std::unique_lock<std::mutex> guard(rl->lock);
  if (rl->stopRequested) {
    rl->stopRequested = false;
    return kCFRunLoopRunStopped;
  }
  rl->modes.push_back(mode);
  bool handledAny = false;
  CFRunLoopRunResult result;
  while (true) {
    // Tested before the queue on every round, so a job that stops the loop is the last one to run;
    // the jobs behind it stay queued for a later run.
    if (rl->stopRequested) {
      rl->stopRequested = false;
      result = kCFRunLoopRunStopped;
      break;
    }
    if (!rl->queue.empty()) {
      Job job = rl->queue.front();
      rl->queue.pop_front();
      // The job is copied and removed before unlocking, since it may queue more work, stop the
      // loop or start a nested run, and each of these takes the lock.
      guard.unlock();
      job.fn(job.ctx);
      guard.lock();
      handledAny = true;
      if (returnAfter) {
        result = kCFRunLoopRunHandledSource;
        break;
      }
      continue;
    }
    // Reached only with an empty queue. With zero seconds and two queued jobs both run and the
    // result is TimedOut; with none it is Finished. If returnAfter is set, the first job already
    // ended the run.
    if (seconds <= 0) {
      result = handledAny ? kCFRunLoopRunTimedOut : kCFRunLoopRunFinished;
      break;
    }
    if (Clock::now() >= deadline) {
      result = kCFRunLoopRunTimedOut;
      break;
    }
    rl->waiting = true;
    // Testing the flags as well as the queue means that a wake-up or stop sent before the wait
    // begins is not lost, and that spurious wake-ups are ignored.
    auto ready = [rl] { return rl->stopRequested || rl->wakeRequested || !rl->queue.empty(); };
    if (unbounded)
      rl->wake.wait(guard, ready);
    else
      rl->wake.wait_until(guard, deadline, ready);
    rl->waiting = false;
    // A bare wake-up only causes another round: stop, queue and deadline are checked again, and
    // the wait resumes if nothing has changed.
    rl->wakeRequested = false;
  }
  rl->modes.pop_back();
  return result;
}

}  // namespace

CFTypeID CFRunLoopGetTypeID(void) { return kCFTypeIDRunLoop; }

CFRunLoopRef CFRunLoopGetMain(void) { return mainLoop(); }

CFRunLoopRef CFRunLoopGetCurrent(void) {
  if (onMainThread()) return mainLoop();
  if (!tThreadLoop.loop) tThreadLoop.loop = new __CFRunLoop(false);
  return tThreadLoop.loop;
}

CFRunLoopMode CFRunLoopCopyCurrentMode(CFRunLoopRef rl) {
  __CFRunLoop* loop = loopOf(rl);
  if (!loop) return nullptr;
  std::lock_guard<std::mutex> guard(loop->lock);
  // Retained under the lock, so the caller owns a reference and must release it. The result is
  // null when no run is active.
  return loop->modes.empty() ? nullptr : static_cast<CFRunLoopMode>(CFRetain(loop->modes.back()));
}

CFRunLoopRunResult CFRunLoopRunInMode(CFRunLoopMode mode, CFTimeInterval seconds, Boolean returnAfterSourceHandled) {
  __CFRunLoop* rl = static_cast<__CFRunLoop*>(CFRunLoopGetCurrent());
  if (!mode) mode = kCFRunLoopDefaultMode;
  // Qt takes over only on the thread that owns the application object; otherwise the loop's own
  // queue is served. In both cases mode is recorded for CFRunLoopCopyCurrentMode and does not
  // select which jobs run.
  if (rl->isMain && QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
    return runQt(rl, mode, seconds, returnAfterSourceHandled);
  return runQueue(rl, mode, seconds, returnAfterSourceHandled);
}

void CFRunLoopRun(void) {
  while (true) {
    // 1e10 seconds lie above the limits in runQt and runQueue, so neither sets a timeout. A run
    // that ends for a reason other than a stop is started again.
    CFRunLoopRunResult r = CFRunLoopRunInMode(kCFRunLoopDefaultMode, 1e10, false);
    if (r == kCFRunLoopRunStopped || r == kCFRunLoopRunFinished) break;
  }
}

Boolean CFRunLoopIsWaiting(CFRunLoopRef rl) {
  __CFRunLoop* loop = loopOf(rl);
  return loop && loop->waiting.load();
}

void CFRunLoopWakeUp(CFRunLoopRef rl) {
  __CFRunLoop* loop = loopOf(rl);
  if (!loop) return;
  std::lock_guard<std::mutex> guard(loop->lock);
  loop->wakeRequested = true;
  loop->wake.notify_all();
}

void CFRunLoopStop(CFRunLoopRef rl) {
  __CFRunLoop* loop = loopOf(rl);
  if (!loop) return;
  std::lock_guard<std::mutex> guard(loop->lock);
  QCoreApplication* app = loop->isMain ? QCoreApplication::instance() : nullptr;
  if (app && loop->qtDepth.load() > 0) {
    // Ends the innermost nested run from the main thread itself.
    QMetaObject::invokeMethod(
        app,
        [] {
          __CFRunLoop* m = mainLoop();
          if (m->qtFrames.empty()) {
            // The nested run ended before this event arrived, so the request is left pending for
            // the next run.
            std::lock_guard<std::mutex> inner(m->lock);
            m->stopRequested = true;
            return;
          }
          m->qtFrames.back()->stopped = true;
          m->qtFrames.back()->loop->quit();
        },
        Qt::QueuedConnection);
    return;
  }
  loop->stopRequested = true;
  loop->wake.notify_all();
}

void CFRunLoopPerformFunction(CFRunLoopRef rl, void (*fn)(void* ctx), void* ctx) {
  __CFRunLoop* loop = loopOf(rl);
  if (!loop || !fn) {
    warn("CFRunLoopPerformFunction", "NULL run loop or function");
    return;
  }
  std::lock_guard<std::mutex> guard(loop->lock);
  QCoreApplication* app = loop->isMain ? QCoreApplication::instance() : nullptr;
  if (app) {
    // Older jobs go first, which keeps the order in which they were queued.
    drainToQt(loop, app);
    postToQt(app, Job{fn, ctx});
    return;
  }
  loop->queue.push_back(Job{fn, ctx});
  loop->wake.notify_all();
}
