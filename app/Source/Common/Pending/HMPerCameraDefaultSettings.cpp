// Per-camera default presets.
#include "HMPerCameraDefaultSettings.h"

HMPerCameraDefaultSettings* HMPerCameraDefaultSettings::sharedInstance() {
  static HMPerCameraDefaultSettings* instance = new HMPerCameraDefaultSettings();
  return instance;
}

void HMPerCameraDefaultSettings::load(const QByteArray& json) {
  QWriteLocker lock(&fLock);
  fJson = json;
}

QByteArray HMPerCameraDefaultSettings::save() const {
  QReadLocker lock(&fLock);
  return fJson;
}
