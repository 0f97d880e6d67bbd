// The resize module's first-run controller.
#include "HMFirstRunControllerResize.h"

#include "HMSettings.h"

// Overrides both greeting steps: running shows nothing, and done switches off showFirstRunResize
// in the settings.
void HMFirstRunControllerResize::runFirstRunGreeting(bool) {}
void HMFirstRunControllerResize::setFirstRunDone() { HMSettings::sharedInstance()->setShowFirstRunResize(false); }
