// The portrait face tool's layer: rings with a cross for the placed points, the face's box with its
// grips, a box being drawn; each a dark stroke under a light one.
#include "QVCoreViewOverlayPortrait.h"

#include <QPainter>
#include <QPen>

#include "QVCoreViewController.h"

// Each show method switches the mode and stores only that mode's data, and draw then paints the
// one mode that is set. Points and the face's box are kept in photo pixels and mapped through the
// controller at each paint, so they follow the photo as it moves or scales. The box being drawn is
// already in view points and is not mapped.
QVCoreViewOverlayPortrait::~QVCoreViewOverlayPortrait() = default;

void QVCoreViewOverlayPortrait::showPoints(const QList<QPointF>& points, int atHand) {
  fShown = kPoints;
  fPoints = points;
  fAtHand = atHand;
}

void QVCoreViewOverlayPortrait::showBox(const QRectF& box) {
  fShown = kBox;
  fBox = box;
}

void QVCoreViewOverlayPortrait::showDrawnBox(QPointF from, QPointF to) {
  fShown = kDrawnBox;
  fFrom = from;
  fTo = to;
}

void QVCoreViewOverlayPortrait::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewOverlayTool::draw(painter, under);
  QVCoreViewController* controller = this->controller();
  // The base has drawn by now, so its overlay and the draw callback appear even when there are no
  // marks to show.
  if (!visible() || !controller || fShown == kNothing) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  auto outline = [&painter](const QRectF& box) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
    painter.drawRect(box);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawRect(box);
  };
  if (fShown == kPoints) {
    for (int i = 0; i < fPoints.size(); ++i) {
      const QPointF at = controller->world100ToLocal(fPoints.at(i));
      // An index of -1 matches no point, so every ring stays hollow.
      painter.setBrush(i == fAtHand ? QBrush(QColor(255, 255, 255, 120)) : QBrush(Qt::NoBrush));
      painter.setPen(QPen(QColor(0, 0, 0, 170), 3));
      painter.drawEllipse(at, fRadius - 2, fRadius - 2);
      painter.setPen(QPen(QColor(255, 255, 255, 235), 1.5));
      painter.drawEllipse(at, fRadius - 2, fRadius - 2);
      painter.drawLine(at - QPointF(3, 0), at + QPointF(3, 0));
      painter.drawLine(at - QPointF(0, 3), at + QPointF(0, 3));
    }
  } else if (fShown == kBox) {
    const QRectF box =
        QRectF(controller->world100ToLocal(fBox.topLeft()), controller->world100ToLocal(fBox.bottomRight())).normalized();
    outline(box);
    // Half a grip's side: the default radius of 9 gives 5, a grip 10 points square centred on the
    // corner or edge.
    const double g = fRadius - 4;
    const QPointF middle = box.center();
    for (const QPointF c : {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft(),
                            QPointF(middle.x(), box.top()), QPointF(middle.x(), box.bottom()),
                            QPointF(box.left(), middle.y()), QPointF(box.right(), middle.y())}) {
      painter.setPen(QPen(QColor(0, 0, 0, 170), 1));
      painter.setBrush(QColor(255, 255, 255, 235));
      painter.drawRect(QRectF(c - QPointF(g, g), QSizeF(2 * g, 2 * g)));
    }
  } else {
    // A drag may run up or left: from (80, 60) to (20, 10) becomes a 60 by 50 box at (20, 10).
    outline(QRectF(fFrom, fTo).normalized());
  }
  painter.restore();
}
