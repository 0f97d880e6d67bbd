// The eraser brush's choice of fill.
#include "HMRetouchToolCtrlrErase2.h"

#include <utility>

void HMRetouchToolCtrlrErase2::setLegacySwitch(std::function<bool()> legacyOn) { fLegacyOn = std::move(legacyOn); }

int HMRetouchToolCtrlrErase2::inpaintType() const { return fLegacyOn && fLegacyOn() ? kLegacyInpaint : kInpaint; }
