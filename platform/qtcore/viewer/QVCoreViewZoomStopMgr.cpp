// The zoom stops and their codes.
#include "QVCoreViewZoomStopMgr.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr uint32_t FourCC(const char (&code)[5]) {
  return uint32_t(uint8_t(code[0])) << 24 | uint32_t(uint8_t(code[1])) << 16 | uint32_t(uint8_t(code[2])) << 8 |
         uint32_t(uint8_t(code[3]));
}
// Magnifications this close count as the same stop (the stops are written to four places).
constexpr float kSameStop = 0.001f;
}  // namespace

QVCoreViewZoomStopMgr::QVCoreViewZoomStopMgr()
    : fStops{0.0625f, 0.0833f, 0.125f, 0.1667f, 0.25f, 0.3333f, 0.5f, 0.6667f, 1.0f, 2.0f, 3.0f, 4.0f} {}

QVCoreViewZoomStopMgr* QVCoreViewZoomStopMgr::sharedInstance() {
  static QVCoreViewZoomStopMgr* manager = new QVCoreViewZoomStopMgr();  // lives for the process
  return manager;
}

float QVCoreViewZoomStopMgr::magForStop(uint32_t stop) const {
  if (stop == FourCC("zAct") || stop == FourCC("z100")) return 1.0f;
  if (stop == FourCC("z50p")) return 0.5f;
  if (stop == FourCC("z25p")) return 0.25f;
  return 0.0f;  // 'zFit' and every other code
}

float QVCoreViewZoomStopMgr::nextZoomInMag(float mag, float cap) const {
  if (!std::isfinite(cap) || cap <= 0.0f) cap = kMaxMag;
  if (!std::isfinite(mag)) return cap;
  for (float stop : fStops)
    if (stop > mag + kSameStop) return std::min(stop, cap);
  return cap;
}

float QVCoreViewZoomStopMgr::nextZoomOutMag(float mag) const {
  if (!std::isfinite(mag)) return fStops.front();
  for (auto it = fStops.rbegin(); it != fStops.rend(); ++it)
    if (*it < mag - kSameStop) return *it;
  return fStops.front();
}
