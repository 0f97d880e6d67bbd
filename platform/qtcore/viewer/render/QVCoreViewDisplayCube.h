// The view's colour transform to the display: a colour cube from a picture's profile (sRGB when
// it names none) to the display profile, with a soft proof baked in, built once per profiles and
// proof and shared by every view; applied to 8-bit RGB rows by trilinear lookup.
#pragma once

#include <QImage>

#include <memory>
#include <vector>

#include "QVColorProfile.h"
#include "render/QVCoreViewFrame.h"

class QVCoreViewDisplayCube {
 public:
  // Grid points per side of the cubes built here.
  static constexpr int32_t kGrid = 32;

  // The cube from source (null: sRGB) to the display of color, with its proof; null when the
  // two profiles are the same and no proof is asked for (the picture is shown as it is), or when
  // a profile cannot be had (logged once per key). Any thread.
  static std::shared_ptr<const QVCoreViewDisplayCube> cubeFor(QVColorProfileRef source, const QVCoreViewColor& color);
  // The display profile of color (a new reference): by name, else the process's display profile,
  // else sRGB.
  static QVColorProfileRef createDisplayProfile(const QVCoreViewColor& color);
  // A profile's display name (empty for null), as requests name profiles.
  static QString displayNameOf(QVColorProfileRef profile);
  // How many cubes were built since the process started (tests).
  static int builtCount();

  // Converts an RGB888 picture in place.
  void apply(QImage& picture) const;

  explicit QVCoreViewDisplayCube(std::vector<float> data) : fData(std::move(data)) {}

 private:
  std::vector<float> fData;  // kGrid^3 entries of three floats, red fastest
};
