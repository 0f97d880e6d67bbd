// The preview tool base: the view controller given, and the tool's layer kept on it.
#include "KTZToolCtrlrBase.h"

#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"

// Holds what Init hands over and ties the tool's one layer to a view controller. Both controller
// pointers are QPointers, so a controller deleted first reads as null and is skipped. The
// destructor drops the layer through setLayer.
KTZToolCtrlrBase::KTZToolCtrlrBase() = default;

KTZToolCtrlrBase::~KTZToolCtrlrBase() { setLayer(nullptr, nullptr); }

QVCoreViewController* KTZToolCtrlrBase::viewController() const { return fViewController.data(); }

QVCoreView* KTZToolCtrlrBase::view() const { return fViewController ? fViewController->view() : nullptr; }

int KTZToolCtrlrBase::Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) {
  fCursorChanger = cursorChanger;
  fHost = host;
  fViewController = controller;
  return 0;
}

KTZToolCtrlrBase* KTZToolCtrlrBase::GetCompositeToolController(int index) const {
  (void)index;
  return nullptr;
}

KTZPreviewerToolName KTZToolCtrlrBase::GetCompositeToolName(int index) const {
  (void)index;
  return kKTZPreviewerToolUnknown;
}

void KTZToolCtrlrBase::setLayer(QVCoreViewLayer* layer, const char* name) {
  // Taken before the old layer's release, so that setting the same layer again cannot free it.
  if (layer) layer->AddRef();
  if (fLayer) {
    // The controller that got the layer, which need not be the one Init gave last.
    if (fLayerOn) fLayerOn->removeToolLayer(fLayer);
    fLayer->Release();
  }
  fLayer = layer;
  fLayerOn = nullptr;
  if (fLayer && fViewController) {
    fViewController->addToolLayer(fLayer, name);
    fLayerOn = fViewController;
  }
}
