// Stand-ins of the later objects that the cloud start-up makes and hands to the sync service:
// they start (journalled), keep what they are given and find nothing to act on.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "HMDevivIzuvaraConfig.h"
#include "QVDevivIzuvara.h"
#include "QVProduct.h"

class QWidget;

class KTZAssetMgr;

// The one-time migration of the previous version's sync data: nothing to migrate.
class HMDevivIzuvaraMigrator {
 public:
  // Journalled; keeps the first-launch flag.
  static void initialize(bool firstLaunch);
  static bool firstLaunchForTesting();
  // 0; outMigrated false.
  static int migrate(bool firstRun, bool& outMigrated);
};

// Stores, lists and deletes synced extras for the sync service.
class HMDevivIzuvaraExtraSaver : public IQVDevivIzuvaraExtras {
 public:
  HMDevivIzuvaraExtraSaver(QVProductRef product, KTZAssetMgr* assets) : fProduct(product), fAssets(assets) {}
  QVProductRef product() const { return fProduct; }
  KTZAssetMgr* assets() const { return fAssets; }

 private:
  QVProductRef fProduct;
  KTZAssetMgr* fAssets;
};
