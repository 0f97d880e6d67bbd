// The model adaptor's preview job thread.
#include "BRModelAdapterPreviewThread.h"

#include "BRModelAdaptor.h"

size_t qHash(const _BRModelAdapterPreviewThreadJobEntry& entry, size_t seed) noexcept { return qHash(entry.key, seed); }

BRModelAdapterPreviewThread::BRModelAdapterPreviewThread(BRModelAdaptor* adaptor)
    : BRModelAdapterPreviewThread(Handler([adaptor](const Job& job) {
        adaptor->queuePreviewImpl(job.key, job.size, job.transforms, job.context, job.flag, job.text, job.flag2);
      })) {}

BRModelAdapterPreviewThread::BRModelAdapterPreviewThread(Handler handler) : fHandler(std::move(handler)) {
  setObjectName(QStringLiteral("BRModelAdapterPreviewThread"));
  start(QThread::InheritPriority);
}

BRModelAdapterPreviewThread::~BRModelAdapterPreviewThread() {
  // The owner shuts the thread down first; this only makes sure nothing runs on a freed object.
  shutdown();
}

void BRModelAdapterPreviewThread::queueJob(const QVExploreKey& key, const QSize& size, const QSet<QString>& transforms,
                                           ZarvoBrowserRenderContext* context, bool flag, const QString& text,
                                           bool flag2) {
  if (isShutdown()) return;
  {
    std::unique_lock<std::mutex> lock(fLock);
    // Checked again under the lock: a job let in after shutdown emptied the set would stay
    // pending for good.
    if (isShutdown()) return;
    for (const Job& pending : std::as_const(fJobs))
      if (pending.key.compare(key) && pending.context == context) return;
    Job job;
    job.key = key;
    job.size = size;
    job.transforms = transforms;
    job.context = context;
    job.flag = flag;
    job.text = text;
    job.flag2 = flag2;
    // The same key and size from another context: the pending entry stays.
    if (fJobs.contains(job)) return;
    fJobs.insert(job);
    fJobsAccepted.fetch_add(1, std::memory_order_relaxed);
    // Under the lock: a wake-up sent after it could reach a thread that has already taken this
    // job and gone back to sleep, and wake it for nothing.
    fWake.notify_one();
  }
}

void BRModelAdapterPreviewThread::clear() {
  std::unique_lock<std::mutex> lock(fLock);
  fJobs.clear();
}

void BRModelAdapterPreviewThread::forgetContext(ZarvoBrowserRenderContext* context) {
  if (!context) return;
  std::unique_lock<std::mutex> lock(fLock);
  for (QSet<Job>* jobs : {&fJobs, &fBatch})
    jobs->removeIf([context](const Job& job) { return job.context == context; });
  if (QThread::currentThread() == this) return;
  fRunningChanged.wait(lock, [this, context] { return !fRunning || fRunningContext != context; });
}

void BRModelAdapterPreviewThread::shutdown() {
  {
    std::unique_lock<std::mutex> lock(fLock);
    fShutdown.store(true, std::memory_order_release);
    fJobs.clear();
    fBatch.clear();
  }
  fWake.notify_all();
  if (QThread::currentThread() == this) return;
  {
    std::unique_lock<std::mutex> lock(fLock);
    fEndedChanged.wait(lock, [this] { return fEnded; });
  }
  wait();
}

int BRModelAdapterPreviewThread::pendingCountForTesting() const {
  std::unique_lock<std::mutex> lock(fLock);
  return static_cast<int>(fJobs.size());
}

void BRModelAdapterPreviewThread::run() {
  // Not niced: the thread only turns cell requests into the service's jobs, and every first
  // picture waits for it; a niced thread on a busy machine handed them over hundreds of ms late.
  // The render itself runs on the service's niced workers.
  while (!isShutdown()) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(fLock);
      // No time-out: an idle grid's thread sleeps until a job or the shut-down wakes it, and a
      // job already pending is taken at once.
      while (fBatch.isEmpty() && fJobs.isEmpty() && !isShutdown()) {
        fWake.wait(lock);
        fWakeups.fetch_add(1, std::memory_order_relaxed);
      }
      if (isShutdown()) break;
      if (fBatch.isEmpty()) fBatch.swap(fJobs);
      // One job at a time from the batch: a context that goes away takes its jobs out meanwhile.
      const auto first = fBatch.cbegin();
      job = *first;
      fBatch.erase(first);
      fRunning = true;
      fRunningContext = job.context;
    }
    fHandler(job);
    fJobsRun.fetch_add(1, std::memory_order_relaxed);
    {
      std::lock_guard<std::mutex> lock(fLock);
      fRunning = false;
      fRunningContext = nullptr;
    }
    fRunningChanged.notify_all();
  }
  std::lock_guard<std::mutex> lock(fLock);
  fEnded = true;
  fEndedChanged.notify_all();
}
