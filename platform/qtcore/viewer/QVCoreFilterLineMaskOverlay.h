// The line masks' marks over the view: a shape's outline through the map from the photo to the
// view (faint for a finished shape, filled and bright for the one under way) and, when asked, its
// points as grabbers, the selected one marked.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSize>

#include <functional>

#include "QVLineMaskShape.h"

class QPainter;

class QVCoreFilterLineMaskOverlay {
 public:
  // A place of the photo (0..1 across and down) to a view point; false off the map.
  using MapCB = std::function<bool(QPointF place, QPointF& view)>;

  QVCoreFilterLineMaskOverlay(QSize photo, MapCB toView);

  void setShowGrabber(bool show) { fShowGrabber = show; }
  // The grabbers' side and the light line's width, in view pixels.
  void setGrabberSize(double size) { fGrabberSize = size; }
  void setLineWidth(double width) { fLineWidth = width; }
  // The point drawn as selected (-1 none).
  void setSelectedPoint(int point) { fSelected = point; }
  // The inside tinted (the shape under way).
  void setFilled(bool filled) { fFilled = filled; }

  // The shape's outline on the view; empty where a point cannot be mapped or the photo has no size.
  QPainterPath outline(const QVLineMaskShape& shape) const;
  // The shape drawn: its outline in light over a dark rim (a usable shape), then its grabbers.
  void draw(QPainter& painter, const QVLineMaskShape& shape, QColor light) const;

 private:
  QSize fPhoto;
  MapCB fToView;
  bool fShowGrabber = false, fFilled = false;
  double fGrabberSize = 8.0, fLineWidth = 1.0;
  int fSelected = -1;
};
