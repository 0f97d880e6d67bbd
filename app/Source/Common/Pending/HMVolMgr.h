// The remembered volumes with their access bookmarks: a bookmark list of its own.
#pragma once

#include "HMFileListPersister.h"

class HMVolMgr : public HMFileListPersister {
 public:
  static HMVolMgr* sharedInstance();
};
