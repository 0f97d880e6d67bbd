// The lens flare filter "QVCoreFilterLensFlare" of a lens flare bundle: its style, ray count,
// size, rings and where its light source and camera centre stand on the photo.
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

  // The item's flare ("LensFlareStyle", "LensFlareRayCount", "LensFlareEffectSize",
  // "LensFlareShowRings" and the two points), each held to its range; a point not finite is the
  // default's. No item: the defaults.
  static stacklensflare::Flare flare(const QVCoreStackItem* item);
  // A point held to the reach about the photo.
  static float holdPoint(float share);
};
