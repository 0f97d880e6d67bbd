// The layer pictures' worker thread.
#include "render/QVCoreViewPictureWorker.h"

#include <utility>

#include "QVThreadNice.h"

QVCoreViewPictureWorker::QVCoreViewPictureWorker() {
  fThread = std::thread([this] { run(); });
}

QVCoreViewPictureWorker::~QVCoreViewPictureWorker() {
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard<std::mutex> lock(fLock);
    fStop = true;
    dropped.swap(fTasks);
  }
  fWake.notify_all();
  dropped.clear();  // what the waiting tasks hold goes now, not after the running one
  fThread.join();
}

void QVCoreViewPictureWorker::push(std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard<std::mutex> lock(fLock);
    fTasks.push_back(std::move(task));
  }
  fWake.notify_one();
}

void QVCoreViewPictureWorker::run() {
  QVLowerThreadPriority(kNiceSteps);
  std::unique_lock<std::mutex> lock(fLock);
  for (;;) {
    fWake.wait(lock, [this] { return fStop || !fTasks.empty(); });
    if (fStop) return;
    std::function<void()> task = std::move(fTasks.front());
    fTasks.pop_front();
    lock.unlock();
    task();
    task = nullptr;  // what it holds goes before the next wait
    lock.lock();
  }
}
