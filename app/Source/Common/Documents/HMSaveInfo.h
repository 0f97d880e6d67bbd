// How a layered document is saved: the stack-document save or the composite save, the format,
// quality, flattening, preset, destination profile and the main window's dialog flags.
#pragma once

#include <cstdint>

#include "QVColorProfile.h"

class QVNDPresetWrapper;

class HMSaveInfo {
 public:
  HMSaveInfo() = default;
  // Copies take their own reference on the destination profile.
  HMSaveInfo(const HMSaveInfo& other);
  HMSaveInfo& operator=(const HMSaveInfo& other);
  ~HMSaveInfo();

  bool askForLocation = false;
  bool saveAs = false;
  bool copyMode = false;
  int32_t quality = 100;
  bool flatten = false;
  QVNDPresetWrapper* preset = nullptr;  // not retained
  bool composite = false;
  int32_t format = 0;  // a QVImageFormatType
  bool convertColorProfile = false;
  bool secondSaveAsOption = false;
  bool keepOwnProfile = false;
  bool cancelled = false;

  // Takes a reference on the new profile, then drops the old one.
  void setDestColorProfile(QVColorProfileRef profile);
  QVColorProfileRef destColorProfile() const { return fDestProfile; }

 private:
  QVColorProfileRef fDestProfile = nullptr;
};
