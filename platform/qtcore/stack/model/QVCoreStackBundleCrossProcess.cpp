// The cross process bundle.
#include "QVCoreStackBundleCrossProcess.h"

#include "model/QVCoreFilterDesc.h"

// Takes its class ID from the descriptor, which must not be null, and clones itself as the derived
// type through createCopy.
QVCoreStackBundleCrossProcess::QVCoreStackBundleCrossProcess(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(desc->id, desc) {}
QVCoreStackBundleCrossProcess::~QVCoreStackBundleCrossProcess() = default;

QVCoreStackBundle* QVCoreStackBundleCrossProcess::createCopy() const { return new QVCoreStackBundleCrossProcess(*this); }
