// The noise reduction bundle: its custom colour range and its inspection views.
#include "QVCoreStackBundleNoiseReduction.h"

#include <algorithm>

#include "QVCoreStackItem.h"

namespace {
// The Apply To value of the custom colour range.
constexpr int kNoiseReductionApplyCustomColor = 13;
}  // namespace

// The class ID is fixed here and not taken from the descriptor.
QVCoreStackBundleNoiseReduction::QVCoreStackBundleNoiseReduction(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(QStringLiteral("noise_reduction"), desc) {}

QVCoreStackBundleNoiseReduction::~QVCoreStackBundleNoiseReduction() = default;

QVCoreStackBundle* QVCoreStackBundleNoiseReduction::createCopy() const {
  return new QVCoreStackBundleNoiseReduction(*this);
}

QVCoreStackItem* QVCoreStackBundleNoiseReduction::noiseReductionItem() const {
  return stackItemWithClassID(QStringLiteral("QVCoreFilterNoiseReduction"));
}

QVCoreStackItem* QVCoreStackBundleNoiseReduction::blendingItem() const {
  return stackItemWithClassID(QStringLiteral("blending_options"));
}

// Limits the colour to the blending item and makes it the active Apply To choice. False means only
// that the item is missing; setting the same colour again still returns true.
bool QVCoreStackBundleNoiseReduction::setBlendApplyColor(int red, int green, int blue) {
  QVCoreStackItem* blending = blendingItem();
  if (!blending) return false;
  // Maps 0 to 255 onto 0 to 1 after limiting, so 51 gives 0.2 and 300 gives 1.
  const auto share = [](int v) { return float(std::clamp(v, 0, 255)) / 255.0f; };
  blending->setParamQVVec3F(CFSTR("BlendingOptionsApplyColor"), _QVVec3F{share(red), share(green), share(blue)});
  blending->setParamInt(CFSTR("BlendingOptionsApplyType"), kNoiseReductionApplyCustomColor);
  return true;
}

// Only one view is on at a time. Switching off a view that is not the current one changes nothing
// and returns false.
bool QVCoreStackBundleNoiseReduction::setView(View which, bool on) {
  const View next = on ? which : (fView == which ? kShowNothing : fView);
  if (next == fView) return false;
  fView = next;
  return true;
}
