// The lens flare filter "QVCoreFilterLensFlare" of a lens flare bundle: its style, ray count,
// size, rings, shadow fade and highlight bloom and where its light source and camera centre stand
// on the photo; the bundle's vibrance filter "QVCoreFilterVibrance" adds its vibrance.
#pragma once

#include "render/QVStackLensFlare.h"

class QVCoreStackItem;

class QVCoreFilterLensFlare {
 public:
  static constexpr const char* kFilterID = "QVCoreFilterLensFlare";
  // The points' keys: shares of the photo's sides.
  static constexpr const char* kLightSourceKey = "LensFlareLightSource";
  static constexpr const char* kCameraCenterKey = "LensFlareCameraCenter";
  // A point may lie outside the photo by this many of its sides (a light source beyond the
  // frame still throws its flare in).
  static constexpr float kPointReach = 1.0f;

  static constexpr const char* kVibranceFilterID = "QVCoreFilterVibrance";
  // The item's flare ("LensFlareStyle", "LensFlareRayCount", "LensFlareEffectSize",
  // "LensFlareShowRings", "LensFlareShadowFadeAmount", "LensFlareBloomAmount" and the two
  // points), each held to its range; a point or amount not finite is the default's. No item: the
  // defaults. With the bundle's vibrance item, its "VibranceAmount" (-1..1) too.
  static stacklensflare::Flare flare(const QVCoreStackItem* item, const QVCoreStackItem* vibrance = nullptr);
  // A point held to the reach about the photo.
  static float holdPoint(float share);
};
