// The per-camera default presets. Until presets are built out it keeps the stored JSON
// document as it came.
#pragma once

#include <QByteArray>
#include <mutex>
#include <shared_mutex>

class HMPerCameraDefaultSettings {
 public:
  static HMPerCameraDefaultSettings* sharedInstance();
  void load(const QByteArray& json);
  QByteArray save() const;

 private:
  mutable std::shared_mutex fLock;
  QByteArray fJson;
};
