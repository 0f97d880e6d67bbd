// The edit module's parts, installed at start-up.
#include "HMEditModuleParts.h"

#include "PCMenuController.h"

void HMEditModuleParts::install() { PCMenuController::registerMaker(); }
