// The older local adjustment bundle, and the paint colour every adjustment kind keeps in its
// state item.
#include "QVCoreStackBundleAdjustment.h"

#include <algorithm>

#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"

namespace {
// Keeps the paint colour as four integer parameters of the bundle's state item, so it is saved,
// copied and reset with the state. The derived adjustment kinds inherit this and pass in their own
// class id.
const CFStringRef kPaintRed = CFSTR("PaintColorRed");
const CFStringRef kPaintGreen = CFSTR("PaintColorGreen");
const CFStringRef kPaintBlue = CFSTR("PaintColorBlue");
const CFStringRef kPaintAlpha = CFSTR("PaintColorAlpha");
}  // namespace

QVCoreStackBundleAdjustment::QVCoreStackBundleAdjustment(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(PCModel::kBundleAdjustment, desc) {}

QVCoreStackBundleAdjustment::QVCoreStackBundleAdjustment(const QString& classID, const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(classID, desc) {}

QVCoreStackBundleAdjustment::~QVCoreStackBundleAdjustment() = default;

// Each derived kind overrides this; otherwise its copy would come out as this type.
QVCoreStackBundle* QVCoreStackBundleAdjustment::createCopy() const { return new QVCoreStackBundleAdjustment(*this); }

QVColor QVCoreStackBundleAdjustment::paintColor() const {
  const QVCoreStackItem* state = stateItem();
  // Without a state item the colour reads as opaque white, and the setter returns false.
  if (!state) return QVColor(255, 255, 255, 255);
  return QVColor(state->paramInt(kPaintRed), state->paramInt(kPaintGreen), state->paramInt(kPaintBlue),
                 state->paramInt(kPaintAlpha));
}

bool QVCoreStackBundleAdjustment::setPaintColor(const QVColor& color) {
  QVCoreStackItem* state = stateItem();
  if (!state) return false;
  bool changed = state->setParamInt(kPaintRed, std::clamp(color.red(), 0, 256));
  // The setter stands left of the ||, so it runs even after red has changed; the other way round,
  // green would be skipped.
  changed = state->setParamInt(kPaintGreen, std::clamp(color.green(), 0, 256)) || changed;
  changed = state->setParamInt(kPaintBlue, std::clamp(color.blue(), 0, 256)) || changed;
  changed = state->setParamInt(kPaintAlpha, std::clamp(color.alpha(), 0, 255)) || changed;
  return changed;
}
