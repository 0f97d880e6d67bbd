// The preflight worker: a runnable of the global thread pool that walks the keys around the
// visible cells and renders, one after another, the previews the preview service does not hold.
#pragma once

#include <QRunnable>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

#include "QVExploreKey.h"

class BRBrowsePreflightController;
class BRGridControllerBase;
class QVExploreBaseItem;
class QVExploreService;
class QVPreviewSvc;

class BRPreflightWorker : public QRunnable {
 public:
  // Priority of a preflight request; visible photos get kVisibleBonus more.
  static constexpr int kBasePriority = 100;
  static constexpr int kVisibleBonus = 20;

  BRPreflightWorker(BRGridControllerBase* grid, BRBrowsePreflightController* controller,
                    const std::vector<QVExploreKey>& keys);
  ~BRPreflightWorker() override;
  void run() override;
  // Called by the creator once the worker is filled, before the pool starts it: the pool hands
  // it over under Qt's locks, which the thread checker cannot see; this release is what its run
  // acquires.
  void publish() { fPublished.store(true, std::memory_order_release); }
  void cancel() { fCancelled.exchange(true); }
  bool isCancelled() const { return fCancelled.load(); }
  BRBrowsePreflightController* preflightController() const { return fController; }
  const std::vector<QVExploreKey>& keys() const { return fKeys; }
  // The previews this worker asked the service for (tests).
  int requestsMade() const { return fRequests.load(); }

  QSet<QString> fDisplayProfiles;
  int32_t fClientID = -1;

 private:
  // The walk over the keys; ends early when a service stops or the worker is cancelled.
  void walk();
  // Renders the item's preview unless the service holds it; 0 or the error.
  int preflight(QVExploreBaseItem* item);
  bool stopped() const;

  BRGridControllerBase* fGrid;
  BRBrowsePreflightController* fController;
  std::vector<QVExploreKey> fKeys;
  QVPreviewSvc* fPreviewSvc = nullptr;
  QVExploreService* fExploreSvc = nullptr;
  std::atomic<bool> fCancelled{false};
  std::atomic<int> fRequests{0};
  std::atomic<bool> fPublished{false};
};
