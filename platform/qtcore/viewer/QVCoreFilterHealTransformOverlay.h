// A view filter that draws a heal's source frame over an image: its outline, grippers, turning
// handle and buttons, the gripper held drawn pressed.
#pragma once

#include <QImage>

#include "QVCropOverlayGripper.h"
#include "QVHealOverlayShape.h"

class QPainter;

class QVCoreFilterHealTransformOverlay {
 public:
  void setShape(const QVHealOverlayShape& shape) { fShape = shape; }
  const QVHealOverlayShape& shape() const { return fShape; }
  // The picture drawn over (shared, never written into).
  void setInputImage(const QImage& image) { fInput = image; }
  // Whether the mouse is down on the active gripper (drawn pressed), and the gripper the pointer
  // holds or lies over (none: no gripper stands out).
  void setPressed(bool pressed) { fPressed = pressed; }
  void setActiveGripper(QVCropOverlayGripper gripper) { fActive = gripper; }

  // A copy of the input with the frame drawn over it, the shape's points scaled by its device
  // pixel ratio; null without an input.
  QImage outputImage() const;
  // The frame drawn with a painter whose coordinates are the shape's (a view's overlay).
  void draw(QPainter& painter) const;

 private:
  QVHealOverlayShape fShape;
  QImage fInput;
  bool fPressed = false;
  QVCropOverlayGripper fActive = QVCropOverlayGripper::kNone;
};
