// The local adjustment bundle of raw develop settings: exposure, tone, structure, haze, noise,
// temperature, tint, saturation and vibrance applied through the bundle's mask, and the colour it
// paints with (the adjustment bundles' own).
#pragma once

#include <QString>

#include "QVCoreStackBundleAdjustment.h"

class QVCoreStackItem;

class QVCoreStackBundleAdjustmentRaw : public QVCoreStackBundleAdjustment {
 public:
  explicit QVCoreStackBundleAdjustmentRaw(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

  // The bundle's develop filter ("QVCoreFilterAdjustmentRaw", or the newer kind's).
  QVCoreStackItem* adjustmentItem() const { return stackItemAtIndex(0); }

 protected:
  QVCoreStackBundleAdjustmentRaw(const QString& classID, const QVCoreStackBundleDesc* desc);
  QVCoreStackBundleAdjustmentRaw(const QVCoreStackBundleAdjustmentRaw& other) = default;
  ~QVCoreStackBundleAdjustmentRaw() override;
};
