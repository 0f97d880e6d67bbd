// The current local adjustment bundle.
#include "QVCoreStackBundleAdjustmentNew.h"

#include "QVCoreStatics.h"

// Builds on the raw adjustment bundle under a class id of its own, and overrides createCopy so
// that a copy keeps this type.
QVCoreStackBundleAdjustmentNew::QVCoreStackBundleAdjustmentNew(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundleAdjustmentRaw(PCModel::kBundleAdjustmentNew, desc) {}

QVCoreStackBundleAdjustmentNew::~QVCoreStackBundleAdjustmentNew() = default;

QVCoreStackBundle* QVCoreStackBundleAdjustmentNew::createCopy() const {
  return new QVCoreStackBundleAdjustmentNew(*this);
}
