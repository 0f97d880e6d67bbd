// The placeholder cache of a host catalogue's develop settings, one per process.
#include "HMLrMigrationCacheMgr.h"

HMLrMigrationCacheMgr* HMLrMigrationCacheMgr::sharedInstance() {
  static HMLrMigrationCacheMgr sCache;
  return &sCache;
}
