// The level tool: a line drawn on the preview along what should be level or upright; on release
// it reports the line (photo pixels at 100 %) and the turn that levels it. Its cursor is the level.
#pragma once

#include <QLineF>
#include <QPointF>
#include <QPointer>

#include "CBaseCore.h"
#include "HMPointerToolCtrlr.h"
#include "QVCoreTypes.h"

class QVCoreViewController;
class QVCoreViewLevelLayer;

class HMLevelToolCtrlr2 : public HMPointerToolCtrlr {
  Q_OBJECT

 public:
  // The names of its layers on the preview: the one the tool manager shows, and the line's.
  static const char* const kLayerName;
  static const char* const kLineLayerName;
  // A line shorter than this many view points is a click: it has no direction, nothing is told.
  static constexpr double kShortestLine = 3.0;

  HMLevelToolCtrlr2();
  ~HMLevelToolCtrlr2() override;

  // The level cursor, its hot spot at its top-left corner (where the line starts).
  void UpdateCursor() override;

  // The turn in degrees that levels the line from p1 to p2 (photo pixels, y down), counter-
  // clockwise on the screen positive: against the horizontal when it lies within 30 degrees of
  // it, else against the vertical; within -45 … 45, whichever way it was drawn.
  static float calculateAngle(QPointF p1, QPointF p2);

  // The mouse on a preview (its controller; view points). True where the tool took the event.
  bool mousePress(QVCoreViewController* on, QPointF local);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);
  // The line being drawn (view points); none while nothing is pressed.
  bool drawing() const { return fPressed; }
  QLineF line() const { return QLineF(fFrom, fTo); }

 signals:
  void levelChanged(const _QVPointF& start, const _QVPointF& end);
  void levelAngleChanged(float& angle);

 private:
  QVRef<QVCoreViewLevelLayer> fLine;
  QPointer<QVCoreViewController> fLineOn;
  bool fPressed = false;
  QPointF fFrom, fTo;
};
