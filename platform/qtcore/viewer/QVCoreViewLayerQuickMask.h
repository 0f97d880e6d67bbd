// The quick mask's layer on the view: its brush's outline at the pointer (outer and, with a
// feather, inner circle, coloured by what the stroke paints), every mouse event handed on.
#pragma once

#include <QPointF>

#include "QVCoreViewOverlayTool.h"

class QVCoreViewLayerQuickMask : public QVCoreViewOverlayTool {
 public:
  // What the brush paints: 0 erase, 1 paint out (drop), 2 paint in (keep).
  static constexpr int kModeErase = 0, kModePaintOut = 1, kModePaintIn = 2;

  QVCoreViewLayerQuickMask() = default;

  // Radii in view pixels (negative taken as 0); the inner one is drawn only where it differs.
  void setInnerRadius(double radius);
  void setOuterRadius(double radius);
  double innerRadius() const { return fInner; }
  double outerRadius() const { return fOuter; }
  void setRoundBrushMode(int mode) { fMode = mode; }
  int roundBrushMode() const { return fMode; }
  // Where the pointer is on the view; the outline shows only once it has been there.
  void setBrushCenter(QPointF view);
  void hideBrush() { fShown = false; }
  bool brushShown() const { return fShown; }
  QPointF brushCenter() const { return fCentre; }

  // The base's marks, then the outline.
  void draw(QPainter& painter, QVCoreImage* under) override;
  bool drawsNothing() const override { return !fShown && QVCoreViewOverlayTool::drawsNothing(); }

 protected:
  ~QVCoreViewLayerQuickMask() override;

 private:
  double fInner = 0, fOuter = 0;
  int fMode = kModePaintIn;
  QPointF fCentre;
  bool fShown = false;
};
