// The stack controller's renders.
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackCtrlr.h"
#include "QVLog.h"
#include "model/QVStackCtrlrPixels.h"

int QVCoreStackCtrlr::createImage(QVCoreStackCreateImageParams&, QVCoreImage*&) { return 1025; }
bool QVCoreStackCtrlr::imageLoaded() { return fPixels != nullptr; }
void QVCoreStackCtrlr::invalidateCache() {}
int QVCoreStackCtrlr::primeBaseImages() { return 0; }
int QVCoreStackCtrlr::applyImageToBaseImage(QVImageRef) {
  QV_LOG_EVENT(1025);
  return 1025;
}
int QVCoreStackCtrlr::baseImageForMag(float, QVCoreImage*&) { return 1025; }
int QVCoreStackCtrlr::configureImage(QVDocRef, int) { return 1025; }
int QVCoreStackCtrlr::createNamedImage(const QString&, QVCoreStackCreateImageParams& params, QVCoreImage*& out) {
  return createImage(params, out);
}
int PCStackCtrlr::setCustomWB(_QVPointF) { return 1025; }
int PCStackCtrlr::configureForEditing(QVCoreStackConfig*, float) { return primeBaseImages(); }
int QVCoreStackDocCtrlr::createImage(QVCoreStackCreateImageParams&, QVCoreImage*&) { return 1025; }
_QVRectF QVCoreStackDocCtrlr::origImageRectAt100() {
  PCStackCtrlr* stack = targetStackCtrlr();
  return stack ? stack->origImageRectAt100() : _QVRectF{0, 0, float(fCanvasRect100.width), float(fCanvasRect100.height)};
}
_QVRectF QVCoreStackDocCtrlr::filteredImageRectAt100() {
  PCStackCtrlr* stack = targetStackCtrlr();
  return stack ? stack->filteredImageRectAt100() : origImageRectAt100();
}
bool QVCoreStackDocCtrlr::imageLoaded() {
  PCStackCtrlr* stack = targetStackCtrlr();
  return stack && stack->imageLoaded();
}
void QVCoreStackDocCtrlr::invalidateCache() {
  for (int i = 0; i < numLayers(); ++i) localImageStackCtrlr(i)->invalidateCache();
}
int PCStackDocCtrlr::createNativeDoc(QVDocRef& out) {
  out = nullptr;
  return 1025;
}
