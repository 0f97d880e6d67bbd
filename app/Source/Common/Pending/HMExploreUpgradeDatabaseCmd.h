// Placeholder for the catalogue upgrade command until file operations land: its upgrade answers
// what a test forced ("HMExploreUpgradeDatabaseCmd::upgrade", 0 when none) and lists the photos
// to sync again that a test gave (none otherwise).
#pragma once

#include <QList>

#include "QVExploreKey.h"
#include "QVStandInResults.h"

class HMExploreUpgradeDatabaseCmd {
 public:
  int upgrade() { return QVStandInResults::forced("HMExploreUpgradeDatabaseCmd::upgrade"); }
  // The photos the cloud connection syncs again after the upgrade.
  QList<QVExploreKey> keys() const { return testKeys(); }
  // Tests: the photos every later command lists.
  static void setKeysForTesting(const QList<QVExploreKey>& keys) { testKeys() = keys; }

 private:
  static QList<QVExploreKey>& testKeys() {
    static QList<QVExploreKey> keys;
    return keys;
  }
};
