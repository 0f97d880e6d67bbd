// The first-run policy: the greeting decision and the controller table.
#include "HMFirstRunPolicy.h"

#include "HMConstants.h"
#include "HMFirstRunControllerBrowse.h"
#include "HMFirstRunControllerEdit.h"
#include "HMFirstRunControllerHDR.h"
#include "HMFirstRunControllerResize.h"
#include "HMSettings.h"
#include "QVBookmark.h"

namespace {

// Whether no last browsed location is stored (none, or one without a path).
bool NoLastBrowsedLocation() {
  QVBookmarkHolder browsed(HMSettings::sharedInstance()->lastBrowsedPath());
  return !browsed.get() || browsed.get()->path().isEmpty();
}

}  // namespace

// Product and module are tested before force, so force skips the settings but not those two tests:
// product 3, or a start in the resize module, gives false even when forced.
bool HMFirstRunPolicy::shouldShowFirstRunGreeting(QVProductIDType product, QString startModule, bool force) const {
  if (product != kProductFull && product != kProductResize) return false;
  if (startModule != HMConstants::kQVKTZPluginIDBrowse) return false;
  if (force) return true;
  const bool flag = HMSettings::sharedInstance()->showFirstRunBrowse();
  // The resize edition goes by the flag alone, while the full edition also greets when no browsed
  // location is stored. With the flag off and an empty last path, product 20 gives false and
  // product 1 gives true.
  if (product == kProductResize) return flag;
  return flag || NoLastBrowsedLocation();
}

// Picks the controller by product first and module second, and allocates a fresh one for each
// match. Every pair for which shouldShowFirstRunGreeting() can return true has a browse controller
// here; keep the two in step when a product or module is added.
IQVFirstRunController* HMFirstRunPolicy::getFirstRunController(QVProductIDType product, const QString& startModule,
                                                               QVToolsForGreetings* tools) const {
  const bool browse = startModule == HMConstants::kQVKTZPluginIDBrowse;
  const bool edit = startModule == HMConstants::kQVKTZPluginIDProcess;
  const bool resize = startModule == HMConstants::kQVKTZPluginIDResize;
  switch (product) {
    case kProductFull:
      if (browse) return new HMFirstRunControllerBrowse(product, startModule, tools);
      if (edit) return new HMFirstRunControllerEdit(product, startModule, tools);
      if (resize) return new HMFirstRunControllerResize(product, startModule, tools);
      break;
    case kProductEffects:
      if (edit) return new HMFirstRunControllerEdit(product, startModule, tools);
      break;
    case kProductHDR:
      if (startModule == HMConstants::kQVKTZPluginIDHDR)
        return new HMFirstRunControllerHDR(product, startModule, tools);
      if (edit) return new HMFirstRunControllerEdit(product, startModule, tools);
      if (resize) return new HMFirstRunControllerResize(product, startModule, tools);
      break;
    case kProductResize:
      if (browse) return new HMFirstRunControllerBrowse(product, startModule, tools);
      if (resize) return new HMFirstRunControllerResize(product, startModule, tools);
      break;
    default:
      break;
  }
  // Reached for a pair outside the table, such as product 3 with the browse module, so callers
  // must test for null.
  return nullptr;
}
