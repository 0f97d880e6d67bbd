// The raw local adjustment bundle.
#include "QVCoreStackBundleAdjustmentRaw.h"

#include "QVCoreStatics.h"

// Gives the adjustment bundle the raw class id and copies itself as its own type.
QVCoreStackBundleAdjustmentRaw::QVCoreStackBundleAdjustmentRaw(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundleAdjustment(PCModel::kBundleAdjustmentRaw, desc) {}

// For kinds derived from this one, which hand their own class id up in place of the raw one.
QVCoreStackBundleAdjustmentRaw::QVCoreStackBundleAdjustmentRaw(const QString& classID,
                                                               const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundleAdjustment(classID, desc) {}

QVCoreStackBundleAdjustmentRaw::~QVCoreStackBundleAdjustmentRaw() = default;

QVCoreStackBundle* QVCoreStackBundleAdjustmentRaw::createCopy() const {
  return new QVCoreStackBundleAdjustmentRaw(*this);
}
