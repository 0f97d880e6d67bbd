// A bundle's mask record.
#include "QVCoreStackMaskGroup.h"

#include <algorithm>
#include <cmath>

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
int QVCoreStackMaskGroup::shiftEdge() const { return paramInt(CFSTR("MaskShiftEdge")); }
int QVCoreStackMaskGroup::fadeEdge() const { return paramInt(CFSTR("MaskFadeEdge")); }
bool QVCoreStackMaskGroup::setShiftEdge(int value) { return setParamInt(CFSTR("MaskShiftEdge"), value); }
bool QVCoreStackMaskGroup::setFadeEdge(int value) { return setParamInt(CFSTR("MaskFadeEdge"), value); }

void QVCoreStackMaskGroup::colorRangeColor(int& red, int& green, int& blue, int& alpha) const {
  red = paramInt(CFSTR("MaskColorRed"));
  green = paramInt(CFSTR("MaskColorGreen"));
  blue = paramInt(CFSTR("MaskColorBlue"));
  alpha = paramInt(CFSTR("MaskColorAlpha"));
}

bool QVCoreStackMaskGroup::hasColorRange() const { return paramInt(CFSTR("MaskColorAlpha")) < 256; }

QVEffectsMaskSettings QVCoreStackMaskGroup::effectsSettings(float viewScale, bool windowApplies) const {
  QVEffectsMaskSettings out;
  out.invert = invert();
  out.density = float(std::clamp(density(), 0, 100)) / 100.0f;
  const float scale = std::isfinite(viewScale) && viewScale > 0.0f ? viewScale : 1.0f;
  out.featherRadius = std::min(10000.0f, float(std::max(feather(), 0)) * scale);
  int low = std::clamp(levelsLow(), 0, 100), high = std::clamp(levelsHigh(), 0, 100);
  if (low >= high) {
    // Crossed points keep the mask as it is rather than inverting it.
    low = 0;
    high = 100;
  }
  out.levelsLow = float(low) / 100.0f;
  out.levelsHigh = float(high) / 100.0f;
  out.levelsMid = float(std::clamp(levelsMid(), 1, 99)) / 100.0f;
  if (windowApplies) {
    const int wl = std::clamp(windowLow(), 0, 100), wh = std::clamp(windowHigh(), 0, 100);
    out.windowLow = float(std::min(wl, wh)) / 100.0f;
    out.windowHigh = float(std::max(wl, wh)) / 100.0f;
  }
  return out;
}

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
