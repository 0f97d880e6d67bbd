// The lens flare bundle.
#include "QVCoreStackBundleLensFlare.h"

#include "model/QVCoreFilterDesc.h"

// Takes its class ID from the descriptor, which must not be null, and createCopy clones it as the
// derived type.
QVCoreStackBundleLensFlare::QVCoreStackBundleLensFlare(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(desc->id, desc) {}
QVCoreStackBundleLensFlare::~QVCoreStackBundleLensFlare() = default;

QVCoreStackBundle* QVCoreStackBundleLensFlare::createCopy() const { return new QVCoreStackBundleLensFlare(*this); }
