// The HDR edition's first-run controller.
#include "HMFirstRunControllerHDR.h"

HMFirstRunControllerHDR::~HMFirstRunControllerHDR() = default;

void HMFirstRunControllerHDR::setFirstRunDone() {}
