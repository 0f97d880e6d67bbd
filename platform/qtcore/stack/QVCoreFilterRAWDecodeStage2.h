// The raw decode filter of the tone and colour bundle: exposure, tone, white balance (relative,
// Kelvin, grey point), saturation, details and lens keys; the Kelvin range of the model.
#pragma once

#include <QString>
#include <QStringList>

#include "QVCoreFilter.h"

class QVCoreFilterRAWDecodeStage2 : public QVCoreFilter {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterRAWDecodeStage2";
  // The Kelvin temperature range of the white balance (the registry holds the same bounds).
  static constexpr float kTempKelvinMin = 2000.0f;
  static constexpr float kTempKelvinMax = 50000.0f;

  // The camera profiles the tone pane lists: generic looks and those matching the photo's camera
  // (none ship in this build), and the user's imported ones (the file names in
  // QVCameraProfileFiles::folder()). loadCustomCameraProfiles registers a file just copied there
  // and answers the profile name the bundle keeps for it (empty when the folder holds no usable
  // profile of that name).
  QStringList genericCameraProfiles() const { return {}; }
  QStringList matchingCameraProfiles() const { return {}; }
  QStringList customCameraProfiles() const;
  static QString loadCustomCameraProfiles(const QString& fileName);
  // The folder of imported profiles, shared by the whole process.
  static QString customCameraProfilesFolder();

  explicit QVCoreFilterRAWDecodeStage2(const QVCoreFilterDesc* desc);
  QVCoreStackItem* createCopy() const override;

 protected:
  QVCoreFilterRAWDecodeStage2(const QVCoreFilterRAWDecodeStage2& other) = default;
  ~QVCoreFilterRAWDecodeStage2() override;
};
