// The attached geometry tools' base: Init moves the tool onto the manager's preview.
#include "HMAttachedToolCtrlr.h"

int HMAttachedToolCtrlr::Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) {
  const int code = KTZToolCtrlrBase::Init(cursorChanger, host, controller);
  if (code != 0) return code;
  if (controller == attachedController()) return 0;
  attach(controller);
  SetVisible(false);
  SetEnabled(false);
  return 0;
}
