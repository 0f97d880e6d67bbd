// The grid tool: its layer on the preview, its switches and its spacing in the settings.
#include "HMGridToolCtrlr.h"

#include "HMGridToolOverlay.h"
#include "HMSettings.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

// Puts one grid layer on whichever preview it is attached to and passes the rectangle and spacing
// on to that layer and the settings. Enabling reaches the layer as its lines-shown flag and
// showing reaches it as layer visibility, so both switches have to be on before lines appear.
const char* const HMGridToolCtrlr::kLayerName = "Grid Tool";

HMGridToolCtrlr::HMGridToolCtrlr() : fLayer(new HMGridToolOverlay()) {
  fLayer->setVisible(false);
  fLayer->setEnabled(false);  // it takes no input
}

HMGridToolCtrlr::~HMGridToolCtrlr() { attach(nullptr); }

QVCoreViewController* HMGridToolCtrlr::attachedController() const { return fController.data(); }

QVCoreViewController* HMGridToolCtrlr::viewController() const { return fController.data(); }

// The layer leaves the old preview before it joins the new one, and attaching the same preview
// again does nothing, so the layer is not added twice.
void HMGridToolCtrlr::attach(QVCoreViewController* controller) {
  if (controller == fController.data()) return;
  if (fController) fController->removeToolLayer(fLayer.get());
  fController = controller;
  if (controller) controller->addToolLayer(fLayer.get(), kLayerName);
}

void HMGridToolCtrlr::SetEnabled(bool enabled) {
  if (enabled == fEnabled) return;
  fEnabled = enabled;
  fLayer->setLinesShown(enabled);
  if (QVCoreView* view = fController ? fController->view() : nullptr) view->update();
}

void HMGridToolCtrlr::SetVisible(bool visible) {
  fVisible = visible;
  fLayer->setVisible(visible);
}

_QVRectF HMGridToolCtrlr::gridRect() const { return fLayer->gridRect(); }

void HMGridToolCtrlr::setGridRect(const _QVRectF& rect) { fLayer->setGridRect(rect); }

float HMGridToolCtrlr::gridSpacing() const { return HMGridToolOverlay::gridSpacing(); }

void HMGridToolCtrlr::setGridSpacing(float spacing) {
  HMSettings::sharedInstance()->setTransformBundleGridSpacing(spacing);
  // The layer reads the spacing when it paints, so a repaint is enough to show the new value.
  if (QVCoreView* view = fController ? fController->view() : nullptr) view->update();
}

bool HMGridToolCtrlr::drawsLines() const { return fEnabled && fVisible && gridSpacing() > 0.0f; }
