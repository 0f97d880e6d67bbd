// The catalogue and map services' start at launch: the catalogue's parameters from the
// settings and the edition, its two callbacks, the upgrade that may run first, and the map's
// tile-cache folder. The window's start-up steps are thin calls into these.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "QVQtPath.h"

class IQVExploreToolsForUpgrade;

class HMExploreUpgradeDatabaseCmd;
class HMSettings;
class QVExploreParams;
class QWidget;

namespace HMCatalogStartup {

// What the parameters take from outside the settings.
struct Inputs {
  QList<QVQtPath> ignoreMetadataPaths;  // the factory and user extras folders
  bool launchedFromHost = false;
  QStringList metadataFileExtensions;
  QVQtPath datastoreLocation;  // the application-data folder with "ExploreService"
  int productID = 0;
  // Makes the tools a catalogue upgrade asks about photos (a new reference, or null).
  std::function<IQVExploreToolsForUpgrade*()> makeUpgradeTools;
};

// The editions without the damaged-catalogue question (stand-alone effects, free effects,
// resize AI).
bool asksAboutDamagedCatalog(int productID);
// Fills the parameters in their fixed order; a stored scan interval of 60000 ms is changed to
// 300000 in the settings first. Keyword-AI switches are their settings only while keyword AI is
// on; the home hemisphere is passed either way.
void fillParams(HMSettings* settings, const Inputs& inputs, QVExploreParams& params);
// The damaged-catalogue question over parent: true for Ok.
bool askRecoverCatalog(QWidget* parent);

// Starts the catalogue: parameters and callbacks (askRecover installed when the edition asks),
// the service, its configuration, text order and, when due, the upgrade (a command kept in
// outUpgrade for the cloud start-up; 1069 shows the conversion error over parent). 0 or the
// failing code.
int startCatalog(HMSettings* settings, const Inputs& inputs, const std::function<bool()>& askRecover, QWidget* parent,
                 std::unique_ptr<HMExploreUpgradeDatabaseCmd>& outUpgrade);
// The map service's log level from the debug configuration and its cache folder ("Maps" in the
// application-data folder of the product). 0 or the failing code.
int startMap(const QVQtPath& appDataFolder);

}  // namespace HMCatalogStartup
