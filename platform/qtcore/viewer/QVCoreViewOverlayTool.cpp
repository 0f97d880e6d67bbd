// The mouse tool's layer: the overlay image and the tool's marks, every mouse event handed on.
#include "QVCoreViewOverlayTool.h"

#include <QPainter>

QVCoreViewOverlayTool::~QVCoreViewOverlayTool() = default;

void QVCoreViewOverlayTool::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewLayer::draw(painter, under);
  if (!fDrawCB) return;
  painter.save();
  fDrawCB(this, painter);
  painter.restore();
}

bool QVCoreViewOverlayTool::mouseEvent(Mouse kind, QMouseEvent* event) {
  return enabled() && mouseCB() && mouseCB()(this, kind, event);
}
