// The auto-advance rule's reading of the setting.
#include "BRAutoAdvanceRules.h"

#include "HMSettings.h"

bool BRAutoAdvanceRules::isAutoAdvanceActive() const {
  return mInAutoAdvanceAction > 0 && HMSettings::sharedInstance()->browseDoAutoAdvance();
}
