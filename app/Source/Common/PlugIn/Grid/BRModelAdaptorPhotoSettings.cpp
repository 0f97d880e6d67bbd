// The grid model's view of a photo's stored settings: its current settings and resize settings
// as a preview request carries them, their identifier, and their record in the settings lookup.
#include "BRModelAdaptor.h"
#include "HMConstants.h"
#include "HMPhotoSettingsLookup.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVPreviewSvcParams.h"

namespace {

// One stored record of the photo under a module; 0 or the service's error (logged unless 1007).
int BRReadSettingRecord(const QString& guid, const QString& moduleID, QByteArray& data, QStringList& writers) {
  data.clear();
  writers.clear();
  QVNDSettingRecord* record = nullptr;
  const int rc = QVNDService::getSettingForPhotoCopy(guid, moduleID, &record);
  if (rc != 0) {
    if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  const QVRef<QVNDSettingRecord> held(record);
  if (record) {
    data = record->data();
    writers = record->writers();
  }
  return 0;
}

}  // namespace

int BRModelAdaptor::readRequestSettings(const QString& guid, bool withPhotoSettings, RequestSettings& out) {
  out = RequestSettings();
  if (guid.isEmpty()) return 0;
  if (withPhotoSettings) {
    const int rc = BRReadSettingRecord(guid, HMConstants::currentNDESettingsKey(), out.photoData, out.photoWriters);
    if (rc != 0) return rc;
    if (!out.photoData.isEmpty()) {
      const QVRef<QVNDPresetWrapper> wrapper(new QVNDPresetWrapper(out.photoData, guid));
      out.uuid = wrapper->uuid();
    }
  }
  return BRReadSettingRecord(guid, HMConstants::kQVKTZPluginIDResize, out.resizeData, out.resizeWriters);
}

void BRModelAdaptor::applyRequestSettings(const QString& guid, const RequestSettings& settings,
                                          QVPreviewSvcParams* request) {
  if (!request) return;
  if (!settings.photoData.isEmpty()) {
    request->fPhotoSettings.append({settings.photoWriters, settings.photoData, guid});
    request->fSettingsUuid = settings.uuid;
  }
  // The resize record always names its module, so it is never taken for the photo's own.
  if (!settings.resizeData.isEmpty()) {
    const QStringList ids =
        settings.resizeWriters.isEmpty() ? QStringList{HMConstants::kQVKTZPluginIDResize} : settings.resizeWriters;
    request->fPhotoSettings.append({ids, settings.resizeData, guid});
  }
}

void BRModelAdaptor::registerPhotoSettings(const QVExploreKey& key, const QString& guid,
                                           const RequestSettings& settings) {
  if (settings.photoData.isEmpty()) return;
  const QVRef<QVNDPresetWrapper> wrapper(new QVNDPresetWrapper(settings.photoData, guid));
  HMPhotoSettingsLookup::sharedInstance()->addPhotoSettings(key, wrapper.get());
}

QString BRModelAdaptor::photoSettingsUuid(const QString& guid) {
  if (guid.isEmpty()) return QString();
  QByteArray data;
  QStringList writers;
  if (BRReadSettingRecord(guid, HMConstants::currentNDESettingsKey(), data, writers) != 0 || data.isEmpty())
    return QString();
  const QVRef<QVNDPresetWrapper> wrapper(new QVNDPresetWrapper(data, guid));
  return wrapper->uuid();
}

QByteArray BRModelAdaptor::photoSettingsRecord(const QString& guid) {
  QByteArray data;
  QStringList writers;
  if (guid.isEmpty() || BRReadSettingRecord(guid, HMConstants::currentNDESettingsKey(), data, writers) != 0) return {};
  return data;
}
