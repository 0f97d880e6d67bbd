// The heal frame drawn: dark under light so it reads on any photo, the grippers white squares,
// the turning handle a ring on a stalk, the buttons dark tiles with light signs, upright.
#include "QVCoreFilterHealTransformOverlay.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

namespace {

// A button's sign about its middle, in a square of half side 1.
void DrawSign(QPainter& painter, QVCropOverlayGripper button) {
  using G = QVCropOverlayGripper;
  if (button == G::kRestart) {
    // An arrow going round: three quarters of a circle, its head at the end.
    QPainterPath arc;
    arc.arcMoveTo(QRectF(-0.6, -0.6, 1.2, 1.2), 90);
    arc.arcTo(QRectF(-0.6, -0.6, 1.2, 1.2), 90, 270);
    painter.drawPath(arc);
    painter.drawPolyline(QPolygonF({QPointF(-0.35, -0.85), QPointF(0.0, -0.6), QPointF(-0.35, -0.3)}));
    return;
  }
  // Two heads facing away from a line between them: across for a left-to-right mirror, down for
  // a top-to-bottom one.
  painter.save();
  if (button == G::kFlipVertical) painter.rotate(90);
  painter.drawLine(QPointF(0, -0.75), QPointF(0, 0.75));
  painter.drawLine(QPointF(-0.8, 0), QPointF(-0.25, 0));
  painter.drawLine(QPointF(0.25, 0), QPointF(0.8, 0));
  painter.drawPolyline(QPolygonF({QPointF(-0.5, -0.3), QPointF(-0.8, 0), QPointF(-0.5, 0.3)}));
  painter.drawPolyline(QPolygonF({QPointF(0.5, -0.3), QPointF(0.8, 0), QPointF(0.5, 0.3)}));
  painter.restore();
}

}  // namespace

QImage QVCoreFilterHealTransformOverlay::outputImage() const {
  if (fInput.isNull()) return {};
  QImage out = fInput.convertToFormat(fInput.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
  QPainter painter(&out);
  const double ratio = double(fShape.devicePixelRatio());
  painter.scale(ratio, ratio);
  draw(painter);
  painter.end();
  return out;
}

void QVCoreFilterHealTransformOverlay::draw(QPainter& painter) const {
  using G = QVCropOverlayGripper;
  const QVHealOverlayShape& s = fShape;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  QPolygonF frame;
  for (const QPointF& c : s.corners()) frame << c;
  const QPointF top = s.gripperCentre(G::kTop), knob = s.gripperCentre(G::kRotate);
  for (const bool dark : {true, false}) {
    painter.setPen(QPen(dark ? QColor(0, 0, 0, 150) : QColor(255, 255, 255, 230), dark ? 3 : 1));
    painter.drawPolygon(frame);
    painter.drawLine(top, knob);
  }
  const auto fill = [this](G gripper) {
    if (gripper != fActive) return QColor(255, 255, 255);
    return fPressed ? QColor(40, 40, 40) : QColor(190, 215, 255);
  };
  const double half = s.gripperHalf() - 1.0;
  for (const G g : {G::kTopLeft, G::kTopRight, G::kBottomRight, G::kBottomLeft, G::kTop, G::kBottom, G::kLeft,
                    G::kRight}) {
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.setBrush(fill(g));
    painter.drawRect(QRectF(s.gripperCentre(g) - QPointF(half, half), QSizeF(2 * half, 2 * half)));
  }
  painter.setBrush(fill(G::kRotate));
  painter.drawEllipse(knob, half, half);
  // The buttons, upright: a dark tile and a light sign (the other way round pressed).
  const double b = s.buttonHalf();
  for (const G button : QVHealOverlayShape::kButtons) {
    const bool held = button == fActive && fPressed;
    const bool over = button == fActive && !fPressed;
    painter.save();
    painter.translate(s.gripperCentre(button));
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1));
    painter.setBrush(held ? QColor(240, 240, 240) : over ? QColor(70, 90, 130, 220) : QColor(30, 30, 30, 200));
    painter.drawRoundedRect(QRectF(-b, -b, 2 * b, 2 * b), 2, 2);
    painter.scale(b * 0.8, b * 0.8);
    QPen sign(held ? QColor(20, 20, 20) : QColor(255, 255, 255), 1.4 / (b * 0.8));
    sign.setCapStyle(Qt::RoundCap);
    painter.setPen(sign);
    painter.setBrush(Qt::NoBrush);
    DrawSign(painter, button);
    painter.restore();
  }
  painter.restore();
}
