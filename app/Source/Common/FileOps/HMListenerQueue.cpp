// A listener's work thread and its queue of names, held back while files are being moved.
#include "HMListenerQueue.h"

#include <chrono>
#include <set>
#include <utility>

namespace {

// Every queue, and how many holds are taken (guarded by gListenerQueuesLock).
std::mutex gListenerQueuesLock;
std::set<HMListenerQueue*> gListenerQueues;
int gListenerHolds = 0;

}  // namespace

HMListenerQueue::HMListenerQueue(Handler handler) : fHandler(std::move(handler)) {
  {
    std::lock_guard<std::mutex> lock(gListenerQueuesLock);
    gListenerQueues.insert(this);
  }
  fThread = std::thread([this] { run(); });
}

HMListenerQueue::~HMListenerQueue() {
  stop();
  std::lock_guard<std::mutex> lock(gListenerQueuesLock);
  gListenerQueues.erase(this);
}

void HMListenerQueue::holdAll() {
  std::lock_guard<std::mutex> lock(gListenerQueuesLock);
  ++gListenerHolds;
  for (HMListenerQueue* queue : gListenerQueues) {
    std::unique_lock<std::mutex> own(queue->fLock);
    queue->fHeld = true;
    // The name being handled now is finished first; none is started after.
    queue->fIdle.wait(own, [queue] { return !queue->fBusy; });
  }
}

void HMListenerQueue::releaseAll() {
  std::lock_guard<std::mutex> lock(gListenerQueuesLock);
  if (gListenerHolds == 0 || --gListenerHolds > 0) return;
  for (HMListenerQueue* queue : gListenerQueues) {
    {
      std::lock_guard<std::mutex> own(queue->fLock);
      queue->fHeld = false;
    }
    queue->fWake.notify_all();
  }
}

void HMListenerQueue::add(const QList<QString>& names) {
  bool queued = false;
  {
    std::lock_guard<std::mutex> lock(fLock);
    if (fStop) return;
    for (const QString& name : names) {
      if (name.isEmpty() || fQueued.contains(name)) continue;
      fQueued.insert(name);
      fQueue.append(name);
      queued = true;
    }
  }
  if (queued) fWake.notify_all();
}

void HMListenerQueue::stop() {
  {
    std::lock_guard<std::mutex> lock(fLock);
    fStop = true;
  }
  fWake.notify_all();
  if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id()) fThread.join();
}

bool HMListenerQueue::waitIdle(int ms) {
  std::unique_lock<std::mutex> lock(fLock);
  return fIdle.wait_for(lock, std::chrono::milliseconds(ms),
                        [this] { return (fQueue.isEmpty() || fStop) && !fBusy; });
}

int HMListenerQueue::handledCount() const {
  std::lock_guard<std::mutex> lock(fLock);
  return fHandled;
}

void HMListenerQueue::run() {
  std::unique_lock<std::mutex> lock(fLock);
  while (!fStop) {
    if (fQueue.isEmpty() || fHeld) {
      fIdle.notify_all();
      fWake.wait_for(lock, std::chrono::milliseconds(1000),
                     [this] { return fStop || (!fQueue.isEmpty() && !fHeld); });
      continue;
    }
    // One name at a time, so a hold taken meanwhile waits for one write at most; a name queued
    // again while it is handled is handled again (what it stands for changed since it was read).
    const QString name = fQueue.takeFirst();
    fQueued.remove(name);
    fBusy = true;
    lock.unlock();
    fHandler(name);
    lock.lock();
    fBusy = false;
    ++fHandled;
    fIdle.notify_all();
  }
  fBusy = false;
  fIdle.notify_all();
}
