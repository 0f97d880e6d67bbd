// Per-camera default presets.
#include "HMPerCameraDefaultSettings.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include "QVLog.h"
#include "QVStandInJournal.h"

HMPerCameraDefaultSettings* HMPerCameraDefaultSettings::sharedInstance() {
  static HMPerCameraDefaultSettings* instance = new HMPerCameraDefaultSettings();
  return instance;
}

void HMPerCameraDefaultSettings::load(const QByteArray& json) {
  std::unique_lock<std::shared_mutex> lock(fLock);
  fJson = json;
}

QByteArray HMPerCameraDefaultSettings::save() const {
  std::shared_lock<std::shared_mutex> lock(fLock);
  return fJson;
}

void HMPerCameraDefaultSettings::loadPerCameraDefaultSettings() {
  QVStandInJournal::started(QStringLiteral("HMPerCameraDefaultSettings"),
                            QStringLiteral("HMPerCameraDefaultSettings::loadPerCameraDefaultSettings"));
  const QByteArray json = save();
  if (json.isEmpty()) return;
  QJsonParseError error{};
  QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError)
    QVLogUTF8("per-camera defaults: the stored document is not JSON (%s at %d); kept as it is\n",
              error.errorString().toUtf8().constData(), int(error.offset));
}
