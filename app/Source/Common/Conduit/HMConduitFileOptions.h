// The file options of results handed back to a host catalogue application: format, bit depth,
// resolution and its unit, colour profile and smart flag.
#pragma once

#include "QVColorProfile.h"
#include "QVQtPath.h"

class HMConduitFileOptions {
 public:
  HMConduitFileOptions() = default;
  // Copies take their own reference on the profile.
  HMConduitFileOptions(const HMConduitFileOptions& other);
  HMConduitFileOptions& operator=(const HMConduitFileOptions& other);
  ~HMConduitFileOptions();

  // The format from the path's file type: PSD, JPEG, TIFF, PNG or DNG; any other keeps it.
  void loadFromPath(const QVQtPath& path);
  // The host catalogue's edit preferences of the settings (colour space, file type, resolution,
  // unit, bit depth).
  void loadFromLightroomSettings();
  // The user's edit-a-copy options; 1025 when they name no profile (sRGB is taken), else 0 or
  // the profile's failure.
  int loadFromFileSettings();
  // A host's names: "JPEG", "TIFF", "SMART_PHOTO_PSD", "DNG", anything else PSD; "AdobeRGB",
  // "ProPhotoRGB", anything else sRGB; "cm", anything else inches; a decimal above 0 and up to
  // kMaxResolution (else 0: the photo's own).
  void setFormatConduit(const QString& text);
  void setColorProfileConduit(const QString& text);
  void setDensityUnitsConduit(const QString& text);
  void setDensityConduit(const QString& text);
  // Retains the new profile (null allowed: the input's own), then releases the old.
  void setColorProfile(QVColorProfileRef profile);
  QVColorProfileRef colorProfile() const { return fProfile; }

  // The largest density a host may ask for (pixels per unit).
  static constexpr double kMaxResolution = 100000;

  int format = 4;  // a format type of the registry: 2 JPEG, 3 TIFF, 4 PSD
  // 8 or 16 as the host asked; 0: the input's (8 bits, or 16 for a photo of more than 8).
  int bitDepth = 0;
  double resolution = 300;
  int resolutionUnit = 1;  // 1 pixels per inch, 2 pixels per centimetre
  bool smart = false;

 private:
  QVColorProfileRef fProfile = nullptr;
};
