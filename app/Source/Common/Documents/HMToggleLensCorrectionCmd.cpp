// The lens-correction switch.
#include "HMToggleLensCorrectionCmd.h"

#include "BRController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "ZarvoBrowserCache.h"

int HMToggleLensCorrectionCmd::toggle(bool applyLensCorrection) {
  sToggles.push_back(applyLensCorrection);
  const int result = execute();
  BRPlugin* module = BRPlugin::sharedInstance();
  BRController* controller = module ? module->browseController() : nullptr;
  BRModelAdaptor* model = controller ? controller->browseModel() : nullptr;
  if (model && model->cache()) {
    model->cache()->clearQueue(true);
    // The controller's own clearing of its browser cache, which also redraws the grid.
    controller->onClearRamCache();
  }
  return result;
}

int HMToggleLensCorrectionCmd::execute() { return 0; }
