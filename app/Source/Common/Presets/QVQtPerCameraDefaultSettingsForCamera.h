// One camera's entry among the per-camera default presets: the camera as the catalogue records
// it, its serial number, the preset its new photos get and the file types that applies to, and
// the key the store files it under.
#pragma once

#include <QString>

#include <cstdint>

// The photos a camera's preset applies to.
enum EPerCameraFileType : int32_t { kPerCameraRaw = 0, kPerCameraJpeg = 1, kPerCameraBoth = 2 };

// The store's key of a camera entry: its name, serial number and file type; two keys are one when
// their texts (the three run together) are equal, and the store lists them by descending text.
struct _tagECameraSettingsKey {
  QString cameraName;
  QString serialNumber;
  int32_t fileType = kPerCameraRaw;
  QString text() const { return QStringLiteral("%1%2%3").arg(cameraName, serialNumber).arg(fileType); }
  bool empty() const { return cameraName.isEmpty(); }
};

class QVQtPerCameraDefaultSettingsForCamera {
 public:
  QVQtPerCameraDefaultSettingsForCamera(const QString& camera, const QString& serial, const QString& preset,
                                        EPerCameraFileType types)
      : cameraName(camera), serialNumber(serial), presetUuid(preset), fileTypes(types) {}

  // A copy the caller owns.
  QVQtPerCameraDefaultSettingsForCamera* copy() const { return new QVQtPerCameraDefaultSettingsForCamera(*this); }
  _tagECameraSettingsKey makeKey() const { return {cameraName, serialNumber, int32_t(fileTypes)}; }

  QString cameraName;
  QString serialNumber;
  QString presetUuid;  // empty: no preset
  EPerCameraFileType fileTypes = kPerCameraRaw;
};
