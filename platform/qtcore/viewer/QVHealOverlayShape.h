// The frame of a heal's source on a preview: where its corners, sides, turning handle and buttons
// (mirror either way, pick afresh) lie, and which of them a point takes.
#pragma once

#include <QPointF>
#include <QRectF>

#include <array>
#include <functional>

#include "QVCropOverlayGripper.h"

class QVHealOverlayShape {
 public:
  // A point of the frame's own rectangle to where the frame lies (its move, scale and turn, then
  // the view's map).
  using PointMap = std::function<QPointF(QPointF)>;
  // At a handle scale of 1, in the mapped space: half a gripper's side, half a button's side, how
  // far the turning handle lies beyond the top side and the buttons' middles beyond the bottom
  // side, and how far apart the buttons' middles are.
  static constexpr double kGripperHalf = 6.0;
  static constexpr double kButtonHalf = 7.0;
  static constexpr double kRotateReach = 24.0;
  static constexpr double kButtonReach = 26.0;
  static constexpr double kButtonStep = 18.0;
  // The buttons, in a row beyond a side, in this order left to right (top to bottom beside an
  // upright frame) in the mapped space however the frame is turned; each stands upright there, as
  // the mirrors they make run across it and down it.
  static constexpr std::array<QVCropOverlayGripper, 3> kButtons = {
      QVCropOverlayGripper::kFlipHorizontal, QVCropOverlayGripper::kFlipVertical, QVCropOverlayGripper::kRestart};

  // The frame of extent (before its transform) through map; handleScale sizes the grippers and
  // buttons in the mapped space (1 where that space is the screen's); devicePixelRatio is what
  // an image drawn of the frame has per mapped unit. Without a map the frame is extent itself.
  void initialize(const QRectF& extent, float devicePixelRatio, float handleScale, const PointMap& map);
  // The buttons put beyond the side (bottom, right or left; the turning handle has the top) that
  // faces furthest from a point, so they never cover what lies there (the heal's destination).
  // Without it they lie beyond the bottom side.
  void placeButtonsAwayFrom(QPointF at);

  // The gripper or button under a point of the mapped space (none outside them and the frame):
  // the turning handle first, then the buttons, the corners, the sides and the inside.
  QVCropOverlayGripper overlyGripperPart(QPointF at) const;

  // The corners: top left, top right, bottom right, bottom left (before the turn).
  const std::array<QPointF, 4>& corners() const { return fCorners; }
  QPointF centre() const { return (fCorners[0] + fCorners[2]) / 2.0; }
  // The middle of a gripper, of the turning handle or of a button (the centre for the others).
  QPointF gripperCentre(QVCropOverlayGripper gripper) const;
  // Unit vectors along the frame's top side (left to right) and down its left side.
  QPointF across() const { return fAcross; }
  QPointF down() const { return fDown; }
  double gripperHalf() const { return kGripperHalf * fHandleScale; }
  double buttonHalf() const { return kButtonHalf * fHandleScale; }
  double handleScale() const { return fHandleScale; }
  float devicePixelRatio() const { return fDevicePixelRatio; }

 private:
  // Whether at lies in the square of half side half about middle, in the frame's axes.
  bool inSquare(QPointF at, QPointF middle, double half) const;

  std::array<QPointF, 4> fCorners{};
  QPointF fAcross{1, 0}, fDown{0, 1};
  // The buttons' side: the middle of the row and its way out from the frame (a unit vector), and
  // the way along the row.
  QPointF fButtonSide, fButtonOut{0, 1}, fButtonAlong{1, 0};
  double fHandleScale = 1.0;
  float fDevicePixelRatio = 1.0f;
};
