// The edit module's first-run controller.
#include "HMFirstRunControllerEdit.h"

#include "HMSettings.h"

void HMFirstRunControllerEdit::runFirstRunGreeting(bool) {}
void HMFirstRunControllerEdit::setFirstRunDone() { HMSettings::sharedInstance()->setShowFirstRunEdit(false); }
