// The pinch recogniser over Qt's native gesture events. Qt gives a zoom step as the change of
// scale since the last step (0.1: ten per cent larger); the running scale is their product.
#include "QVNativeGestureMgr.h"

#include <QNativeGestureEvent>

#include <algorithm>
#include <cmath>

bool QVNativeGestureMgr::handle(const QNativeGestureEvent* event) {
  if (!event) return false;
  switch (event->gestureType()) {
    case Qt::BeginNativeGesture:
      fScale = 1.0;
      fInPinch = true;
      if (fBegin) fBegin();
      return true;
    case Qt::ZoomNativeGesture: {
      if (!fInPinch) {  // a zoom step without its begin (some touch pads send none): begins here
        fScale = 1.0;
        fInPinch = true;
        if (fBegin) fBegin();
      }
      const double step = event->value();
      if (!std::isfinite(step)) return true;
      fScale = std::clamp(fScale * (1.0 + step), kMinScale, kMaxScale);
      if (fZoom) fZoom(fScale);
      return true;
    }
    case Qt::EndNativeGesture:
      if (fInPinch && fEnd) fEnd();
      fInPinch = false;
      fScale = 1.0;
      return true;
    default:
      return false;
  }
}
