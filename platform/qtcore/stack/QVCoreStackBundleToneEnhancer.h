// The curves bundle of the effects: four tone curves and the curve being edited.
#pragma once

#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"

class QVCoreStackBundleToneEnhancer : public QVCoreStackBundle, public QVCoreStackBundleCurvesData {
 public:
  explicit QVCoreStackBundleToneEnhancer(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

 protected:
  QVCoreStackBundleToneEnhancer(const QVCoreStackBundleToneEnhancer& other) = default;
  ~QVCoreStackBundleToneEnhancer() override;
};
