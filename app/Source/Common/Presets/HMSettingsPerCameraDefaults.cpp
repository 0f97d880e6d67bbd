// The settings store's per-camera defaults, kept under "PerCameraDefaultSettings" in their stored
// form (defined here, with the presets, because the store lies below them).
#include "HMPerCameraDefaultSettings.h"
#include "HMSettings.h"
#include "KTZSettings.h"

void HMSettings::readPerCameraDefaults() {
  HMPerCameraDefaultSettings::sharedInstance()->load(
      fStore->value("PerCameraDefaultSettings", QByteArray()).toByteArray());
}

void HMSettings::writePerCameraDefaults() {
  fStore->setValue("PerCameraDefaultSettings", HMPerCameraDefaultSettings::sharedInstance()->save());
}
