// The blemish brush: a released path becomes one blemish stroke, healed from a source the stroke
// picks itself, with the brush's size, feather and opacity as they were at the release.
#pragma once

#include <QPointF>
#include <QVector>

#include "HMRetouchToolCtrlrBase2.h"

class HMRetouchToolCtrlrBlemish2 : public HMRetouchToolCtrlrBase2 {
  Q_OBJECT

 public:
  // One released stroke: the path (one point for a click: a dab), the radius in canvas pixels at
  // 100 %, the feather and opacity as fractions of 1.
  struct Stroke {
    QVector<QPointF> path;
    double radius = 0.0;
    float feather = 0.0f;
    float opacity = 1.0f;
  };
  // The release at a canvas point with the brush's values now (feather and opacity in percent,
  // held to 0 ... 100): false when no stroke was under way (nothing to apply).
  bool releaseStroke(QPointF canvas, double radius, int featherPercent, int opacityPercent, Stroke& stroke);
};
