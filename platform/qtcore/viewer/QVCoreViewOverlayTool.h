// The tool layer of a tool that works with the mouse over the whole view: every mouse event
// (hover moves too) goes to its callback while it is enabled, and the tool draws its own marks.
#pragma once

#include <functional>

#include "QVCoreViewLayer.h"

class QVCoreViewOverlayTool : public QVCoreViewLayer {
 public:
  // Draws the tool's marks over the photo (view points).
  using DrawCB = std::function<void(QVCoreViewOverlayTool* tool, QPainter& painter)>;

  QVCoreViewOverlayTool() = default;
  void setDrawCB(DrawCB callback) { fDrawCB = std::move(callback); }

  void draw(QPainter& painter, QVCoreImage* under) override;
  // Nothing to draw without a draw callback and the layer's own overlay.
  bool drawsNothing() const override { return !fDrawCB && QVCoreViewLayer::drawsNothing(); }
  // Whatever the frame: the tool's callback takes the mouse anywhere on the view.
  bool mouseEvent(Mouse kind, QMouseEvent* event) override;

 protected:
  ~QVCoreViewOverlayTool() override;

 private:
  DrawCB fDrawCB;
};
