// The sky bundle: its mask method and the sky found in the photo.
#include "QVCoreStackBundleSky.h"

#include "QVCoreStackItem.h"
#include "QVCoreStatics.h"
#include "render/QVStackSky.h"

// Stores the mask method as an integer parameter of the bundle's first stack item, with no copy in
// the bundle itself.
QVCoreStackBundleSky::QVCoreStackBundleSky(const QVCoreStackBundleDesc* desc)
    : QVCoreStackBundle(PCModel::kBundleSky, desc) {}

QVCoreStackBundleSky::~QVCoreStackBundleSky() = default;

QVCoreStackBundle* QVCoreStackBundleSky::createCopy() const { return new QVCoreStackBundleSky(*this); }

// A result of 0 can be the stored method or mean that the item is absent; setMaskMethod drops its
// value in that case.
int QVCoreStackBundleSky::maskMethod() const {
  const QVCoreStackItem* sky = stackItemAtIndex(0);
  return sky ? sky->paramInt(CFSTR("SkyMaskMethod")) : 0;
}

void QVCoreStackBundleSky::setMaskMethod(int method) {
  if (QVCoreStackItem* sky = stackItemAtIndex(0)) sky->setParamInt(CFSTR("SkyMaskMethod"), method);
}
