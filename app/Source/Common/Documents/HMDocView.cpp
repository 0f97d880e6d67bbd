// The layered document's preview binding: the view controller, the tool manager and its busy
// cursor, zoom and zoom stops, mask modes and the (identity) transforms of the layers.
#include "HMDoc.h"
#include "HMLayersLog.h"
#include "QVCoreViewController.h"

namespace {
constexpr QVPreviewZoomStop kHMZoomFit = static_cast<QVPreviewZoomStop>(HMFourCC("zFit"));
constexpr QVPreviewZoomStop kHMZoom100 = static_cast<QVPreviewZoomStop>(HMFourCC("z100"));
constexpr QVPreviewZoomStop kHMZoom50 = static_cast<QVPreviewZoomStop>(HMFourCC("z50p"));
constexpr QVPreviewZoomStop kHMZoom25 = static_cast<QVPreviewZoomStop>(HMFourCC("z25p"));
constexpr QVPreviewZoomStop kHMZoomOther = static_cast<QVPreviewZoomStop>(HMFourCC("zOth"));
}  // namespace

void HMDoc::setViewController(QVCoreViewController* controller) {
  // The controller is a Qt object its window owns: the document follows it, never deletes it.
  fViewController = controller;
  if (fToolManager) fToolManager->setViewController(controller);
}

HMToolManager* HMDoc::toolManager() {
  if (fToolManager) return fToolManager;
  fToolManager = new HMToolManager();
  const int err = fToolManager->Init(applicationHost());
  if (fViewController) fToolManager->setViewController(fViewController);
  if (err != 0) {
    if (err != 1007) HM_LAYERS_FAIL(err, "HMDoc::toolManager() ");
    return nullptr;
  }
  return fToolManager;
}

void HMDoc::startBusyWaitCursor(int mode) {
  if (fToolManager) fToolManager->StartBusyWaitCursor(mode);
}

void HMDoc::setBusyWaitCursorLocked(bool locked) {
  if (fToolManager) fToolManager->SetBusyWaitCursorLocked(locked);
}

void HMDoc::stopBusyWaitCursor() {
  if (fToolManager) fToolManager->StopBusyWaitCursor();
}

float HMDoc::currentZoom() const {
  if (!fViewController) return 0.0f;
  const float magnification = fViewController->magnification();
  return magnification == 0.0f ? fViewController->calcFitMag() : magnification;
}

QVPreviewZoomStop HMDoc::currentZoomStop() const {
  if (!fViewController) return static_cast<QVPreviewZoomStop>(0);
  const float magnification = fViewController->magnification();
  if (magnification == 0.0f) return kHMZoomFit;
  return magnification == 1.0f ? kHMZoom100 : kHMZoomOther;
}

QVPreviewZoomStop HMDoc::zoomStopFromMag(float magnification) const {
  if (!fViewController) return static_cast<QVPreviewZoomStop>(0);
  if (magnification == 0.0f || fViewController->magnification() == 0.0f) return kHMZoomFit;
  if (magnification == 1.0f) return kHMZoom100;
  if (magnification == 0.5f) return kHMZoom50;
  if (magnification == 0.25f) return kHMZoom25;
  return kHMZoomOther;
}

void HMDoc::zoomTo(float magnification) {
  if (fViewController) fViewController->zoom(nullptr, magnification);
}

void HMDoc::zoomToMagCurrentCenter(float magnification) {
  if (fViewController) fViewController->zoom(nullptr, magnification);
}

void HMDoc::setMaskMode(QVPreviewContentMode mode, QVPreviewDisplayModeFacet facet, bool) {
  // Kept by the view controller, so that the window's clipping and focus-peaking switches read
  // back what they set.
  if (fViewController) fViewController->setMaskMode(mode, facet);
}

QVPreviewContentMode HMDoc::maskMode(QVPreviewDisplayModeFacet facet) const {
  return static_cast<QVPreviewContentMode>(fViewController ? fViewController->maskMode(facet) : 0);
}

QVAffineTransform HMDoc::layerImageCurrentTransform(int) const { return QVAffineTransformIdentity(); }

QVAffineTransform HMDoc::layerMaskCurrentTransform(int, int) const { return QVAffineTransformIdentity(); }
