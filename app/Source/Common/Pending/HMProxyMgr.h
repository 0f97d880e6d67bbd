// Placeholder for the host plug-in proxy manager until host integration lands: no proxy run
// is ever under way.
#pragma once

class HMProxyMgr {
 public:
  static bool isRunningFromApplePhotos() { return false; }
  static bool isRunning() { return false; }
};
