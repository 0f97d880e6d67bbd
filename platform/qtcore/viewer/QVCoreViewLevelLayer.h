// The level tool's layer on a preview: the line being drawn along what should be level or upright,
// shown while its drawing flag is set.
#pragma once

#include <QPointF>

#include "QVCoreViewOverlayTool.h"

class QVCoreViewLevelLayer : public QVCoreViewOverlayTool {
 public:
  QVCoreViewLevelLayer() = default;

  // The drawing flag and the line's ends (view points).
  void setDrawing(bool drawing) { fDrawing = drawing; }
  bool drawing() const { return fDrawing; }
  void setLine(QPointF from, QPointF to) { fFrom = from, fTo = to; }
  QPointF lineStart() const { return fFrom; }
  QPointF lineEnd() const { return fTo; }

  void draw(QPainter& painter, QVCoreImage* under) override;
  // It draws its marks itself.
  bool drawsNothing() const override { return false; }

 protected:
  ~QVCoreViewLevelLayer() override;

 private:
  bool fDrawing = false;
  QPointF fFrom, fTo;
};
