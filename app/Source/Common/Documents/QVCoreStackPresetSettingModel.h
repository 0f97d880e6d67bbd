// Placeholder for the model of the preset settings shown for a document until the develop stack
// lands: a counted object with nothing to act on.
#pragma once

#include "CBaseCore.h"

class QVCoreStackPresetSettingModel : public CBaseCore {
 public:
  QVCoreStackPresetSettingModel() = default;
};
