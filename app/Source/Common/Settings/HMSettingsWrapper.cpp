// The settings adapter: each known key forwards to its accessor of the settings object, some
// followed by a write cycle.
#include "HMSettingsWrapper.h"

#include "HMSettings.h"
#include "QVPreferenceKeys.h"

using namespace QVPreferenceKeys;

namespace {

constexpr int kWrapperUnknownKey = 1009;
constexpr int kWrapperUnsupported = 1025;

}  // namespace

HMSettingsWrapper* HMSettingsWrapper::sharedInstance() {
  static HMSettingsWrapper adapter;
  return &adapter;
}

int HMSettingsWrapper::setPref(const QString& key, int value) {
  HMSettings* s = HMSettings::sharedInstance();
  if (key == QLatin1String(kLastBrowserColumnMode)) {
    s->setLastBrowserColumnMode(value);
    return 0;
  }
  if (key == QLatin1String(kMigration10StartedKey))
    s->setES10MigrateStarted(value);
  else if (key == QLatin1String(kMigration10FinishedKey))
    s->setES10MigrateFinished(value);
  else if (key == QLatin1String(kDevivIzuvaraFirstRun))
    s->setDevivIzuvaraFirstRun(value);
  else if (key == QLatin1String(kPresetBrowserViewMode))
    s->setPresetBrowserViewMode(value);
  else
    return kWrapperUnknownKey;
  s->writeSettings();
  return 0;
}

int HMSettingsWrapper::setPref(const QString& key, const QString& value) {
  HMSettings* s = HMSettings::sharedInstance();
  if (key == QLatin1String(kLastPresetExportPath)) {
    s->setLastPresetExportPath(value);
    return 0;
  }
  if (key == QLatin1String(kEffectsModuleTabNameSelected))
    s->setEffectsModuleTabNameSelected(value);
  else if (key == QLatin1String(kDevivIzuvaraUserID))
    s->setDevivIzuvaraUserID(value);
  else
    return kWrapperUnknownKey;
  s->writeSettings();
  return 0;
}

int HMSettingsWrapper::setPref(const QString& key, const QVExploreKey& value) {
  HMSettings* s = HMSettings::sharedInstance();
  if (key == QLatin1String(kPhotoSettingsSaveCategory))
    s->setPhotoSettingsSaveCategory(value);
  else if (key == QLatin1String(kResizeSettingsSaveCategory))
    s->setResizeSettingsSaveCategory(value);
  else
    return kWrapperUnknownKey;
  return 0;
}

int HMSettingsWrapper::setPref(const QString&, const QVariant&) { return kWrapperUnsupported; }

int HMSettingsWrapper::getIntPref(const QString& key, int& value) {
  value = -1;
  HMSettings* s = HMSettings::sharedInstance();
  if (key == QLatin1String(kMigration10StartedKey))
    value = s->es10MigrateStarted();
  else if (key == QLatin1String(kMigration10FinishedKey))
    value = s->es10MigrateFinished();
  else if (key == QLatin1String(kDevivIzuvaraFirstRun))
    value = s->getDevivIzuvaraFirstRun();
  else if (key == QLatin1String(kPresetBrowserViewMode))
    value = s->getPresetBrowserViewMode();
  else
    return kWrapperUnknownKey;
  return 0;
}

int HMSettingsWrapper::getStringPref(const QString& key, QString& value) {
  value.clear();
  HMSettings* s = HMSettings::sharedInstance();
  if (key == QLatin1String(kLastPresetExportPath))
    value = s->lastPresetExportPath();
  else if (key == QLatin1String(kEffectsModuleTabNameSelected))
    value = s->effectsModuleTabNameSelected();
  else if (key == QLatin1String(kDevivIzuvaraUserID))
    value = s->getDevivIzuvaraUserID();
  else
    return kWrapperUnknownKey;
  return 0;
}

int HMSettingsWrapper::getExploreKeyPref(const QString& key, QVExploreKey& value) {
  if (key != QLatin1String(kPhotoSettingsSaveCategory)) return kWrapperUnknownKey;
  value = HMSettings::sharedInstance()->photoSettingsSaveCategory();
  return 0;
}

int HMSettingsWrapper::getVariantPref(const QString&, QVariant&) { return kWrapperUnsupported; }
