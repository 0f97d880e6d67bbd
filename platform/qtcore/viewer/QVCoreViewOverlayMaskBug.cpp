// The mask bugs' layer on the view.
#include "QVCoreViewOverlayMaskBug.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Turns bugs into marks on the view and turns drags on the view back into bug values. marksOf is
// the one source of handle positions for both draw and hitTest, so what is painted is what can be
// grabbed. drag goes the other way, from view to photo, and writes straight into the bug model.
// Bugs, photo size and selection are fetched through the callbacks on each call and not kept, so
// an index from hitTest counts only for the list as it was then.
double BugDistance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }
}  // namespace

QVCoreViewOverlayMaskBug::~QVCoreViewOverlayMaskBug() = default;

void QVCoreViewOverlayMaskBug::setMapCBs(MapCB placeToView, MapCB viewToPlace) {
  fPlaceToView = std::move(placeToView);
  fViewToPlace = std::move(viewToPlace);
}

std::vector<QVPreviewBugModelHolder> QVCoreViewOverlayMaskBug::bugs() const {
  return fBugs ? fBugs() : std::vector<QVPreviewBugModelHolder>();
}

// Lengths are worked out in photo pixels and only the finished points are mapped to the view.
// Without a bug, with an empty photo or when a point can't be mapped, valid stays false, and the
// other fields may be half filled, so callers check it first.
QVCoreViewOverlayMaskBug::Marks QVCoreViewOverlayMaskBug::marksOf(QVPreviewBugModelRef bug, QSize photo) const {
  Marks marks;
  if (!bug || photo.isEmpty()) return marks;
  const _QVPointF c = QVPreviewBugModelGetBugCenterRI(bug);
  const double angle = QVPreviewBugModelGetRotationAngle(bug);
  const bool linear = QVPreviewBugModelGetBugShape(bug) == kQVPreviewBugShapeLinear;
  // A linear bug has no width of its own. Its across mark only gives the direction of its lines,
  // so a quarter of the photo's width will do: 1000 pixels on a photo 4000 wide.
  const double across = linear ? 0.25 * photo.width() : QVPreviewBugModelGetHorzRadiusPercent(bug) * photo.width();
  const double down = (linear ? QVPreviewBugModelGetVertBotExtentPercent(bug) : QVPreviewBugModelGetVertExtentPercent(bug)) *
                      photo.height();
  const double up = linear ? QVPreviewBugModelGetVertTopExtentPercent(bug) * photo.height() : down;
  // A point of the bug's own frame (x across, y down, turned by its rotation) as a place.
  const auto place = [&](double x, double y) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    // The turn comes before the division because the two axes have different scales. On a 4000 by
    // 3000 photo, 400 pixels across turned a quarter becomes 400 down, which adds 400 / 3000 =
    // 0.133 to y.
    return QPointF(c.x + (cs * x - sn * y) / photo.width(), c.y + (sn * x + cs * y) / photo.height());
  };
  QPointF top;
  if (!toView(QPointF(c.x, c.y), marks.centre) || !toView(place(across, 0), marks.across) ||
      !toView(place(0, down), marks.down) || !toView(place(0, -up), top))
    return marks;
  const double reach = BugDistance(top, marks.centre);
  // With no extent upwards the top falls on the centre and has no direction, so straight up stands
  // in for a division by zero.
  const QPointF outward = reach > 1e-6 ? (top - marks.centre) / reach : QPointF(0, -1);
  marks.turn = top + outward * kTurnReach;
  marks.valid = true;
  return marks;
}

// The first mark within reach wins, not the nearest. The index is written only on a hit, so on
// kNone the caller's value is left as it was.
QVCoreViewOverlayMaskBug::Hit QVCoreViewOverlayMaskBug::hitTest(QPointF view, int* which) const {
  const std::vector<QVPreviewBugModelHolder> shown = bugs();
  const QSize size = photo();
  const int chosen = selected();
  // The selected bug's handles first, then every bug's centre.
  if (chosen >= 0 && chosen < int(shown.size())) {
    const Marks m = marksOf(shown[size_t(chosen)].get(), size);
    if (m.valid) {
      const struct {
        QPointF at;
        // The centre is tested first, so on a bug so small that its handles crowd together a press
        // moves it.
        Hit hit;
      } handles[] = {{m.centre, Hit::kBody}, {m.across, Hit::kAcross}, {m.down, Hit::kDown}, {m.turn, Hit::kTurn}};
      for (const auto& h : handles)
        if (BugDistance(view, h.at) <= kGrab) {
          if (which) *which = chosen;
          return h.hit;
        }
    }
  }
  // Where centres overlap, the lowest index wins, unless the selected bug has already taken the
  // press.
  for (int i = 0; i < int(shown.size()); ++i) {
    const Marks m = marksOf(shown[size_t(i)].get(), size);
    if (m.valid && BugDistance(view, m.centre) <= kGrab) {
      if (which) *which = i;
      return Hit::kBody;
    }
  }
  return Hit::kNone;
}

// Each call works from the pointer's present place, so it can be repeated for every move of one
// drag. The drag's start and first centre matter only when moving the body. A true result means
// the points were mapped, not that the bug changed.
bool QVCoreViewOverlayMaskBug::drag(QVPreviewBugModelRef bug, Hit part, QPointF view, QPointF dragStart,
                                    QPointF dragCentre, bool shift) const {
  const QSize size = photo();
  QPointF place, start;
  if (!bug || size.isEmpty() || !toPlace(view, place) || !toPlace(dragStart, start)) return false;
  const _QVPointF c = QVPreviewBugModelGetBugCenterRI(bug);
  // The pointer in the bug's own frame, in photo pixels.
  const double px = (place.x() - c.x) * size.width(), py = (place.y() - c.y) * size.height();
  const double angle = QVPreviewBugModelGetRotationAngle(bug);
  // This undoes the rotation marksOf applies. With a quarter turn, a pointer 400 pixels below the
  // centre gives along 400 and across 0.
  const double along = std::cos(angle) * px + std::sin(angle) * py;
  const double across = -std::sin(angle) * px + std::cos(angle) * py;
  switch (part) {
    case Hit::kBody: {
      // Adding to the centre as it was at the start keeps repeated moves from piling up, and a
      // press a little off the centre doesn't make the bug jump.
      QPointF to = dragCentre + (place - start);
      QVPreviewBugModelSetConstraintBitfield(bug, shift ? kQVPreviewBugConstraintShift : 0);
      if (shift) {
        // Along the row or the column it started on, whichever the drag is nearer.
        if (std::fabs((to.x() - dragCentre.x()) * size.width()) >= std::fabs((to.y() - dragCentre.y()) * size.height()))
          to.setY(dragCentre.y());
        else
          to.setX(dragCentre.x());
      }
      QVPreviewBugModelSetBugCenterRI(bug, _QVPointF{float(to.x()), float(to.y())});
      break;
    }
    case Hit::kAcross:
      // A linear bug ignores this handle. For others the absolute value lets the pointer cross the
      // centre, and the 2 pixel floor keeps the radius from collapsing to nothing.
      if (QVPreviewBugModelGetBugShape(bug) != kQVPreviewBugShapeLinear)
        QVPreviewBugModelSetHorzRadiusPercent(bug, float(std::max(2.0, std::fabs(along)) / size.width()));
      break;
    case Hit::kDown:
      // A linear bug's bottom line stops at the centre instead of reappearing on the other side,
      // since negative distances become 0.
      if (QVPreviewBugModelGetBugShape(bug) == kQVPreviewBugShapeLinear)
        QVPreviewBugModelSetVertBotExtentPercent(bug, float(std::max(0.0, across) / size.height()));
      else
        QVPreviewBugModelSetVertExtentPercent(bug, float(std::max(2.0, std::fabs(across)) / size.height()));
      break;
    case Hit::kTurn: {
      // The handle sits above the centre: the bug turns so that its top points at the pointer.
      const double turned = std::atan2(px, -py);
      // A pointer straight above gives 0 and one straight to the right gives a quarter turn, which
      // is where marksOf then puts the top.
      QVPreviewBugModelSetRotationAngle(bug, float(std::remainder(turned, 2 * M_PI)));
      break;
    }
    case Hit::kNone:
      break;
  }
  return true;
}

void QVCoreViewOverlayMaskBug::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewOverlayTool::draw(painter, under);
  if (!visible()) return;
  const std::vector<QVPreviewBugModelHolder> shown = bugs();
  const QSize size = photo();
  const int chosen = selected();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (int i = 0; i < int(shown.size()); ++i) {
    const Marks m = marksOf(shown[size_t(i)].get(), size);
    if (!m.valid) continue;
    const bool selected = i == chosen;
    const bool linear = QVPreviewBugModelGetBugShape(shown[size_t(i)].get()) == kQVPreviewBugShapeLinear;
    if (selected) {
      QPainterPath outline;
      if (linear) {
        // The top and bottom lines, drawn across the view.
        const QPointF dir = m.across - m.centre;
        const double len = std::hypot(dir.x(), dir.y());
        const QPointF unit = len > 1e-6 ? dir / len : QPointF(1, 0);
        // Takes the reach off again to recover the bug's top: a turning handle 78 points from the
        // centre leads back to 50.
        const QPointF topPoint = m.turn - (m.turn - m.centre) / std::max(1e-6, BugDistance(m.turn, m.centre)) * kTurnReach;
        for (const QPointF& through : {topPoint, m.down, m.centre}) {
          outline.moveTo(through - unit * 4000.0);
          outline.lineTo(through + unit * 4000.0);
        }
      } else {
        const double rx = BugDistance(m.across, m.centre), ry = BugDistance(m.down, m.centre);
        const QPointF dir = m.across - m.centre;
        const double angle = std::atan2(dir.y(), dir.x()) * 180.0 / M_PI;
        // The inner save confines the shift and rotation to the ellipse; the handles below are
        // drawn in plain view points.
        painter.save();
        painter.translate(m.centre);
        painter.rotate(angle);
        QPainterPath ellipse;
        ellipse.addEllipse(QPointF(0, 0), rx, ry);
        painter.setPen(QPen(QColor(0, 0, 0, 150), 3));
        painter.drawPath(ellipse);
        painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
        painter.drawPath(ellipse);
        painter.restore();
      }
      painter.setPen(QPen(QColor(0, 0, 0, 150), 3));
      // The path holds lines only for a linear bug; for an ellipse it is empty and these two calls
      // add nothing.
      painter.drawPath(outline);
      painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
      painter.drawPath(outline);
      painter.drawLine(m.centre, m.turn);
      for (const QPointF& handle : {m.across, m.down, m.turn}) {
        painter.setBrush(QColor(255, 255, 255));
        painter.setPen(QPen(QColor(0, 0, 0), 1));
        painter.drawRect(QRectF(handle - QPointF(4, 4), QSizeF(8, 8)));
      }
    }
    // The centre dot comes last so that it covers the start of the stem to the turning handle.
    painter.setBrush(selected ? QColor(255, 190, 0) : QColor(255, 255, 255));
    painter.setPen(QPen(QColor(0, 0, 0), 1.5));
    painter.drawEllipse(m.centre, 6.0, 6.0);
  }
  painter.restore();
}
