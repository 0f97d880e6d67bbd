// The vintage bundle of the effects: its filter (the amount) and the four aged colour curves it
// renders with.
#pragma once

#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"

class QVCoreStackBundleVintage : public QVCoreStackBundle, public QVCoreStackBundleCurvesData {
 public:
  explicit QVCoreStackBundleVintage(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

 protected:
  QVCoreStackBundleVintage(const QVCoreStackBundleVintage& other) = default;
  ~QVCoreStackBundleVintage() override;
};
