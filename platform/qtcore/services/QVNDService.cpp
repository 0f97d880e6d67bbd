// The preset and sidecar service's answers for now.
#include "QVNDService.h"

#include <QHash>
#include <QMutexLocker>
#include <QPair>

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

#include "QVCoreTypes.h"
#include "QVLog.h"

const QString QVNDService::kRawPresetExtension = QStringLiteral(".qvpreset");
const QString QVNDService::kSidecarExtension = QStringLiteral(".zelk");
const QString QVNDService::kRawResizePresetExtension = QStringLiteral(".qvr");

namespace {

// The settings tests stored, by photo identifier and module (nothing else stores any yet).
struct StoredSettings {
  QMutex lock;
  QHash<QPair<QString, QString>, QPair<QByteArray, QStringList>> records;
};

StoredSettings& Stored() {
  static StoredSettings stored;
  return stored;
}

}  // namespace

int QVNDService::getSettingForPhotoCopy(const QString& globalID, const QString& moduleID,
                                        QVNDSettingRecord** outSetting) {
  if (!outSetting) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outSetting = nullptr;
  if (const int forced = QVStandInResults::forced("QVNDService::getSettingForPhotoCopy")) return forced;
  StoredSettings& stored = Stored();
  QMutexLocker locker(&stored.lock);
  const auto found = stored.records.constFind(qMakePair(globalID, moduleID));
  if (found != stored.records.cend()) *outSetting = new QVNDSettingRecord(found->first, found->second);
  return 0;
}

void QVNDService::storeSettingForTesting(const QString& globalID, const QString& moduleID, const QByteArray& data,
                                         const QStringList& writers) {
  StoredSettings& stored = Stored();
  QMutexLocker locker(&stored.lock);
  stored.records.insert(qMakePair(globalID, moduleID), qMakePair(data, writers));
}

void QVNDService::clearStoredSettingsForTesting() {
  StoredSettings& stored = Stored();
  QMutexLocker locker(&stored.lock);
  stored.records.clear();
}

int QVNDService::shutdown() {
  QVStandInJournal::stopped("QVNDService");
  {
    QVNDService* service = sharedInstance();
    QMutexLocker hold(&service->fLock);
    service->fParams = QVRef<QVNDServiceParams>();
  }
  return QVStandInResults::forced("QVNDService::shutdown");
}

uint32_t QVNDService::stackSettingsToBitfield(const QByteArray& settingsData) {
  (void)settingsData;
  return static_cast<uint32_t>(QVStandInResults::forced("QVNDService::stackSettingsToBitfield"));
}
