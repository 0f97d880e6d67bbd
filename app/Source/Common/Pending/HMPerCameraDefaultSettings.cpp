// Per-camera default presets.
#include "HMPerCameraDefaultSettings.h"

// Keeps one JSON byte array unparsed behind a reader-writer lock: load takes it exclusively, while
// several saves may read at once.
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
