// The quick masks' worker: the job on its own thread behind the modal progress, the progress ended
// in a guard on the worker, and the window's wait for the job afterwards.
#include "PCQuickMaskWorker.h"

#include <future>
#include <memory>
#include <thread>

#include "QVLog.h"
#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

namespace {
// The progress's Cancel sets the worker's flag.
void QuickMaskWorkerCancelled(QVProgressRef, void* context, bool cancelled) {
  if (cancelled) static_cast<std::atomic<bool>*>(context)->store(true);
}

// Ends the progress of its run when it goes out of scope, whatever way the job left.
struct QuickMaskProgressEnd {
  int token;
  ~QuickMaskProgressEnd() { ZarvoProgressMgr::sharedInstance()->endProgress(token); }
};
}  // namespace

int PCQuickMaskWorker::run(const QString& title, bool cancelVisible, QWidget* parent, const Job& job,
                           std::chrono::milliseconds longWait) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  progress->setTitle(title);
  const int token = progress->beginProgress(parent, 0);
  progress->setCancelVisible(cancelVisible);
  progress->setCancelEnabled(cancelVisible);
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  QVProgressRef current = progress->copyCurrentProgress();
  if (current) QVProgressAddCancelCB(current, &QuickMaskWorkerCancelled, cancel.get());
  auto promise = std::make_shared<std::promise<int>>();
  std::future<int> result = promise->get_future();
  // A thread of its own (joined here), so every hand-over between the two is one the thread checker
  // sees.
  std::thread worker([job, cancel, token, promise] {
    const QuickMaskProgressEnd end{token};
    int code = 1003;
    try {
      code = job(cancel.get());
    } catch (...) {
      QV_LOG_EVENT(1003);
    }
    promise->set_value(code);
  });
  progress->runProgressIndeterminate(title, token);
  progress->endProgress(token);
  // The loop returns once the worker has ended the progress, so the job is done by now unless
  // something else ended it first: then the window waits for the job, and says so when it is long.
  if (result.wait_for(longWait) == std::future_status::timeout)
    QVLogUTF8("quick mask: the worker still runs %lld ms after its progress ended; waiting for it",
              static_cast<long long>(longWait.count()));
  const int code = result.get();
  worker.join();
  if (current) {
    QVProgressRemoveCancelCB(current, &QuickMaskWorkerCancelled, cancel.get());
    QVProgressRelease(current);
  }
  return code;
}
