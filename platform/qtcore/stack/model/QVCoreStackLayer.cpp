// Stack layers: their stack controller and copies.
#include "QVCoreStackLayer.h"

#include <algorithm>

#include "PCStackCtrlr.h"

// The layer holds one reference to its controller for its whole life, and the controller points
// back through fLayer without holding the layer.
QVCoreStackLayer::QVCoreStackLayer(PCStackCtrlr* stackCtrlr) : fStackCtrlr(stackCtrlr) {
  if (fStackCtrlr) {
    fStackCtrlr->AddRef();
    fStackCtrlr->fLayer = this;
  }
}

QVCoreStackLayer::~QVCoreStackLayer() {
  // The back pointers are cleared before the release, since someone else's reference may keep the
  // controller alive after this layer is gone.
  if (fStackCtrlr) {
    fStackCtrlr->fLayer = nullptr;
    fStackCtrlr->fDocCtrlr = nullptr;
    fStackCtrlr->Release();
  }
}

void QVCoreStackLayer::setOpacity(float opacity) {
  // The self-comparison is false only for NaN, which std::clamp would let through; a NaN leaves
  // the old opacity in place.
  if (opacity == opacity) fOpacity = std::clamp(opacity, 0.0f, 1.0f);
}

bool QVCoreStackLayer::hasIdentityTransform() const {
  const QVOrientation& t = fTransform;
  return t.translationX == 0 && t.translationY == 0 && t.scaleX == 1 && t.scaleY == 1 && t.angle == 0;
}

// Keeps the mask as 8-bit grey whatever comes in. A null image stays null and so removes the mask.
void QVCoreStackLayer::setMask(const QImage& mask) {
  fMask = mask.isNull() || mask.format() == QImage::Format_Grayscale8 ? mask
                                                                     : mask.convertToFormat(QImage::Format_Grayscale8);
}

void QVCoreStackLayer::setTransparency(const QImage& transparency) {
  fTransparency = transparency.isNull() || transparency.format() == QImage::Format_Grayscale8
                      ? transparency
                      : transparency.convertToFormat(QImage::Format_Grayscale8);
}

// Returns 0 and a new layer the caller owns, or the controller's error with outCopy null. A layer
// without a controller is copied without one.
int QVCoreStackLayer::createCopy(QVCoreStackLayer*& outCopy) const {
  outCopy = nullptr;
  QVCoreStackCtrlr* stack = nullptr;
  if (fStackCtrlr)
    if (int err = fStackCtrlr->createCopy(stack)) return err;
  auto* copy = new QVCoreStackLayer(static_cast<PCStackCtrlr*>(stack));
  // The new layer took its own reference in the constructor, so the one createCopy handed over is
  // given back here; without this the controller would leak.
  if (stack) stack->Release();
  copy->fName = fName;
  copy->fVisible = fVisible;
  copy->fOpacity = fOpacity;
  copy->fBlendMode = fBlendMode;
  copy->fOrigin = fOrigin;
  copy->fStandsForComposite = fStandsForComposite;
  copy->fMask = fMask;
  copy->fTransparency = fTransparency;
  copy->fTransform = fTransform;
  copy->fFillColor = fFillColor;
  copy->fUserSnapshots.copyFrom(fUserSnapshots);
  outCopy = copy;
  return 0;
}

int QVCoreStackLayer::createDuplicate(QVCoreStackLayer*& outDuplicate) const {
  if (int err = createCopy(outDuplicate)) return err;
  // A layer called "Sky" becomes "Sky copy". The name is touched only after createCopy succeeded,
  // as outDuplicate is null otherwise.
  outDuplicate->fName = fName.isEmpty() ? QStringLiteral("Layer copy") : fName + QStringLiteral(" copy");
  return 0;
}
