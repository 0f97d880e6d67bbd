// The line masks' marks over the view.
#include "QVCoreFilterLineMaskOverlay.h"

#include <QPainter>
#include <QPen>

#include <utility>

// Builds a shape's path in photo pixels and sends its points one by one through the caller's map
// to get a path on the view. Drawing strokes that path, then sets square grabbers on the shape's
// own points. The map is asked again on each call, so no view position is kept between draws.
QVCoreFilterLineMaskOverlay::QVCoreFilterLineMaskOverlay(QSize photo, MapCB toView)
    : fPhoto(photo), fToView(std::move(toView)) {}

QPainterPath QVCoreFilterLineMaskOverlay::outline(const QVLineMaskShape& shape) const {
  if (fPhoto.isEmpty() || !fToView) return QPainterPath();
  const double w = fPhoto.width(), h = fPhoto.height();
  // The map takes fractions of the photo: at a width of 4000, x = 1000 goes in as 0.25.
  const auto map = [&](const QPainterPath::Element& e, QPointF& at) { return fToView(QPointF(e.x / w, e.y / h), at); };
  // The shape's path over the photo's pixels, each point placed on the view.
  QPainterPath onView;
  const QPainterPath path = shape.pathIn(fPhoto);
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element e = path.elementAt(i);
    QPointF at;
    if (!map(e, at)) return QPainterPath();
    if (e.isMoveTo()) {
      onView.moveTo(at);
    } else if (e.isLineTo()) {
      onView.lineTo(at);
    } else if (e.type == QPainterPath::CurveToElement && i + 2 < path.elementCount()) {
      QPointF c2, end;
      if (!map(path.elementAt(i + 1), c2) || !map(path.elementAt(i + 2), end)) return QPainterPath();
      onView.cubicTo(at, c2, end);
      // A cubic fills three elements (two control points, then the end), so the two read ahead are
      // skipped.
      i += 2;
    }
  }
  onView.closeSubpath();
  return onView;
}

void QVCoreFilterLineMaskOverlay::draw(QPainter& painter, const QVLineMaskShape& shape, QColor light) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  if (shape.usable()) {
    const QPainterPath path = outline(shape);
    if (fFilled) painter.fillPath(path, QColor(255, 80, 80, 60));
    painter.setBrush(Qt::NoBrush);
    // At a line width of 1 this pen is 3 wide, leaving a rim of 1 on either side.
    painter.setPen(QPen(QColor(0, 0, 0, 150), 2 + fLineWidth));
    painter.drawPath(path);
    painter.setPen(QPen(light, fLineWidth));
    painter.drawPath(path);
  }
  if (fShowGrabber && fToView) {
    const double half = fGrabberSize / 2;
    for (int i = 0; i < int(shape.points.size()); ++i) {
      QPointF at;
      // An unmapped point loses only its own grabber, while it empties the whole outline.
      if (!fToView(shape.points[size_t(i)], at)) continue;
      painter.setBrush(i == fSelected ? QColor(255, 190, 0) : QColor(255, 255, 255));
      painter.setPen(QPen(QColor(0, 0, 0), 1));
      painter.drawRect(QRectF(at - QPointF(half, half), QSizeF(fGrabberSize, fGrabberSize)));
    }
  }
  painter.restore();
}
