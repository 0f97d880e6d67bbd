// The framework's pan tool base.
#include "KTZPanToolCtrlr.h"

KTZPanToolCtrlr::~KTZPanToolCtrlr() = default;
