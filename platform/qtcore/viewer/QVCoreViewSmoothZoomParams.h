// What a smooth zoom of a view or of one of its image layers starts from: the provider and layer,
// the render's image name and colours, the magnifications, and the point kept under the pointer.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>

class QVCoreViewDataProvider;
class QVCoreViewLayer;

struct QVCoreViewSmoothZoomParams {
  QVCoreViewDataProvider* dataProvider = nullptr;  // borrowed
  QVCoreViewLayer* layer = nullptr;                // borrowed; null: the view's own photo
  QString imageName;
  QColor backgroundColor;
  QString displayProfileName;
  float layerMag = 0.0f;   // the magnification drawn when the zoom starts
  float fitMag = 0.0f;     // the fit at that time
  bool fitIsMinimum = false;
  float targetMag = 0.0f;  // 0: the fit
  bool fixedPointValid = false;
  QPointF fixedPoint;  // normalised photo coordinates
};
