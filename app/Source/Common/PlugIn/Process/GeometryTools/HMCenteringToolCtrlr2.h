// The centring tool: a press and drag on the preview place a centre (an effect's, the colour tone's
// gray point), reported as fractions 0 to 1 of the photo's width and height. Its cursor is the
// crosshair.
#pragma once

#include <QPointF>
#include <QPointer>

#include "HMPointerToolCtrlr.h"

class QVCoreViewController;

class HMCenteringToolCtrlr2 : public HMPointerToolCtrlr {
  Q_OBJECT

 public:
  // The name of its layer on the preview.
  static const char* const kLayerName;

  HMCenteringToolCtrlr2();
  ~HMCenteringToolCtrlr2() override;

  // The crosshair, its hot spot at its middle.
  void UpdateCursor() override;

  // A receiver's member (a SIGNAL or SLOT signature) told of the centre while it is dragged, or
  // when the drag ends; true when the connection was made. The disconnects are true when one was
  // removed.
  bool ConnectCenteringToolChangingSignalToReceiver(QObject* receiver, const char* member);
  bool ConnectCenteringToolChangedSignalToReceiver(QObject* receiver, const char* member);
  bool DisconnectCenteringToolChangingSignalToReceiver(QObject* receiver, const char* member);
  bool DisconnectCenteringToolChangedSignalToReceiver(QObject* receiver, const char* member);

  // The point of a preview (view points) as fractions of the photo shown, each within 0 … 1;
  // false without a photo there.
  static bool calcCenterRatio(QVCoreViewController* on, QPointF local, QPointF& ratio);

  // The mouse on a preview (its controller; view points). True where the tool took the event.
  bool mousePress(QVCoreViewController* on, QPointF local);
  bool mouseMove(QPointF local);
  bool mouseRelease(QPointF local);
  bool pressed() const { return fPressed; }

 signals:
  void centerPointChanging(float x, float y);
  void centerPointChanged(float x, float y);

 private:
  QPointer<QVCoreViewController> fOn;
  bool fPressed = false;
};
