// The browse pane and prompt preferences of the settings object that are read and written at
// each call.
#include "HMSettings.h"
#include "HMSettingsDirect.h"

HM_SETTINGS_BROWSE_PANES_DIRECT_KEYS(HM_DEFINE_DIRECT)
