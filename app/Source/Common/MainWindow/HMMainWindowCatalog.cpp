// The main window's catalogue and map start (the decisions live in HMCatalogStartup).
#include "HMApplication.h"
#include "HMCatalogStartup.h"
#include "HMExploreToolsForUpgrade.h"
#include "HMExploreUpgradeDatabaseCmd.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMSettings.h"
#include "QVProduct.h"
#include "QVQtPathUtils.h"

namespace {

// The product's application-data folder of the user scope.
QVQtPath CatalogAppDataFolder() {
  return QVQtPathUtils::getUserAppDataPathForProduct(
      QVProductGetProduct(HMHostConfig::sharedInstance()->productKey(), nullptr));
}

}  // namespace

QVQtPath HMMainWindow::exploreDatastoreLocation() {
  QVQtPath location = CatalogAppDataFolder();
  location.append(QString::fromUtf8(HMApplication::kExploreServiceDatastoreName), true);
  return location;
}

int HMMainWindow::initializeExploreService(HMSettings* settings, const QString&, int productID) {
  HMCatalogStartup::Inputs inputs;
  inputs.launchedFromHost = HMHostConfig::sharedInstance()->launchedFromHost() != 0;
  inputs.productID = productID;
  inputs.datastoreLocation = exploreDatastoreLocation();
  inputs.makeUpgradeTools = [this]() -> IQVExploreToolsForUpgrade* {
    HMExploreToolsForUpgrade* tools = nullptr;
    return createToolsForUpgrade(tools) == 0 ? tools : nullptr;
  };
  std::unique_ptr<HMExploreUpgradeDatabaseCmd> upgrade;
  const int code = HMCatalogStartup::startCatalog(
      settings, inputs, [this] { return HMCatalogStartup::askRecoverCatalog(this); }, this, upgrade);
  // The cloud start-up syncs the upgrade's photos again, then lets the command go.
  if (upgrade) mUpgradeCmd = std::move(upgrade);
  return code;
}

int HMMainWindow::initializeMapService(HMSettings*, const QString&, int) {
  return HMCatalogStartup::startMap(CatalogAppDataFolder());
}
