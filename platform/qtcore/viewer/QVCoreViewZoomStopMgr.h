// The preview's zoom stops: the magnification each stop code asks for, and the next stop in and
// out from any magnification, capped by the caller (the detail view at 1, the compare view at 4).
#pragma once

#include <cstdint>
#include <vector>

class QVCoreViewZoomStopMgr {
 public:
  // The smallest and largest magnification a view draws at (0 asks for the fit).
  static constexpr float kMinMag = 0.01f;
  static constexpr float kMaxMag = 4.0f;

  static QVCoreViewZoomStopMgr* sharedInstance();

  // The magnification a stop code asks for: 'zFit' 0 (fit to the view), 'zAct' and 'z100' 1,
  // 'z50p' 0.5, 'z25p' 0.25; any other code 0.
  float magForStop(uint32_t stop) const;
  // The stops, smallest first: 1/16, 1/12, 1/8, 1/6, 1/4, 1/3, 1/2, 2/3, 1, 2, 3, 4.
  const std::vector<float>& stops() const { return fStops; }
  // The first stop above mag, at most cap (mag at or beyond cap: cap).
  float nextZoomInMag(float mag, float cap = kMaxMag) const;
  // The first stop below mag (mag at or below the smallest stop: the smallest stop).
  float nextZoomOutMag(float mag) const;

 private:
  QVCoreViewZoomStopMgr();
  std::vector<float> fStops;
};
