// A mask brush with a mode and an amount (the blur and chisel brushes) as its option bar sets
// them; the brush keeps both in the application's settings.
#pragma once

#include "HMEmitterTypes.h"

class IPCBrushModeAmount {
 public:
  virtual QVBrushMode optionsMode() const = 0;
  virtual void setOptionsMode(QVBrushMode mode) = 0;
  virtual int optionsAmount() const = 0;
  virtual void setOptionsAmount(int amount) = 0;

 protected:
  // Never deleted through the interface.
  ~IPCBrushModeAmount() = default;
};
