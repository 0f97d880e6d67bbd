// The move tool: its drag in move units, its hand cursors.
#include "HMMoveToolCtrlr2.h"

#include <QCursor>

#include <cmath>

#include "KTZCursorChanger.h"
#include "QVCoreViewController.h"

// Turns a drag on the preview into offsets in move units. The press stores the start, each move
// reports the whole units crossed since and shifts the start by them, and the release reports the
// remainder. The reports are therefore increments, not totals. fPressed gates move and release and
// picks the cursor.
const char* const HMMoveToolCtrlr2::kLayerName = "Move Tool";

HMMoveToolCtrlr2::HMMoveToolCtrlr2() : HMPointerToolCtrlr(kLayerName) {}

HMMoveToolCtrlr2::~HMMoveToolCtrlr2() = default;

void HMMoveToolCtrlr2::SetVisible(bool visible) {
  HMPointerToolCtrlr::SetVisible(visible);
  UpdateCursor();
}

void HMMoveToolCtrlr2::UpdateCursor() {
  // Hiding the tool also lands here through SetVisible and leaves the cursor as it is.
  if (!cursorChanger() || !IsEnabled() || !IsVisible()) return;
  if (fPressed)
    cursorChanger()->setCursor(QCursor(Qt::ClosedHandCursor));
  else
    cursorChanger()->setCursorImage(QStringLiteral(":/QVWidgets/Cursors/Pan_Cursor.png"), -1, -1);
}

QPointF HMMoveToolCtrlr2::moveUnits(QPointF photo, QSizeF photoSize) {
  if (!(photoSize.width() > 0) || !(photoSize.height() > 0)) return QPointF();
  // On a 4000 x 3000 photo the point (1000, 750) becomes (50, -50).
  return QPointF(200.0 * photo.x() / photoSize.width(), -200.0 * photo.y() / photoSize.height());
}

QPointF HMMoveToolCtrlr2::takeWholeUnits(QPointF& start, QPointF at) {
  // With the start at 10 and the pointer at 7.4, 2 is reported and the start becomes 8, so the 0.6
  // still counts next time.
  const QPointF d(std::trunc(start.x() - at.x()), std::trunc(start.y() - at.y()));
  start -= d;
  return d;
}

bool HMMoveToolCtrlr2::unitsAt(QPointF local, QPointF& units) const {
  if (!fOn) return false;
  const QSizeF size = fOn->photoSize();
  if (size.isEmpty()) return false;
  units = moveUnits(fOn->localToWorld100(local), size);
  return true;
}

bool HMMoveToolCtrlr2::mousePress(QVCoreViewController* on, QPointF local) {
  fOn = on;
  QPointF at;
  if (!unitsAt(local, at)) return false;
  fPressed = true;
  fStart = at;
  UpdateCursor();
  return true;
}

bool HMMoveToolCtrlr2::mouseMove(QPointF local) {
  QPointF at;
  if (!fPressed || !unitsAt(local, at)) return false;
  // Only whole units are reported while dragging; the fractions stay in the start.
  const QPointF d = takeWholeUnits(fStart, at);
  if (d.x() != 0 || d.y() != 0) emit movePositionChanging(float(d.x()), float(d.y()));
  return true;
}

bool HMMoveToolCtrlr2::mouseRelease(QPointF local) {
  if (!fPressed) return false;
  fPressed = false;
  // If the preview or its photo has gone, unitsAt leaves this value alone, so the rest is zero and
  // the closing signal is still sent.
  QPointF at = fStart;
  unitsAt(local, at);
  const QPointF rest = fStart - at;
  emit movePositionChanged(float(rest.x()), float(rest.y()));
  UpdateCursor();
  return true;
}
