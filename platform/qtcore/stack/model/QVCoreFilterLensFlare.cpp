// The lens flare filter's settings read from its item, held to their ranges.
#include "QVCoreFilterLensFlare.h"

#include <QString>

#include <algorithm>
#include <cmath>

#include "QVCoreStackItem.h"
#include "QVQtCF.h"

namespace {
// Builds the flare settings from a stack item and an optional vibrance item, holding numbers to
// their ranges on the way. A number that is not finite keeps the default that the Flare struct
// starts with, and so does everything except vibrance when the flare item is null.
QVQtCF::Ref<CFStringRef> Key(const char* name) { return QVQtCF::Ref<CFStringRef>(QVQtCF::createString(QString::fromLatin1(name))); }
}  // namespace

float QVCoreFilterLensFlare::holdPoint(float share) {
  // The range runs kPointReach past both 0 and 1, so a point may lie somewhat outside. With a
  // reach of 0.5, 1.8 would become 1.5.
  return std::clamp(share, -kPointReach, 1.0f + kPointReach);
}

stacklensflare::Flare QVCoreFilterLensFlare::flare(const QVCoreStackItem* item, const QVCoreStackItem* vibrance) {
  stacklensflare::Flare f;
  if (vibrance) {
    // The temporary Ref lives to the end of the full expression, so the key string outlasts the
    // call that uses it.
    const float amount = vibrance->paramFloat(Key("VibranceAmount").get());
    if (std::isfinite(amount)) f.vibrance = std::clamp(amount, -1.0f, 1.0f);
  }
  // Vibrance is read before this exit, so it survives a missing flare item.
  if (!item) return f;
  f.style = std::clamp(item->paramInt(Key("LensFlareStyle").get()), 0, 1);
  f.rays = std::clamp(item->paramInt(Key("LensFlareRayCount").get()), 0, 100);
  const float size = item->paramFloat(Key("LensFlareEffectSize").get());
  if (std::isfinite(size)) f.size = std::clamp(size, 0.0f, 1.0f);
  f.rings = item->paramBool(Key("LensFlareShowRings").get());
  const float fade = item->paramFloat(Key("LensFlareShadowFadeAmount").get());
  const float bloom = item->paramFloat(Key("LensFlareBloomAmount").get());
  if (std::isfinite(fade)) f.fade = std::clamp(fade, 0.0f, 1.0f);
  if (std::isfinite(bloom)) f.bloom = std::clamp(bloom, 0.0f, 1.0f);
  const _QVPointF light = item->paramQVPointF(Key(kLightSourceKey).get());
  const _QVPointF camera = item->paramQVPointF(Key(kCameraCenterKey).get());
  // Both coordinates must be finite or neither is taken, so a point does not mix a new x with a
  // default y.
  if (std::isfinite(light.x) && std::isfinite(light.y)) f.lightX = holdPoint(light.x), f.lightY = holdPoint(light.y);
  if (std::isfinite(camera.x) && std::isfinite(camera.y))
    f.cameraX = holdPoint(camera.x), f.cameraY = holdPoint(camera.y);
  return f;
}
