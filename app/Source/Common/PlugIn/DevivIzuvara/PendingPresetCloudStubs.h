// Stand-ins of the later objects that the cloud start-up makes and hands to the sync service:
// they start (journalled), keep what they are given and find nothing to act on.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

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

// The application's configuration of the sync service.
class HMDevivIzuvaraConfig : public IQVDevivIzuvaraConfig {
 public:
  static HMDevivIzuvaraConfig* sharedInstance();
  // Journalled: 0, or the result a test forced for "HMDevivIzuvaraConfig::initialize".
  static int initialize(const QString& productKey);
  static QString productKeyForTesting();
  // This computer's name on the service (in memory here).
  QString getClientName() const { return fClientName; }
  void setClientName(const QString& name) { fClientName = name; }
  // The size of the pictures sent to the service ("Standard" or "2X") and whether sidecars are
  // written, in memory here.
  QString imageSize() const { return fImageSize; }
  void setImageSize(const QString& size) { fImageSize = size; }
  bool writeSidecars() const { return fWriteSidecars; }
  void setWriteSidecars(bool write) { fWriteSidecars = write; }

  // Whether the sync service can be used here: enabled and signed in (never, while the engine is
  // signed out), or what a test set.
  bool canBeUsed() const;
  void setUsableForTesting(bool usable) { fUsableForTesting = usable; }
  // Whether the sync configuration shows in the menus: only while the service can be used.
  bool isVisible() const { return canBeUsed(); }
  // The sync settings over parent: the preferences at their sync page.
  static void showSettings(QWidget* parent);

 private:
  QString fClientName;
  QString fImageSize = QStringLiteral("Standard");
  bool fWriteSidecars = false;
  bool fUsableForTesting = false;
};
