// The settings store's list of known volumes: the volume manager's list, kept under "Volumes"
// (defined here, with the volumes, because the store lies below them).
#include "HMSettings.h"
#include "HMVolMgr.h"

void HMSettings::readVolumes() { readFileList(fStore, "Volumes", *HMVolMgr::sharedInstance()); }
void HMSettings::writeVolumes() { writeFileList(fStore, "Volumes", *HMVolMgr::sharedInstance()); }
