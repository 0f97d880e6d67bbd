// The configuration of one module record: whether the main window shows the module selector
// while the module is active. Reference counted, made with the record.
#pragma once

#include "CBaseCore.h"

class HMPluginConfig : public CBaseCore {
 public:
  HMPluginConfig() = default;

  bool visibleModuleSelector() const { return fVisibleModuleSelector; }
  void setVisibleModuleSelector(bool visible) { fVisibleModuleSelector = visible; }

 protected:
  ~HMPluginConfig() override = default;

 private:
  bool fVisibleModuleSelector = false;
};
