// The eraser brush: what it paints is filled from about it; the fill is the older inpainting while
// its bar's legacy switch is on, the newer one otherwise (also while it has no bar).
#pragma once

#include <functional>

#include "HMRetouchToolCtrlrBase2.h"

class HMRetouchToolCtrlrErase2 : public HMRetouchToolCtrlrBase2 {
  Q_OBJECT

 public:
  static constexpr int kLegacyInpaint = 0;
  static constexpr int kInpaint = 1;
  // Asked at every release: whether the bar's legacy switch is on (empty: no bar).
  void setLegacySwitch(std::function<bool()> legacyOn);
  int inpaintType() const;

 private:
  std::function<bool()> fLegacyOn;
};
