// A reference-counted holder of one switch request and an event type number; made and
// destroyed, nothing more.
#pragma once

#include <cstdint>

#include "CBaseCore.h"
#include "HMPluginSwitchInfo.h"

class HMPluginEvent : public CBaseCore {
 public:
  HMPluginEvent() = default;

  HMPluginSwitchInfo info;
  int32_t type = 0;

 protected:
  ~HMPluginEvent() override = default;
};
