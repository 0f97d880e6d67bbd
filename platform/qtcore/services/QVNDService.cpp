// The preset and sidecar service's answers for now.
#include "QVNDService.h"

#include <QMutexLocker>

#include "QVStandInJournal.h"
#include "QVStandInResults.h"

#include "QVCoreTypes.h"
#include "QVLog.h"

const QString QVNDService::kRawPresetExtension = QStringLiteral(".qvpreset");
const QString QVNDService::kRawResizePresetExtension = QStringLiteral(".qvr");

int QVNDService::getSettingForPhotoCopy(const QString& globalID, const QString& moduleID,
                                        QVNDSettingRecord** outSetting) {
  (void)globalID;
  (void)moduleID;
  if (!outSetting) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outSetting = nullptr;
  return 0;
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
