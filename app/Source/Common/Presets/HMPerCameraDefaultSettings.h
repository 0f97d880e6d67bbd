// The per-camera default presets. Until presets are built out it keeps the stored JSON
// document as it came; loading it at start (journalled as a stand-in's start) only checks that it
// reads as JSON.
#pragma once

#include <QByteArray>
#include <mutex>
#include <shared_mutex>

class HMPerCameraDefaultSettings {
 public:
  static HMPerCameraDefaultSettings* sharedInstance();
  void load(const QByteArray& json);
  // The start-up's load of the presets from the document the settings handed over: a document
  // that is not JSON is logged (once per load) and kept as it came.
  void loadPerCameraDefaultSettings();
  QByteArray save() const;
  // Whether per-camera default presets are switched on: not until they are built (tests may
  // switch them on).
  bool isFeatureEnabled() const { return fFeatureEnabledForTesting; }
  void setFeatureEnabledForTesting(bool enabled) { fFeatureEnabledForTesting = enabled; }

 private:
  mutable std::shared_mutex fLock;
  QByteArray fJson;
  bool fFeatureEnabledForTesting = false;
};
