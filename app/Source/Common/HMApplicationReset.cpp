// The settings reset offered when modifier keys are held at launch.
#include "HMApplication.h"

void HMApplication::clearSettings() {}

void HMApplication::resetApp() {}
