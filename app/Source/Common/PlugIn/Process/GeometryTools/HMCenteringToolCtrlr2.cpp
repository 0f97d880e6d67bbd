// The centring tool: the centre under the pointer as fractions of the photo, its crosshair.
#include "HMCenteringToolCtrlr2.h"

#include <QSizeF>

#include <algorithm>

#include "KTZCursorChanger.h"
#include "QVCoreViewController.h"

const char* const HMCenteringToolCtrlr2::kLayerName = "Centering Tool";

HMCenteringToolCtrlr2::HMCenteringToolCtrlr2() : HMPointerToolCtrlr(kLayerName) {}

HMCenteringToolCtrlr2::~HMCenteringToolCtrlr2() = default;

void HMCenteringToolCtrlr2::UpdateCursor() {
  if (cursorChanger())
    cursorChanger()->setCursorImage(QStringLiteral(":/QVWidgets/Cursors/crosshairs_cursor.png"), -1, -1);
}

// The string form of connect lets a caller name the member at run time. The null checks come
// first, so connect is not reached with a missing receiver or member.
bool HMCenteringToolCtrlr2::ConnectCenteringToolChangingSignalToReceiver(QObject* receiver, const char* member) {
  return receiver && member && bool(connect(this, SIGNAL(centerPointChanging(float, float)), receiver, member));
}

bool HMCenteringToolCtrlr2::ConnectCenteringToolChangedSignalToReceiver(QObject* receiver, const char* member) {
  return receiver && member && bool(connect(this, SIGNAL(centerPointChanged(float, float)), receiver, member));
}

bool HMCenteringToolCtrlr2::DisconnectCenteringToolChangingSignalToReceiver(QObject* receiver, const char* member) {
  return receiver && member && disconnect(this, SIGNAL(centerPointChanging(float, float)), receiver, member);
}

bool HMCenteringToolCtrlr2::DisconnectCenteringToolChangedSignalToReceiver(QObject* receiver, const char* member) {
  return receiver && member && disconnect(this, SIGNAL(centerPointChanged(float, float)), receiver, member);
}

// Writes ratio only when it returns true. The empty check also covers a width or height of zero,
// which would otherwise be divided by below.
bool HMCenteringToolCtrlr2::calcCenterRatio(QVCoreViewController* on, QPointF local, QPointF& ratio) {
  if (!on) return false;
  const QSizeF size = on->photoSize();
  if (size.isEmpty()) return false;
  const QPointF photo = on->localToWorld100(local);
  // A point outside the photo lands on its nearest edge: on a 4000 by 3000 photo, (1000, 3300)
  // gives 0.25 and 1.0.
  ratio = QPointF(std::clamp(photo.x() / size.width(), 0.0, 1.0), std::clamp(photo.y() / size.height(), 0.0, 1.0));
  return true;
}

bool HMCenteringToolCtrlr2::mousePress(QVCoreViewController* on, QPointF local) {
  // Moves and the release bring no controller, so the pressed one is kept for them. The QPointer
  // turns null if that preview is destroyed during the drag, and calcCenterRatio then returns
  // false.
  fOn = on;
  QPointF ratio;
  // Without a photo the method leaves before fPressed is set, so this press starts no drag.
  if (!calcCenterRatio(on, local, ratio)) return false;
  fPressed = true;
  // The press already reports a centre, so a click without a move still gives a changing signal
  // before the changed one.
  emit centerPointChanging(float(ratio.x()), float(ratio.y()));
  return true;
}

bool HMCenteringToolCtrlr2::mouseMove(QPointF local) {
  QPointF ratio;
  if (!fPressed || !calcCenterRatio(fOn, local, ratio)) return false;
  emit centerPointChanging(float(ratio.x()), float(ratio.y()));
  return true;
}

bool HMCenteringToolCtrlr2::mouseRelease(QPointF local) {
  if (!fPressed) return false;
  // Cleared before the ratio is worked out, so the drag ends even when the photo is gone. The
  // release is still taken then, but no changed signal follows.
  fPressed = false;
  QPointF ratio;
  if (calcCenterRatio(fOn, local, ratio)) emit centerPointChanged(float(ratio.x()), float(ratio.y()));
  return true;
}
