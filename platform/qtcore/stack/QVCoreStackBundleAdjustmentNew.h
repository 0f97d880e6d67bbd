// The current kind of local adjustment bundle: the raw develop settings of its own filter
// ("QVCoreFilterAdjustmentNew", the same keys), painted colour and mask as the raw kind's.
#pragma once

#include "QVCoreStackBundleAdjustmentRaw.h"

class QVCoreStackBundleAdjustmentNew : public QVCoreStackBundleAdjustmentRaw {
 public:
  explicit QVCoreStackBundleAdjustmentNew(const QVCoreStackBundleDesc* desc);
  QVCoreStackBundle* createCopy() const override;

 protected:
  QVCoreStackBundleAdjustmentNew(const QVCoreStackBundleAdjustmentNew& other) = default;
  ~QVCoreStackBundleAdjustmentNew() override;
};
