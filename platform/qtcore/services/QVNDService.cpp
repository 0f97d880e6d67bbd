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
  Bus* bus = nullptr;
  {
    QVNDService* service = sharedInstance();
    QMutexLocker hold(&service->fLock);
    service->fParams = QVRef<QVNDServiceParams>();
    bus = service->fBus;
    service->fBus = nullptr;
  }
  if (bus) {
    bus->shutdown();
    bus->Release();
  }
  return QVStandInResults::forced("QVNDService::shutdown");
}

uint32_t QVNDService::stackSettingsToBitfield(const QByteArray& settingsData) {
  (void)settingsData;
  return static_cast<uint32_t>(QVStandInResults::forced("QVNDService::stackSettingsToBitfield"));
}

QVNDService::Bus* QVNDService::busAddRef(bool make) {
  QMutexLocker hold(&fLock);
  if (!fBus && make) fBus = new Bus();
  if (fBus) fBus->AddRef();
  return fBus;
}

void QVNDService::addListener(Bus::IQVMessageBusListener* listener, int intervalMs) {
  if (!listener) return;
  Bus* bus = busAddRef(true);
  bus->addListener(listener, intervalMs);
  bus->Release();
}

void QVNDService::removeListener(Bus::IQVMessageBusListener* listener) {
  if (!listener) return;
  if (Bus* bus = busAddRef(false)) {
    bus->removeListener(listener);
    bus->Release();
  }
}

int QVNDService::postMessagesForTesting(const std::vector<QVNDServiceMsg>& messages) {
  Bus* bus = busAddRef(false);
  if (!bus) return 0;
  const int rc = bus->sendMessages(messages);
  bus->Release();
  return rc;
}
