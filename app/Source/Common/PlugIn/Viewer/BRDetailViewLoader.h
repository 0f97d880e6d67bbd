// The single-photo view's loader: fit requests held briefly in its own queue (quick stepping
// queues no work), the 100 % job, the embedded preview, all as preview-service jobs whose results
// it hands to its listener.
#pragma once

#include <QMap>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdint>
#include <functional>
#include <thread>

#include "IPreviewSvcListener.h"
#include "QVExploreKey.h"
#include "QVQtPath.h"

class IDetailViewLoaderListener;
class QVPreviewSvc;

// The loop runs on a standard thread of its own (its join is one the thread checker follows).
class BRDetailViewLoader : public IPreviewSvcListener {
 public:
  static constexpr int kFitDelayMs = 330;
  static constexpr int kBasePriority = 100;
  static constexpr int kCurrentBoost = 20;
  static constexpr int kActualPixelsBase = 120;
  static constexpr int kEmbeddedPriority = 100;
  static constexpr int kEmbeddedCurrentPriority = 110;
  static constexpr int32_t kFlagsFit = 0x4;
  static constexpr int32_t kFlagsRawProxyFit = 0x1E04;
  static constexpr int32_t kFlagsFullSize = 0x80;
  static constexpr int kDeactivateWaitMs = 100;
  // The user request id of every job of the loader.
  static const QString kDetailView2ID;

  struct _PhotoLoad {
    enum _Type { kFit = 0 };
    _Type type = kFit;
    QVExploreKey key;
    QSize size;
    bool current = false;
    int64_t queuedAt = 0;
    int64_t delay = kFitDelayMs;
    bool accurate = false;
  };

  // fastMode: whether the owner shows fast previews (asked on the service's threads).
  explicit BRDetailViewLoader(std::function<bool()> fastMode = {});
  ~BRDetailViewLoader() override;
  BRDetailViewLoader(const BRDetailViewLoader&) = delete;
  BRDetailViewLoader& operator=(const BRDetailViewLoader&) = delete;

  void setListener(IDetailViewLoaderListener* listener) { fListener = listener; }
  void setName(const QString& name) { fName = name; }
  void setLogging(bool on) { fLogging = on; }

  void activate();
  // Stops the loop (waiting at most kDeactivateWaitMs), drops the queue and forgets every job.
  void deactivate();
  bool isActive() const { return fRunning.load(); }
  // Whether the loop's thread is still in its loop.
  bool loopRunning() const;

  int loadFit(const QVExploreKey& key, QSize size, bool accurate, bool current, bool& corrupt);
  int loadActualPixels(const QVExploreKey& key, bool& corrupt);
  int loadEmbeddedJpeg(const QVExploreKey& key, QSize size, bool current, bool& serviceFlag, bool& corrupt);
  int cancelEmbeddedJpegs(const QList<QVExploreKey>& keep);
  int cancelFitJobs(const QList<QVExploreKey>& keep);
  int cancelCurrentCompositeJob();
  int clearQueuedEntries(_PhotoLoad::_Type type);

  // Service threads.
  void previewReady(const QVPreviewSvcInfo& info) override;
  void previewError(const QVPreviewSvcInfo& info) override;

  // Tests: the delay, the queue and tables, the loop's wake-ups, how a key becomes a path.
  void setFitDelayForTesting(int ms) { fFitDelay = ms; }
  int pendingCount() const;
  // The waiting fit requests in queue order, with whether each is the shown photo's.
  QList<QPair<QVExploreKey, bool>> pendingForTesting() const;
  int fitJobCount() const;
  int64_t fitJobOf(const QVExploreKey& key) const;
  int64_t currentCompositeJob() const;
  int embeddedJobCount() const;
  int wakeCount() const { return fWakes.load(); }
  void setPathResolverForTesting(std::function<QVQtPath(const QVExploreKey&)> resolver) { fResolve = std::move(resolver); }

 private:
  void run();
  int loadFitImpl(const QVExploreKey& key, QSize size, bool current, bool accurate, bool& corrupt);
  QVQtPath pathOf(const QVExploreKey& key) const;
  void log(const QString& text) const;

  int fFitDelay = kFitDelayMs;
  QString fName;
  bool fLogging = false;
  IDetailViewLoaderListener* fListener = nullptr;
  std::function<bool()> fFastMode;
  std::function<QVQtPath(const QVExploreKey&)> fResolve;
  QVPreviewSvc* fPreviewSvc = nullptr;
  int32_t fClientID = -1;

  mutable std::mutex fCompositeLock;
  int64_t fCompositeJob = 0;
  QVExploreKey fCompositeKey;

  std::atomic<int> fRequestSerial{0};
  std::atomic<bool> fRunning{false};
  std::atomic<int> fActualPixelsCounter{0};
  std::atomic<int> fWakes{0};

  mutable std::mutex fEmbeddedLock;
  QMap<QVExploreKey, int64_t> fEmbeddedJobs;
  mutable std::mutex fFitLock;
  QMap<QVExploreKey, int64_t> fFitJobs;
  // Finished fit and 100 % jobs since the loader was made.
  int fFitCount = 0, fFullCount = 0;

  mutable std::mutex fQueueLock;
  std::condition_variable fQueueChanged;
  std::thread fThread;
  bool fLoopEnded = true;
  QList<_PhotoLoad> fPending;
  // While the loop sleeps: when it wakes by itself (INT64_MAX: not before a request comes). A
  // request due no earlier leaves it asleep: a wake-up from the main thread hands it the
  // processor, and stepping queues the shown photo's and its neighbours' requests at each key.
  bool fLoopAsleep = false;
  int64_t fLoopWakesAt = 0;
  // The deliberate-open rule: the shown photo's request is due at once right after activation
  // or when the shown photo last changed at least the fit delay ago.
  bool fJustActivated = false;
  QVExploreKey fLastCurrent;
  int64_t fLastCurrentChange = 0;
};
