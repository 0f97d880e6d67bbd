// The recogniser of touch-pad pinches: the platform's native gesture events (begin, zoom steps,
// end) turned into a begin, the pinch's running scale since its begin, and an end.
#pragma once

#include <functional>

class QNativeGestureEvent;

class QVNativeGestureMgr {
 public:
  // The largest and smallest running scale told: a pinch further than this (or a broken event)
  // goes no further.
  static constexpr double kMaxScale = 64.0;
  static constexpr double kMinScale = 1.0 / 64.0;

  void setCallbacks(std::function<void()> begin, std::function<void(double)> zoom, std::function<void()> end) {
    fBegin = std::move(begin);
    fZoom = std::move(zoom);
    fEnd = std::move(end);
  }
  bool hasCallbacks() const { return bool(fZoom); }
  // Handles one event: true when it was a pinch's (begin, zoom or end). A zoom step whose value
  // is not a finite number is dropped; the running scale stays within kMinScale to kMaxScale.
  bool handle(const QNativeGestureEvent* event);
  double scale() const { return fScale; }
  bool inPinch() const { return fInPinch; }

 private:
  std::function<void()> fBegin;
  std::function<void(double)> fZoom;
  std::function<void()> fEnd;
  double fScale = 1.0;
  bool fInPinch = false;
};
