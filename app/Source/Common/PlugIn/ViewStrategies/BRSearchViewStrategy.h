// The view strategy of a catalogue search's results: runs the search on the main thread,
// collects photos added or changed while it is shown and appends those that match, once a second.
#pragma once

#include <QSet>
#include <QTimer>

#include <atomic>
#include <shared_mutex>

#include "BRViewStrategy.h"
#include "QVExploreKey.h"

class BRSearchViewStrategy : public BRViewStrategy {
 public:
  explicit BRSearchViewStrategy(IBRController* controller);
  ~BRSearchViewStrategy() override = default;

  int searchOrder() const override { return 10; }
  BRViewStrategyType type() const override { return kBRViewStrategySearch; }
  int open(BRViewLocation* location) override;
  void deactivate() override { mActive = false; }
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
  void searchAdvanced(QVExploreSearchNode* node, BRSearchMode mode) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;
  // Adds the collected photos that match the current search (main thread).
  void processAddSet();

  bool isActive() const { return mActive; }
  QTimer* addTimer() { return &mAddTimer; }
  QSet<QVExploreKey> pendingAdds() const;

 private:
  // A standard lock, which the thread checker sees.
  mutable std::shared_mutex mAddLock;
  QSet<QVExploreKey> mAddSet;
  QTimer mAddTimer;
  std::atomic<bool> mActive{false};
};
