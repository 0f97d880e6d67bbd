// The quick masks' worker: the pass on its own thread behind the modal progress, the progress
// ended in a guard on the thread, and the window's wait for the thread afterwards.
#include "HMQuickMaskThread.h"

#include <QDeadlineTimer>

#include <memory>
#include <utility>

#include "QVLog.h"
#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

namespace {
// The progress's Cancel sets the thread's flag.
void QuickMaskThreadCancelled(QVProgressRef, void* context, bool cancelled) {
  if (cancelled) static_cast<std::atomic<bool>*>(context)->store(true);
}

// Ends the progress of its pass when it goes out of scope, whatever way the pass left.
struct QuickMaskProgressEnd {
  int token;
  ~QuickMaskProgressEnd() { ZarvoProgressMgr::sharedInstance()->endProgress(token); }
};
}  // namespace

HMQuickMaskThread::HMQuickMaskThread(Job job, int progressID) : fJob(std::move(job)), fProgressID(progressID) {}

HMQuickMaskThread::~HMQuickMaskThread() {
  // Never destroyed while it runs: a pass's owner has waited for it.
  wait();
  const std::lock_guard<std::mutex> lock(fLock);
}

int HMQuickMaskThread::result() const {
  const std::lock_guard<std::mutex> lock(fLock);
  return fResult;
}

void HMQuickMaskThread::run() {
  int code = 1003;
  {
    const QuickMaskProgressEnd end{fProgressID};
    try {
      code = fJob ? fJob(&fCancel) : 1003;
    } catch (...) {
      QV_LOG_EVENT(1003);
    }
  }
  // The thread's last act: what the window reads once the wait is over.
  const std::lock_guard<std::mutex> lock(fLock);
  fResult = code;
}

int HMQuickMaskThread::runPass(const QString& title, bool cancelVisible, QWidget* parent, const Job& job,
                               std::chrono::milliseconds longWait) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(title);
  const int token = progress->beginProgress(parent, 0);
  progress->setCancelVisible(cancelVisible);
  progress->setCancelEnabled(cancelVisible);
  // Made for this pass and gone with it; its end is what the wait below sees.
  auto thread = std::make_unique<HMQuickMaskThread>(job, token);
  QVProgressRef current = progress->copyCurrentProgress();
  if (current) QVProgressAddCancelCB(current, &QuickMaskThreadCancelled, thread->cancelFlag());
  thread->start();
  progress->runProgressIndeterminate(title, token);
  progress->endProgress(token);
  // The loop returns once the thread has ended the progress, so the pass is done by now unless
  // something else ended it first: then the window waits for the thread, and says so when it is long.
  if (!thread->wait(QDeadlineTimer(longWait))) {
    QVLogUTF8("quick mask: the worker still runs %lld ms after its progress ended; waiting for it",
              static_cast<long long>(longWait.count()));
    thread->wait();
  }
  const int code = thread->result();
  if (current) {
    QVProgressRemoveCancelCB(current, &QuickMaskThreadCancelled, thread->cancelFlag());
    QVProgressRelease(current);
  }
  return code;
}
