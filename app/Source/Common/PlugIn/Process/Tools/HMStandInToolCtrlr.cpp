// The stand-in tool's layer and cursor.
#include "HMStandInToolCtrlr.h"

#include "KTZCursorChanger.h"
#include "QVCoreViewLayer.h"

HMStandInToolCtrlr::HMStandInToolCtrlr(bool blankCursor) : fBlank(blankCursor) {}

HMStandInToolCtrlr::HMStandInToolCtrlr(const QString& cursorImage) : fBlank(false), fCursorImage(cursorImage) {}

HMStandInToolCtrlr::~HMStandInToolCtrlr() = default;

int HMStandInToolCtrlr::Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) {
  const int code = HMToolCtrlr2::Init(cursorChanger, host, controller);
  if (code != 0 || !controller) return code;
  // No callbacks: the layer takes no input, it only carries the shown and enabled states.
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer());
  setLayer(layer.get(), "Stand-in Tool");
  return 0;
}

void HMStandInToolCtrlr::UpdateCursor() {
  if (!cursorChanger()) return;
  if (!fCursorImage.isEmpty())
    cursorChanger()->setCursorImage(fCursorImage, -1, -1);
  else if (fBlank)
    cursorChanger()->setBlankCursor();
  else
    cursorChanger()->setArrowCursor();
}
