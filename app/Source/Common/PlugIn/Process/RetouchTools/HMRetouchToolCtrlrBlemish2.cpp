/*
 * Turns the base's finished path into a stroke record, scaling the percentages to fractions (35
 * becomes 0.35) and giving false when the path is empty.
 */
#include "HMRetouchToolCtrlrBlemish2.h"

#include <algorithm>

bool HMRetouchToolCtrlrBlemish2::releaseStroke(QPointF canvas, double radius, int featherPercent,
                                               int opacityPercent, Stroke& stroke) {
  QVector<QPointF> path = endStroke(canvas, radius);
  if (path.isEmpty()) return false;
  stroke.path = std::move(path);
  stroke.radius = radius;
  stroke.feather = float(std::clamp(featherPercent, 0, 100)) / 100.0f;
  stroke.opacity = float(std::clamp(opacityPercent, 0, 100)) / 100.0f;
  return true;
}
