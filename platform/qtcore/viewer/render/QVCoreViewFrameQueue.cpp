// A view's frame queue: the waiting job, the workers, the hand-over to the main thread.
#include "render/QVCoreViewFrameQueue.h"

#include <QImage>
#include <QMetaObject>
#include <QObject>

#include "QVCoreTypes.h"
#include "QVThreadPool.h"

QVCoreViewFrameQueue::QVCoreViewFrameQueue(QObject* view) : fView(view) {}

void QVCoreViewFrameQueue::detach() {
  std::lock_guard<std::mutex> guard(fLock);
  fView = nullptr;
  fWaiting.reset();
}

void QVCoreViewFrameQueue::postLocked(const char* method, bool& posted) {
  if (!fView || posted) return;
  posted = true;
  QMetaObject::invokeMethod(fView, method, Qt::QueuedConnection);
}

void QVCoreViewFrameQueue::push(QVCoreViewFrameJob job) {
  std::lock_guard<std::mutex> guard(fLock);
  if (!fView) return;
  fWaiting = std::move(job);
  if (fRunning >= kWorkers) return;
  ++fRunning;
  auto* context = new std::shared_ptr<QVCoreViewFrameQueue>(shared_from_this());
  if (QVThreadPoolPush(&QVCoreViewFrameQueue::Work, context) != 0) {
    delete context;
    --fRunning;
    Result failed;
    failed.epoch = fWaiting->epoch;
    failed.serial = fWaiting->serial;
    failed.code = kQVResultNoMemory;
    fWaiting.reset();
    fResults.push_back(std::move(failed));
    postLocked("frameReady", fResultsPosted);
  }
}

void QVCoreViewFrameQueue::Work(void* context) {
  std::unique_ptr<std::shared_ptr<QVCoreViewFrameQueue>> queue(
      static_cast<std::shared_ptr<QVCoreViewFrameQueue>*>(context));
  (*queue)->run();
}

void QVCoreViewFrameQueue::run() {
  std::unique_lock<std::mutex> lock(fLock);
  for (;;) {
    if (!fWaiting) {  // another worker took the job this one was started for
      --fRunning;
      return;
    }
    QVCoreViewFrameJob job = std::move(*fWaiting);
    fWaiting.reset();
    const Hook hook = fHook;
    std::vector<std::shared_ptr<QVCoreViewFrame>> retired;
    retired.swap(fRetired);
    lock.unlock();
    // A picture of a frame let go, of this frame's size, is written over.
    QImage reuse;
    for (std::shared_ptr<QVCoreViewFrame>& frame : retired)
      if (frame.use_count() == 1 && frame->image.size() == job.region.size()) {
        reuse = std::move(frame->image);
        break;
      }
    retired.clear();
    Result result;
    result.epoch = job.epoch;
    result.serial = job.serial;
    const uint64_t generation = job.image ? job.image->generation() : 0;
    result.code = hook ? hook(generation, job.serial) : 0;
    if (!result.code) {
      auto frame = std::make_shared<QVCoreViewFrame>();
      result.code = QVCoreViewFrame::prepare(job, *frame, std::move(reuse));
      if (!result.code) result.frame = std::move(frame);
    }
    lock.lock();
    if (result.frame) ++fPrepared;
    fResults.push_back(std::move(result));
    // A worker with nothing more to make leaves with its result: the view that takes the result
    // finds the queue idle, and can end the paint requests the result answers.
    const bool last = !fWaiting;
    if (last) --fRunning;
    postLocked("frameReady", fResultsPosted);
    if (last) return;
  }
}

std::vector<QVCoreViewFrameQueue::Result> QVCoreViewFrameQueue::take() {
  std::lock_guard<std::mutex> guard(fLock);
  fResultsPosted = false;
  std::vector<Result> out;
  out.swap(fResults);
  return out;
}

bool QVCoreViewFrameQueue::busy() const {
  std::lock_guard<std::mutex> guard(fLock);
  return fWaiting.has_value() || fRunning > 0;
}

int QVCoreViewFrameQueue::prepared() const {
  std::lock_guard<std::mutex> guard(fLock);
  return fPrepared;
}

void QVCoreViewFrameQueue::setHook(Hook hook) {
  std::lock_guard<std::mutex> guard(fLock);
  fHook = std::move(hook);
}

void QVCoreViewFrameQueue::retire(std::shared_ptr<QVCoreViewFrame> frame) {
  if (!frame) return;
  std::lock_guard<std::mutex> guard(fLock);
  // A view whose frames stop coming keeps one let go at most.
  if (fRetired.size() >= 2) fRetired.erase(fRetired.begin());
  fRetired.push_back(std::move(frame));
}

void QVCoreViewFrameQueue::providerReady() {
  std::lock_guard<std::mutex> guard(fLock);
  postLocked("providerImageReady", fReadyPosted);
}

void QVCoreViewFrameQueue::readyHandled() {
  std::lock_guard<std::mutex> guard(fLock);
  fReadyPosted = false;
}
