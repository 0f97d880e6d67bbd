// The framework's base of the pan tool: a preview tool that drags the view.
#pragma once

#include "KTZToolCtrlrBase.h"

class KTZPanToolCtrlr : public KTZToolCtrlrBase {
  Q_OBJECT

 public:
  KTZPanToolCtrlr() { SetName(kKTZPreviewerToolPan2); }
  ~KTZPanToolCtrlr() override;
};
