// The cross process bundle of the effects: its filter (the amount) and the four colour curves it
// renders with.
#pragma once

#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleCurvesData.h"

class QVCoreStackBundleCrossProcess : public QVCoreStackBundle, public QVCoreStackBundleCurvesData {
 public:
  explicit QVCoreStackBundleCrossProcess(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

 protected:
  QVCoreStackBundleCrossProcess(const QVCoreStackBundleCrossProcess& other) = default;
  ~QVCoreStackBundleCrossProcess() override;
};
