// The framework's base of the pan-and-zoom tool: a preview tool that zooms and pans the view.
#pragma once

#include "KTZToolCtrlrBase.h"

class KTZPanZoomToolCtrlr : public KTZToolCtrlrBase {
  Q_OBJECT

 public:
  KTZPanZoomToolCtrlr() { SetName(kKTZPreviewerToolPanZoom); }
  ~KTZPanZoomToolCtrlr() override;
};
