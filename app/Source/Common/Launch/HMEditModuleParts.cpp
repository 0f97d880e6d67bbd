// The edit module's parts, installed at start-up.
#include "HMEditModuleParts.h"

#include "PCMenuController.h"
#include "PCPersonas.h"
#include "PCView.h"

void HMEditModuleParts::install() {
  PCMenuController::registerMaker();
  PCPersonas::registerMaker();
  PCView::registerMaker();
}
