// The magnification levels of a resize layer's base pixels (16-bit ProPhoto): the edit model's
// mip store, which the preview reads at the screen's magnification.
#pragma once

#include "QVCoreStackMips.h"

class GDStackMips : public QVCoreStackMips {
 public:
  GDStackMips() = default;

 protected:
  ~GDStackMips() override;
};
