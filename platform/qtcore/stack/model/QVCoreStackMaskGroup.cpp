// A bundle's mask record.
#include "QVCoreStackMaskGroup.h"

QVCoreStackMaskGroup::QVCoreStackMaskGroup(const QVCoreFilterDesc* desc) : QVCoreFilter(desc) {}
QVCoreStackMaskGroup::~QVCoreStackMaskGroup() = default;
QVCoreStackItem* QVCoreStackMaskGroup::createCopy() const { return new QVCoreStackMaskGroup(*this); }

int QVCoreStackMaskGroup::density() const { return paramInt(CFSTR("MaskDensity")); }
int QVCoreStackMaskGroup::feather() const { return paramInt(CFSTR("MaskFeather")); }
int QVCoreStackMaskGroup::levelsLow() const { return paramInt(CFSTR("MaskLevelsLow")); }
int QVCoreStackMaskGroup::levelsMid() const { return paramInt(CFSTR("MaskLevelsMid")); }
int QVCoreStackMaskGroup::levelsHigh() const { return paramInt(CFSTR("MaskLevelsHigh")); }
int QVCoreStackMaskGroup::windowLow() const { return paramInt(CFSTR("MaskWindowLow")); }
int QVCoreStackMaskGroup::windowHigh() const { return paramInt(CFSTR("MaskWindowHigh")); }
int QVCoreStackMaskGroup::colorRangeTolerance() const { return paramInt(CFSTR("MaskColorRangeTolerance")); }
bool QVCoreStackMaskGroup::invert() const { return paramBool(CFSTR("MaskInvert")); }

void QVCoreStackMaskGroup::colorRangeColor(int& red, int& green, int& blue, int& alpha) const {
  red = paramInt(CFSTR("MaskColorRed"));
  green = paramInt(CFSTR("MaskColorGreen"));
  blue = paramInt(CFSTR("MaskColorBlue"));
  alpha = paramInt(CFSTR("MaskColorAlpha"));
}

bool QVCoreStackMaskGroup::hasColorRange() const { return paramInt(CFSTR("MaskColorAlpha")) < 256; }

bool QVCoreStackMaskGroup::setDensity(int value) { return setParamInt(CFSTR("MaskDensity"), value); }
bool QVCoreStackMaskGroup::setFeather(int value) { return setParamInt(CFSTR("MaskFeather"), value); }

bool QVCoreStackMaskGroup::setLevels(int low, int mid, int high) {
  bool changed = setParamInt(CFSTR("MaskLevelsLow"), low);
  changed = setParamInt(CFSTR("MaskLevelsMid"), mid) || changed;
  return setParamInt(CFSTR("MaskLevelsHigh"), high) || changed;
}

bool QVCoreStackMaskGroup::setWindow(int low, int high) {
  const bool changed = setParamInt(CFSTR("MaskWindowLow"), low);
  return setParamInt(CFSTR("MaskWindowHigh"), high) || changed;
}

bool QVCoreStackMaskGroup::setColorRangeTolerance(int value) { return setParamInt(CFSTR("MaskColorRangeTolerance"), value); }

bool QVCoreStackMaskGroup::setColorRangeColor(int red, int green, int blue, int alpha) {
  bool changed = setParamInt(CFSTR("MaskColorRed"), red);
  changed = setParamInt(CFSTR("MaskColorGreen"), green) || changed;
  changed = setParamInt(CFSTR("MaskColorBlue"), blue) || changed;
  return setParamInt(CFSTR("MaskColorAlpha"), alpha) || changed;
}

bool QVCoreStackMaskGroup::setInvert(bool invert) { return setParamBool(CFSTR("MaskInvert"), invert); }
