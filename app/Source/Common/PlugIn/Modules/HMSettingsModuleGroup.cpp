// The settings store's group of the current module: the name of the module the manager has
// current (defined here, with the module manager, because the store lies below it).
#include "HMPluginMgr.h"
#include "HMSettings.h"

QString HMSettings::pluginGroupName() const {
  HMPluginMgr* manager = HMPluginMgr::sharedInstance();
  return manager->pluginNameForID(manager->curPluginID());
}
