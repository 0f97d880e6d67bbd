// The vintage bundle.
#include "QVCoreStackBundleVintage.h"

#include "model/QVCoreFilterDesc.h"

// Adds only a copy of its own class to the base bundle; the ID comes from the description, which
// must not be null.
QVCoreStackBundleVintage::QVCoreStackBundleVintage(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(desc->id, desc) {}
QVCoreStackBundleVintage::~QVCoreStackBundleVintage() = default;

QVCoreStackBundle* QVCoreStackBundleVintage::createCopy() const { return new QVCoreStackBundleVintage(*this); }
