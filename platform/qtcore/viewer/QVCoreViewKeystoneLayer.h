// The keystone tool's layer on a preview: the outline through the four corners the perspective is
// corrected by, red while the correction refuses them, with a grip at each corner.
#pragma once

#include <QPointF>

#include "QVCoreViewOverlayTool.h"

class QVCoreViewKeystoneLayer : public QVCoreViewOverlayTool {
 public:
  // Half the side of a corner's grip, view points.
  static constexpr double kHandleHalf = 5.0;

  QVCoreViewKeystoneLayer() = default;

  // The corners (photo pixels at 100 %: top left, top right, bottom right, bottom left) and
  // whether the correction refuses them.
  void setCorners(const QPointF corners[4]);
  QPointF corner(int index) const { return index >= 0 && index < 4 ? fCorners[index] : QPointF(); }
  void setRefused(bool refused) { fRefused = refused; }
  bool refused() const { return fRefused; }

  void draw(QPainter& painter, QVCoreImage* under) override;
  // It draws its marks itself.
  bool drawsNothing() const override { return false; }

 protected:
  ~QVCoreViewKeystoneLayer() override;

 private:
  QPointF fCorners[4];
  bool fRefused = false;
};
