// The volume list.
#include "HMVolMgr.h"

HMVolMgr* HMVolMgr::sharedInstance() {
  static HMVolMgr* instance = new HMVolMgr();
  return instance;
}
