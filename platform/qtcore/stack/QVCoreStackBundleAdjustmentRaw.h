// The local adjustment bundle of raw develop settings: exposure, tone, structure, haze, noise,
// temperature, tint, saturation and vibrance applied through the bundle's mask, and the colour it
// paints with (kept in its state item).
#pragma once

#include <QString>

#include "QVColor.h"
#include "QVCoreStackBundle.h"

class QVCoreStackItem;

class QVCoreStackBundleAdjustmentRaw : public QVCoreStackBundle {
 public:
  explicit QVCoreStackBundleAdjustmentRaw(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // The bundle's develop filter ("QVCoreFilterAdjustmentRaw", or the newer kind's).
  QVCoreStackItem* adjustmentItem() const { return stackItemAtIndex(0); }
  // The colour painted with: red, green and blue 0..255 (a stored 256 reads as no colour) and
  // alpha; white until one is set.
  QVColor paintColor() const;
  // Stores the colour, each channel kept inside 0..256 (alpha 0..255); whether it changed.
  bool setPaintColor(const QVColor& color);

 protected:
  QVCoreStackBundleAdjustmentRaw(const QString& classID, const QVCoreStackBundleDesc* desc);
  QVCoreStackBundleAdjustmentRaw(const QVCoreStackBundleAdjustmentRaw& other) = default;
  ~QVCoreStackBundleAdjustmentRaw() override;
};
