// A heal stroke of the retouch group.
#include "QVCoreStackBundleHealingStroke.h"

#include <algorithm>
#include <cmath>

#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"

// Reads and writes the settings of one heal stroke, all held as parameters of the bundle's first
// item. Getters return a fixed fallback when that item is absent, and setters then do nothing.
// Brush size and feather percent are whole-number views of the stored radius and feather fraction,
// converted in both directions here.
QVCoreStackBundleHealingStroke::QVCoreStackBundleHealingStroke(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(PCModel::kBundleRetouchHeal, desc) {}

QVCoreStackBundleHealingStroke::~QVCoreStackBundleHealingStroke() = default;

QVCoreStackBundle* QVCoreStackBundleHealingStroke::createCopy() const {
  return new QVCoreStackBundleHealingStroke(*this);
}

QVCoreStackBundleHealingStroke::HealMode QVCoreStackBundleHealingStroke::healMode() const {
  const QVCoreStackItem* item = stackItemAtIndex(0);
  const int mode = item ? item->paramInt(CFSTR("RetouchHealMode")) : 0;
  // A stored number outside the known modes reads as kHeal, so callers can switch on the result
  // without a range check.
  return mode >= kHeal && mode <= kMove ? HealMode(mode) : kHeal;
}

void QVCoreStackBundleHealingStroke::setHealMode(HealMode mode) {
  if (QVCoreStackItem* item = stackItemAtIndex(0)) item->setParamInt(CFSTR("RetouchHealMode"), int(mode));
}

namespace {

// Anything not finite, minus infinity included, becomes 1 and not the lower bound. Finite values
// are limited to low through 1.
float Kept(float value, float low) { return std::isfinite(value) ? std::clamp(value, low, 1.0f) : 1.0f; }

}  // namespace

float QVCoreStackBundleHealingStroke::opacity() const {
  const QVCoreStackItem* item = stackItemAtIndex(0);
  return item ? item->paramFloat(CFSTR("RetouchOpacity")) : 1.0f;
}

// The floor is 0.01, so a request for 0 is stored as 0.01.
bool QVCoreStackBundleHealingStroke::setOpacity(float opacity) {
  QVCoreStackItem* item = stackItemAtIndex(0);
  return item && item->setParamFloat(CFSTR("RetouchOpacity"), Kept(opacity, 0.01f));
}

float QVCoreStackBundleHealingStroke::feather() const {
  const QVCoreStackItem* item = stackItemAtIndex(0);
  return item ? item->paramFloat(CFSTR("RetouchFeather")) : 0.0f;
}

bool QVCoreStackBundleHealingStroke::setFeather(float feather) {
  QVCoreStackItem* item = stackItemAtIndex(0);
  return item && item->setParamFloat(CFSTR("RetouchFeather"), Kept(feather, 0.0f));
}

// Size is a diameter and is stored as half: 25 gives a radius of 12.5, and 0 is raised to 1 and
// gives 0.5. A feather of 150 percent is stored as 1.
void QVCoreStackBundleHealingStroke::setBrushSizeAndFeatherPercent(int size, int featherPercent) {
  QVCoreStackItem* item = stackItemAtIndex(0);
  if (!item) return;
  item->setParamFloat(CFSTR("RetouchRadius"), 0.5f * float(std::max(size, 1)));
  item->setParamFloat(CFSTR("RetouchFeather"), float(std::clamp(featherPercent, 0, 100)) / 100.0f);
}

// Undoes the halving, so 12.5 reads as 25. The result is at least 1, also for a missing item or a
// radius that is not finite.
int QVCoreStackBundleHealingStroke::brushSize() const {
  const float r = radius();
  return std::isfinite(r) ? std::max(1, int(std::lround(2.0 * double(r)))) : 1;
}

// Rounds instead of truncating, because 0.35 as a float is slightly below 0.35 and would otherwise
// read as 34.
int QVCoreStackBundleHealingStroke::featherPercent() const {
  const float f = feather();
  return std::isfinite(f) ? std::clamp(int(std::lround(100.0 * double(f))), 0, 100) : 0;
}

float QVCoreStackBundleHealingStroke::radius() const {
  const QVCoreStackItem* item = stackItemAtIndex(0);
  return item ? item->paramFloat(CFSTR("RetouchRadius")) : 0.0f;
}

std::vector<float> QVCoreStackBundleHealingStroke::path() const {
  const QVCoreStackItem* item = stackItemAtIndex(0);
  return item ? item->paramPath(CFSTR("RetouchPath")) : std::vector<float>();
}

_QVPointF QVCoreStackBundleHealingStroke::sourceOffset() const {
  const QVCoreStackItem* item = stackItemAtIndex(0);
  return item ? item->paramQVPointF(CFSTR("RetouchSourceOffset")) : _QVPointF{0, 0};
}

int QVCoreStackBundleHealingStroke::sourceFlip() const {
  const QVCoreStackItem* item = stackItemAtIndex(0);
  // Keeps the two lowest bits, so the result lies between 0 and 3; a stored 6 reads as 2.
  return item ? item->paramInt(CFSTR("RetouchSourceFlip")) & 3 : 0;
}
