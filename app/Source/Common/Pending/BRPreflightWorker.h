// Placeholder of the preflight worker until preflighting is built: a runnable of the global
// pool that makes no preview; its run only tells its grid it is done.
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

class BRPreflightWorker : public QRunnable {
 public:
  BRPreflightWorker(BRGridControllerBase* grid, BRBrowsePreflightController* controller,
                    const std::vector<QVExploreKey>& keys);
  void run() override;
  void cancel() { fCancelled.store(true); }
  bool isCancelled() const { return fCancelled.load(); }
  BRBrowsePreflightController* preflightController() const { return fController; }
  const std::vector<QVExploreKey>& keys() const { return fKeys; }

  QSet<QString> fDisplayProfiles;
  int32_t fClientID = -1;

 private:
  BRGridControllerBase* fGrid;
  BRBrowsePreflightController* fController;
  std::vector<QVExploreKey> fKeys;
  std::atomic<bool> fCancelled{false};
};
