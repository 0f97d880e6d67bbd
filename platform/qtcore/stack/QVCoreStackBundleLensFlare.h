// The lens flare bundle of the effects: its flare and tint filters and the four colour curves the
// tint renders with.
#pragma once

#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"

class QVCoreStackBundleLensFlare : public QVCoreStackBundle, public QVCoreStackBundleCurvesData {
 public:
  explicit QVCoreStackBundleLensFlare(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

 protected:
  QVCoreStackBundleLensFlare(const QVCoreStackBundleLensFlare& other) = default;
  ~QVCoreStackBundleLensFlare() override;
};
