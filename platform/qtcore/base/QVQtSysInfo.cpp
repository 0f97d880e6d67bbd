// Build and platform queries.
#include "QVQtSysInfo.h"

#include <atomic>

namespace {
std::atomic<int> sDebug{-1};
std::atomic<int> sMac{-1};
}  // namespace

bool QVQtSysInfo::isDebugBuild() {
  int forced = sDebug.load();
  if (forced >= 0) return forced != 0;
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

bool QVQtSysInfo::isMacPlatform() {
  int forced = sMac.load();
  return forced > 0;
}

void QVQtSysInfo::forceDebugBuild(int state) { sDebug.store(state); }
void QVQtSysInfo::forceMacPlatform(int state) { sMac.store(state); }
