// The base of the debug configuration dialog's controls.
#include "HMConfigCtrl.h"

HMConfigCtrl::~HMConfigCtrl() = default;
