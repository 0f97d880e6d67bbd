// The framework's pan-and-zoom tool base.
#include "KTZPanZoomToolCtrlr.h"

KTZPanZoomToolCtrlr::~KTZPanZoomToolCtrlr() = default;
