// The borders filter's choice of picture, its modes and its thickness.
#include "QVCoreFilterBorders.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "QVCoreFilterTexturizer.h"
#include "QVCoreStackItem.h"
#include "QVEffects.h"
#include "QVQtCF.h"
#include "render/QVStackTexture.h"

// Reads the borders settings out of a stack item and turns stored numbers into a blend and scale
// factors. The item is only read, and a null item gives empty text, false or no picture.
// loadBorder collects category, name and user flag through the three readers here and leaves the
// loading to the texturizer, under its borders kind.
QString QVCoreFilterBorders::category(const QVCoreStackItem* item) {
  return item ? QVQtCF::toQString(item->paramCFString(CFSTR("BordersCategory"))) : QString();
}

QString QVCoreFilterBorders::name(const QVCoreStackItem* item) {
  return item ? QVQtCF::toQString(item->paramCFString(CFSTR("BordersName"))) : QString();
}

bool QVCoreFilterBorders::user(const QVCoreStackItem* item) { return item && item->paramBool(CFSTR("BordersUser")); }

std::shared_ptr<const QVStackTexture> QVCoreFilterBorders::loadBorder(const QVCoreStackItem* item) {
  return item ? QVCoreFilterTexturizer::loadPicture(QVCoreFilterTexturizer::kBorders, category(item), name(item),
                                                    user(item))
              : nullptr;
}

uint32_t QVCoreFilterBorders::blendOfMode(int mode) {
  static constexpr uint32_t kModes[] = {
      kQVEffectsBlendNormal,  kQVEffectsBlendLighten,        kQVEffectsBlendDarken,
      kQVEffectsBlendScreen,  kQVEffectsBlendMultiply,       kQVEffectsBlendSoftLight,
      kQVEffectsBlendOverlay, stacktexture::kBlendHardLight, stacktexture::kBlendColor};
  // The place in the table is the mode number, so reordering it changes what a number means. Mode
  // 4 multiplies; -1 or 9 falls back to normal.
  return mode >= 0 && mode < int(std::size(kModes)) ? kModes[mode] : kQVEffectsBlendNormal;
}

float QVCoreFilterBorders::scaleOfThickness(float thickness) {
  // Thickness 0 gives 1.0, 0.4 gives 1.1, and 1 or more gives 1.25.
  return 1.0f + 0.25f * std::clamp(thickness, 0.0f, 1.0f);
}

float QVCoreFilterBorders::scaleOfFitImage(float fit) {
  // std::clamp lets NaN through, so a fit that is not finite is caught first and leaves the scale
  // at 1. A fit of 0.5 gives 0.75.
  return std::isfinite(fit) ? 1.0f - 0.5f * std::clamp(fit, 0.0f, 1.0f) : 1.0f;
}
