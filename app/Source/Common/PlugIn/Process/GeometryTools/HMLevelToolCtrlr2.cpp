// The level tool: its line on the preview, its cursor and the angle that levels the line.
#include "HMLevelToolCtrlr2.h"

#include <algorithm>
#include <cmath>

#include "HMUtils.h"
#include "KTZCursorChanger.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLevelLayer.h"

const char* const HMLevelToolCtrlr2::kLayerName = "Level Tool";
const char* const HMLevelToolCtrlr2::kLineLayerName = "Level Line";

namespace {
constexpr double kLevelDegreesPerRadian = 57.29577951308232;
}  // namespace

HMLevelToolCtrlr2::HMLevelToolCtrlr2() : HMPointerToolCtrlr(kLayerName), fLine(new QVCoreViewLevelLayer()) {
  fLine->setVisible(false);
  fLine->setEnabled(false);  // the tool controller hands it the mouse, not the view
}

HMLevelToolCtrlr2::~HMLevelToolCtrlr2() {
  if (fLineOn) fLineOn->removeToolLayer(fLine.get());
}

void HMLevelToolCtrlr2::UpdateCursor() {
  if (cursorChanger()) cursorChanger()->setCursorImage(QStringLiteral(":/QVWidgets/Cursors/Level_Cursor.png"), 0, 0);
}

float HMLevelToolCtrlr2::calculateAngle(QPointF from, QPointF to) {
  // The turn is counted counter-clockwise on the screen (y down), as the rotation is.
  QPointF v = to - from;
  const double length = std::hypot(v.x(), v.y());
  if (!(length > 0)) return 0.0f;
  v /= length;
  if (v.x() < 0) v = -v;
  double angle = std::acos(std::clamp(v.x(), 0.0, 1.0)) * kLevelDegreesPerRadian;
  if (v.y() < 0) angle = -angle;  // rising to the right: a clockwise turn levels it
  if (std::fabs(angle) > 30.0) {
    // Steeper: plumb it against the vertical.
    QPointF u = (to - from) / length;
    if (u.y() < 0) u = -u;
    angle = std::acos(std::clamp(u.y(), 0.0, 1.0)) * kLevelDegreesPerRadian;
    if (u.x() > 0) angle = -angle;  // leaning to the right below: a clockwise turn plumbs it
  }
  return float(std::clamp(angle, -45.0, 45.0));
}

bool HMLevelToolCtrlr2::mousePress(QVCoreViewController* on, QPointF local) {
  if (!on || on->photoSize().isEmpty()) return false;
  if (fLineOn != on) {
    if (fLineOn) fLineOn->removeToolLayer(fLine.get());
    fLineOn = on;
    on->addToolLayer(fLine.get(), kLineLayerName);
  }
  fPressed = true;
  fFrom = fTo = local;
  fLine->setLine(fFrom, fTo);
  fLine->setDrawing(true);
  fLine->setVisible(true);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: level drag from %1 %2").arg(local.x()).arg(local.y()));
  if (QWidget* view = on->view()) view->update();
  return true;
}

bool HMLevelToolCtrlr2::mouseMove(QPointF local) {
  if (!fPressed) return false;
  fTo = local;
  fLine->setLine(fFrom, fTo);
  if (QWidget* view = fLineOn ? fLineOn->view() : nullptr) view->update();
  return true;
}

bool HMLevelToolCtrlr2::mouseRelease(QPointF local) {
  if (!fPressed) return false;
  fTo = local;
  fPressed = false;
  fLine->setDrawing(false);
  fLine->setVisible(false);
  QVCoreViewController* on = fLineOn;
  if (QWidget* view = on ? on->view() : nullptr) view->update();
  const QPointF drawn = fTo - fFrom;
  // A click has no direction: nothing to level.
  if (!on || std::hypot(drawn.x(), drawn.y()) < kShortestLine) return true;
  const QPointF a = on->localToWorld100(fFrom), b = on->localToWorld100(fTo);
  const _QVPointF start{float(a.x()), float(a.y())}, end{float(b.x()), float(b.y())};
  emit levelChanged(start, end);
  float angle = calculateAngle(a, b);
  emit levelAngleChanged(angle);
  return true;
}
