// The model adaptor's preview job thread: cell requests the grid makes on the main thread are
// queued here (one per photo and render context) and turned into preview-service requests.
#pragma once

#include <QSet>
#include <QSize>
#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "QVExploreKey.h"

class BRModelAdaptor;
class ZarvoBrowserRenderContext;

// One pending request. Two entries are the same when their keys and sizes are equal.
struct _BRModelAdapterPreviewThreadJobEntry {
  QVExploreKey key;
  QSize size{-1, -1};
  QSet<QString> transforms;
  ZarvoBrowserRenderContext* context = nullptr;
  bool flag = false;
  QString text;
  bool flag2 = false;

  bool operator==(const _BRModelAdapterPreviewThreadJobEntry& other) const {
    return key.compare(other.key) && size == other.size;
  }
};
size_t qHash(const _BRModelAdapterPreviewThreadJobEntry& entry, size_t seed = 0) noexcept;

class BRModelAdapterPreviewThread : public QThread {
 public:
  using Job = _BRModelAdapterPreviewThreadJobEntry;
  // What runs each job on the thread (the adaptor's queuePreviewImpl).
  using Handler = std::function<void(const Job&)>;

  // Starts at once (inherited priority) and runs the adaptor's queuePreviewImpl for each job.
  explicit BRModelAdapterPreviewThread(BRModelAdaptor* adaptor);
  // The same with another handler (tests).
  explicit BRModelAdapterPreviewThread(Handler handler);
  ~BRModelAdapterPreviewThread() override;

  // Main thread. Adds a job unless one for the key and render context is pending; a job for the
  // key and size from another context keeps the one pending. Ignored after shutdown.
  void queueJob(const QVExploreKey& key, const QSize& size, const QSet<QString>& transforms,
                ZarvoBrowserRenderContext* context, bool flag, const QString& text, bool flag2);
  // Drops every pending job (a batch already taken completes).
  void clear();
  // Main thread. Drops the jobs of a render context that goes away and waits while one of them
  // runs: no job touches the context afterwards.
  void forgetContext(ZarvoBrowserRenderContext* context);
  // Refuses new jobs, drops the pending ones and waits until the thread has ended.
  void shutdown();
  bool isShutdown() const { return fShutdown.load(std::memory_order_acquire); }

  // Tests: pending jobs, how often the thread woke from its wait, and jobs handed to the handler.
  int pendingCountForTesting() const;
  int64_t wakeupsForTesting() const { return fWakeups.load(std::memory_order_relaxed); }
  int64_t jobsRunForTesting() const { return fJobsRun.load(std::memory_order_relaxed); }
  int64_t jobsAcceptedForTesting() const { return fJobsAccepted.load(std::memory_order_relaxed); }

 protected:
  void run() override;

 private:
  QSet<Job> fJobs;
  // The jobs taken from fJobs and not run yet, and the context of the one running (under fLock).
  QSet<Job> fBatch;
  ZarvoBrowserRenderContext* fRunningContext = nullptr;
  bool fRunning = false;
  std::condition_variable fRunningChanged;
  // The C++ library's lock and condition, which the thread checker sees through.
  mutable std::mutex fLock;
  // Written once by the main thread, read by the thread and queueJob.
  std::atomic<bool> fShutdown{false};
  Handler fHandler;
  std::condition_variable fWake;
  // Set under fLock as the last thing run() does: shutdown waits for it, so everything the
  // thread did is ordered before what the owner does next (the thread checker does not follow
  // Qt's own join).
  bool fEnded = false;
  std::condition_variable fEndedChanged;
  std::atomic<int64_t> fWakeups{0};
  std::atomic<int64_t> fJobsRun{0};
  std::atomic<int64_t> fJobsAccepted{0};
};
