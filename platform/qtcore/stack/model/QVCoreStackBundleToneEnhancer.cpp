// The curves bundle.
#include "QVCoreStackBundleToneEnhancer.h"

#include "model/QVCoreFilterDesc.h"

// Adds only a copy of its own class to the base bundle. The ID is read from the description, which
// must not be null.
QVCoreStackBundleToneEnhancer::QVCoreStackBundleToneEnhancer(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(desc->id, desc) {}
QVCoreStackBundleToneEnhancer::~QVCoreStackBundleToneEnhancer() = default;

QVCoreStackBundle* QVCoreStackBundleToneEnhancer::createCopy() const {
  return new QVCoreStackBundleToneEnhancer(*this);
}
