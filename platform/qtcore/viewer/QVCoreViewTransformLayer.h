// The transform tool's layer on a preview: the layer's box as the transform places it, its eight
// grips and the rotation handle on its stalk off the box's top.
#pragma once

#include <QPointF>
#include <QPolygonF>

#include "QVCoreViewOverlayTool.h"

class QVCoreViewTransformLayer : public QVCoreViewOverlayTool {
 public:
  // How far off the box's top the rotation handle stands, and half a grip's side (view points).
  static constexpr double kHandleOut = 24.0;
  static constexpr double kGripHalf = 4.0;

  QVCoreViewTransformLayer() = default;

  // The box (its four corners on the canvas at 100 %, in order round it), the middle of the edge
  // that is its top as it lies turned, and its centre; an empty box draws nothing.
  void setBox(const QPolygonF& corners, QPointF topMiddle, QPointF centre);
  QPolygonF box() const { return fCorners; }
  // The rotation handle on the view: off the top's middle, away from the centre (view points).
  static QPointF handlePoint(QPointF topMiddle, QPointF centre);

  void draw(QPainter& painter, QVCoreImage* under) override;
  // It draws its marks itself.
  bool drawsNothing() const override { return false; }

 protected:
  ~QVCoreViewTransformLayer() override;

 private:
  QPolygonF fCorners;
  QPointF fTopMiddle;
  QPointF fCentre;
};
