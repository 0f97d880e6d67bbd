// The raw local adjustment bundle: its paint colour in the state item.
#include "QVCoreStackBundleAdjustmentRaw.h"

#include <algorithm>

#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"

namespace {
const CFStringRef kPaintRed = CFSTR("PaintColorRed");
const CFStringRef kPaintGreen = CFSTR("PaintColorGreen");
const CFStringRef kPaintBlue = CFSTR("PaintColorBlue");
const CFStringRef kPaintAlpha = CFSTR("PaintColorAlpha");
}  // namespace

QVCoreStackBundleAdjustmentRaw::QVCoreStackBundleAdjustmentRaw(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(PCModel::kBundleAdjustmentRaw, desc) {}

QVCoreStackBundleAdjustmentRaw::QVCoreStackBundleAdjustmentRaw(const QString& classID,
                                                               const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(classID, desc) {}

QVCoreStackBundleAdjustmentRaw::~QVCoreStackBundleAdjustmentRaw() = default;

QVCoreStackBundle* QVCoreStackBundleAdjustmentRaw::createCopy() const {
  return new QVCoreStackBundleAdjustmentRaw(*this);
}

QVColor QVCoreStackBundleAdjustmentRaw::paintColor() const {
  const QVCoreStackItem* state = stateItem();
  if (!state) return QVColor(255, 255, 255, 255);
  return QVColor(state->paramInt(kPaintRed), state->paramInt(kPaintGreen), state->paramInt(kPaintBlue),
                 state->paramInt(kPaintAlpha));
}

bool QVCoreStackBundleAdjustmentRaw::setPaintColor(const QVColor& color) {
  QVCoreStackItem* state = stateItem();
  if (!state) return false;
  bool changed = state->setParamInt(kPaintRed, std::clamp(color.red(), 0, 256));
  changed = state->setParamInt(kPaintGreen, std::clamp(color.green(), 0, 256)) || changed;
  changed = state->setParamInt(kPaintBlue, std::clamp(color.blue(), 0, 256)) || changed;
  changed = state->setParamInt(kPaintAlpha, std::clamp(color.alpha(), 0, 255)) || changed;
  return changed;
}
