// The main window's start of the cloud connection: what the window lends the connection, its
// configuration and start, the photos a catalogue upgrade asks to sync again, and the asset
// listener.
#include "HMAssetMgr.h"
#include "HMAssetMgrListener.h"
#include "HMExploreUpgradeDatabaseCmd.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "HMToolsForFilterFactory.h"
#include "HMUtils.h"
#include "PendingPresetCloudStubs.h"
#include "HMDevivIzuvaraControlCenter.h"
#include "QVConfig.h"
#include "QVDevivIzuvara.h"
#include "QVDevivIzuvaraMirror.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDService.h"

namespace {

// How often the asset bus hands its queued messages to the listener, in milliseconds.
constexpr int kCloudAssetDeliveryMs = 500;
// The priority of a photo synced again after a catalogue upgrade.
constexpr int kCloudResyncPriority = 100;

// Logs a failing code (not a cancel) and passes it on.
int CloudLogged(int code, int line) {
  if (code != 0 && code != kQVResultCancelled) QVLogEvent(code, __FILE__, line);
  return code;
}

}  // namespace

int HMMainWindow::initializeDevivIzuvara(const QString& productKey) {
  HMSettings* settings = HMSettings::sharedInstance();
  QVExploreService* explore = QVExploreService::sharedInstance();
  QVRef<QVNDService> presets(QVNDService::sharedInstanceAddRef());
  QVDevivIzuvara* cloud = QVDevivIzuvara::sharedInstance();

  HMDevivIzuvaraMigrator::initialize(settings->productIsFirstLaunch());
  int code = cloud->startup(explore, presets.get());
  if (code != 0) return CloudLogged(code, __LINE__);

  {
    QVRef<HMDevivIzuvaraExtraSaver> extras(
        new HMDevivIzuvaraExtraSaver(HMHostConfig::sharedInstance()->mProduct, sharedAssetMgr()));
    cloud->setExtrasInterface(extras.get());
  }
  cloud->loadConfig(QVConfig::sharedInstance());
  cloud->setProxyBuilder(HMUtils::createProxyForDevivIzuvara);
  cloud->setControlCenter(mCloudControlCenter);
  cloud->setMigrator([](bool firstRun, bool& migrated) { return HMDevivIzuvaraMigrator::migrate(firstRun, migrated); });

  if ((code = HMDevivIzuvaraConfig::initialize(productKey)) != 0) return CloudLogged(code, __LINE__);
  {
    QVRef<HMToolsForFilterFactory> tools(new HMToolsForFilterFactory());
    cloud->setToolsForFilterFactory(tools.get());
  }
  bool initialized = false;
  if ((code = cloud->initialize(mTaskMgr, HMDevivIzuvaraConfig::sharedInstance(), initialized)) != 0)
    return CloudLogged(code, __LINE__);

  explore->setDevivIzuvara(cloud);
  // A developer's stand-in account (ZELK_SYNC_ACCOUNT): its devices and items for the sync views.
  CloudLogged(QVDevivIzuvaraMirror::loadFromEnvironment(explore, cloud), __LINE__);
  const bool syncPresets = settings->getDevivIzuvaraSyncPresets();
  cloud->setBlockAI(settings->getDevivIzuvaraBlockAI());
  cloud->setSyncPresets(syncPresets);
  cloud->setSyncExtras(syncPresets);
  cloud->setAutoDownloadExtras(syncPresets);

  // The photos of this launch's catalogue upgrade are synced again, each on its own.
  int result = 0;
  if (mUpgradeCmd) {
    for (const QVExploreKey& key : mUpgradeCmd->keys()) {
      QString guid;
      result = CloudLogged(explore->guidForKey(key, &guid), __LINE__);
      if (!guid.isEmpty()) result = CloudLogged(cloud->syncObjectAsync(guid, kCloudResyncPriority), __LINE__);
    }
    mUpgradeCmd.reset();
  }

  QVRef<HMAssetMgrListener> listener(new HMAssetMgrListener());
  HMAssetMgr::sharedInstance()->addListener(listener.get(), kCloudAssetDeliveryMs);
  return result;
}
