// What the browse module ties to its activation besides the controller: the preference signals
// it follows while active, the usage report of the module and the settings it marks.
#include "BRController.h"
#include "BRGridController.h"
#include "BRPlugin.h"
#include "HMConstants.h"
#include "HMEmitter.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "QVAnalytics.h"
#include "QVQtCF.h"

// Ties preference signals to one activation. connectActivePreferences collects its connections in
// mActiveConnections, and disconnectActivePreferences cuts them and empties the list; the two must
// be called in pairs, or a slot would run twice for one signal. markActivation reports the
// module's use when there is a host, and marks and writes the settings either way. The tab slot
// reads the preference anew when its signal arrives.
void BRPlugin::connectActivePreferences() {
  HMEmitter* emitter = HMEmitter::getSharedInstance();
  if (BRGridController* grid = mController ? mController->gridController() : nullptr)
    mActiveConnections << connect(emitter, &HMEmitter::scrollingControlsOptionChanged, grid,
                                  &BRGridController::setScrollingControlsOption);
  mActiveConnections << connect(emitter, &HMEmitter::browseTabPreferenceChangedSignal, this,
                                &BRPlugin::onBrowseTabPreferenceChangedSlot);
}

void BRPlugin::disconnectActivePreferences() {
  for (const QMetaObject::Connection& connection : std::as_const(mActiveConnections)) disconnect(connection);
  mActiveConnections.clear();
}

void BRPlugin::markActivation() {
  if (KTZHost* window = host()) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(QString::fromLatin1(kQVAnalyticsBrowseModule)));
    window->trackFeature(name.get());
  }
  HMSettings* settings = HMSettings::sharedInstance();
  settings->setWarnBrowseSearchMoved(true);
  settings->writeLocaleSettingsFile();
}

void BRPlugin::onBrowseTabPreferenceChangedSlot() {
  KTZHost* window = host();
  if (!window) return;
  const bool legacy = HMSettings::sharedInstance()->showLegacyBrowseTab();
  // With the legacy tab on, the catalog tab is hidden and the browse tab selected; with it off,
  // the catalog tab is made visible before it is selected.
  window->setLeftTabWidgetVisible(HMConstants::kCatalogTabName, !legacy);
  window->selectLeftTabWidget(legacy ? HMConstants::kBrowseTabName : HMConstants::kCatalogTabName);
}
