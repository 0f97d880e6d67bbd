// Placeholder for a document's tool manager until the tool framework lands: the plug-in
// framework's tool manager whose one operation here, removing every tool, is passed to an
// observer that tests install (the journal of a module switch).
#pragma once

#include <functional>

#include "KTZHost.h"

class HMToolManager : public KTZToolManager {
 public:
  // Removes every tool of the document.
  void RemoveAllTools() {
    if (observer()) observer()(this);
  }
  // Puts every tool of the document back to its first state; counted.
  void ResetAllTools() { ++resetAllCount; }
  int resetAllCount = 0;
  // The host's tool manager as this class; null for none or another kind.
  static HMToolManager* fromHost(KTZToolManager* manager) { return dynamic_cast<HMToolManager*>(manager); }

  using Observer = std::function<void(HMToolManager*)>;
  static Observer& observer() {
    static Observer sObserver;
    return sObserver;
  }
};
