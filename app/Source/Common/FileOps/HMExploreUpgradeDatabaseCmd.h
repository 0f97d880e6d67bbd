// The catalogue's upgrade at start-up: the service's upgrade runs on this command's thread
// while the main thread shows the indeterminate "Database Upgrade" progress window (without
// Cancel). The command keeps the keys of the items the upgrade changed for the sync start-up.
#pragma once

#include <QList>
#include <QThread>

#include "QVExploreKey.h"

class IQVExploreToolsForUpgrade;
class ZarvoProgressMgr;

class HMExploreUpgradeDatabaseCmd : public QThread {
 public:
  // Both lent: the tools (may be null) must outlive upgrade().
  HMExploreUpgradeDatabaseCmd(ZarvoProgressMgr* progress, IQVExploreToolsForUpgrade* tools);
  ~HMExploreUpgradeDatabaseCmd() override;

  // Runs the upgrade under the progress window (main thread): the service's result code.
  int upgrade();
  int result() const { return mResult; }
  // The keys of the items the upgrade changed, for the sync start-up.
  QList<QVExploreKey> keys() const;
  // Tests: the keys every later command lists (none: the upgrade's own).
  static void setKeysForTesting(const QList<QVExploreKey>& keys);

 protected:
  void run() override;

 private:
  int mResult = 0;
  ZarvoProgressMgr* mProgress;
  QList<QVExploreKey> mChangedKeys;
  IQVExploreToolsForUpgrade* mTools;
  int mHandle = 0;
};
