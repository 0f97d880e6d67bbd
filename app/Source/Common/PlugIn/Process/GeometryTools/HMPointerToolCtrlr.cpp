// The pointer tools' base: their input-free layer and its states.
#include "HMPointerToolCtrlr.h"

#include "QVCoreViewLayer.h"

HMPointerToolCtrlr::HMPointerToolCtrlr(const char* layerName) : fLayerName(layerName) {}

HMPointerToolCtrlr::~HMPointerToolCtrlr() = default;

int HMPointerToolCtrlr::Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) {
  const int code = KTZToolCtrlrBase::Init(cursorChanger, host, controller);
  if (code != 0 || !controller) return code;
  // A layer that takes no input: the tool controller hands the tool the preview's mouse.
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer());
  setLayer(layer.get(), fLayerName);
  SetVisible(false);
  SetEnabled(false);
  return 0;
}

bool HMPointerToolCtrlr::IsEnabled() const { return layer() && layer()->enabled(); }

bool HMPointerToolCtrlr::IsVisible() const { return layer() && layer()->visible(); }

void HMPointerToolCtrlr::SetEnabled(bool enabled) {
  if (layer()) layer()->setEnabled(enabled);
}

void HMPointerToolCtrlr::SetVisible(bool visible) {
  if (layer()) layer()->setVisible(visible);
}
