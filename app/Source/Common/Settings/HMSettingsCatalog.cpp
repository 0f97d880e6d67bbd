// The browse, import and catalogue preferences of the settings object that are read and
// written at each call: the add-to-catalogue folder, the import metadata record and the host
// conduit's choice.
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "HMSettingsDirect.h"
#include "HMSettingsStoredJson.h"

HM_SETTINGS_CATALOG_DIRECT_KEYS(HM_DEFINE_DIRECT)

void HMSettings::clearRecentFiles2() { m_recentFiles2.set({}); }

QVQtPath HMSettings::lastAddToCatalogLocation() const {
  QVQtPath path;
  if (readBookmark("LastAddToCatalogLocation", path) != 0) return QVQtPath();
  return path;
}

void HMSettings::setLastAddToCatalogLocation(const QVQtPath& path) { writeBookmark("LastAddToCatalogLocation", path); }

QVExploreMetadataProperties* HMSettings::makeImportMetadata() const {
  auto* record = new QVExploreMetadataProperties();
  const QByteArray bytes = directValue(QStringLiteral("ImportMetadata"), QByteArray()).toByteArray();
  if (!bytes.isEmpty()) record->fromJson(HMStoredJsonObject(bytes));
  return record;
}

void HMSettings::setImportMetadata(const QVExploreMetadataProperties* record) {
  setDirectValue(QStringLiteral("ImportMetadata"), record ? HMIndentedJson(record->toJson(true)) : QByteArray());
}

HMConduitPSD HMSettings::conduitPSD() const {
  if (!HMHostConfig::sharedInstance()->mConduitFormatChoice) return kHMConduitPSDFixed;
  return HMConduitPSD(directValue(QStringLiteral("ConduitPSD"), int(kHMConduitPSDDefault)).toInt());
}

void HMSettings::setConduitPSD(HMConduitPSD choice) { setDirectValue(QStringLiteral("ConduitPSD"), int(choice)); }
