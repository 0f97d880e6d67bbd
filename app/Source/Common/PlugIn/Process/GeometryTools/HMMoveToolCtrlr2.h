// The move tool: a drag on the preview reports how far the photo is to shift, in move units (the
// photo's width and height are 200 units each), whole units while it moves and the rest on release.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include "HMPointerToolCtrlr.h"

class QVCoreViewController;

class HMMoveToolCtrlr2 : public HMPointerToolCtrlr {
  Q_OBJECT

 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;

  HMMoveToolCtrlr2();
  ~HMMoveToolCtrlr2() override;

  // Shown or hidden, the cursor follows.
  void SetVisible(bool visible) override;
  // While the tool is enabled and shown: the closed hand while pressed, else the open hand.
  void UpdateCursor() override;

  // A photo point at 100 % in move units: the photo's width and height are 200 units each, the
  // vertical counted upwards as the rise is. (0, 0) without a photo.
  static QPointF moveUnits(QPointF photo, QSizeF photoSize);
  // A drag's offset from its start to a point, in whole units cut toward zero (the start less
  // them keeps the fractions for later).
  static QPointF takeWholeUnits(QPointF& start, QPointF at);

  // The mouse on a preview (its controller; view points). True where the tool took the event.
  bool mousePress(QVCoreViewController* on, QPointF local);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);
  bool pressed() const { return fPressed; }

 signals:
  // The offset from the last report, start less now: a drag right or down is negative across and
  // positive up (the rise counts upwards).
  void movePositionChanging(float dx, float dy);
  void movePositionChanged(float dx, float dy);

 private:
  // The point in move units on the preview pressed; false without a photo there.
  bool unitsAt(QPointF local, QPointF& units) const;

  QPointer<QVCoreViewController> fOn;
  bool fPressed = false;
  QPointF fStart;  // the drag's start in move units, less the whole units reported so far
};
