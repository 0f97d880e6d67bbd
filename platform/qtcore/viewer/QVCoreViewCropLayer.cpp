// The crop tool's layer: the crop's shade, guides, outline, grips and straightening line, and the
// part of the view a change of them repaints.
#include "QVCoreViewCropLayer.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "QVCoreView.h"
#include "QVCoreViewController.h"

namespace {
constexpr double kCropLayerRadiansPerDegree = 3.14159265358979323846 / 180.0;

// Fills what of an outer rectangle lies outside an inner one (none when the inner is empty: all of
// it) as up to four rectangles: above, below, and left and right of the inner.
void FillAround(QPainter& painter, const QRectF& outer, const QRectF& inner, const QColor& colour) {
  if (inner.isEmpty()) {
    painter.fillRect(outer, colour);
    return;
  }
  const QRectF bands[] = {QRectF(QPointF(outer.left(), outer.top()), QPointF(outer.right(), inner.top())),
                          QRectF(QPointF(outer.left(), inner.bottom()), QPointF(outer.right(), outer.bottom())),
                          QRectF(QPointF(outer.left(), inner.top()), QPointF(inner.left(), inner.bottom())),
                          QRectF(QPointF(inner.right(), inner.top()), QPointF(outer.right(), inner.bottom()))};
  for (const QRectF& band : bands)
    if (band.width() > 0 && band.height() > 0) painter.fillRect(band, colour);
}
}  // namespace

QVCoreViewCropLayer::~QVCoreViewCropLayer() = default;

void QVCoreViewCropLayer::setStraightenLine(bool shown, QPointF from, QPointF to) {
  fLineShown = shown;
  fLineFrom = from;
  fLineTo = to;
}

QPointF QVCoreViewCropLayer::corner(const _QVRectF& rect, float angle, double sx, double sy) {
  const double rad = double(angle) * kCropLayerRadiansPerDegree, cs = std::cos(rad), sn = std::sin(rad);
  const double qx = sx * rect.width / 2.0, qy = sy * rect.height / 2.0;
  return QPointF(rect.x + rect.width / 2.0 + cs * qx - sn * qy, rect.y + rect.height / 2.0 + sn * qx + cs * qy);
}

QPainterPath QVCoreViewCropLayer::guidesPath(int type, double w, double h, bool detailed) {
  QPainterPath path;
  auto segment = [&path](double x0, double y0, double x1, double y1) {
    path.moveTo(x0, y0);
    path.lineTo(x1, y1);
  };
  const double lng = std::max(w, h), shrt = std::min(w, h);
  switch (type) {
    case kThirds:
      for (const double k : {1.0 / 3.0, 2.0 / 3.0}) {
        segment(w * k, 0, w * k, h);
        segment(0, h * k, w, h * k);
      }
      break;
    case kGrid: {
      // Squares of an eighth of the longer side.
      const double step = lng / 8.0;
      for (double x = step; x < w - 0.5; x += step) segment(x, 0, x, h);
      for (double y = step; y < h - 0.5; y += step) segment(0, y, w, y);
      break;
    }
    case kDiagonal:
      // From each corner at 45 degrees to the far long side.
      if (w >= h) {
        segment(0, 0, shrt, h), segment(0, h, shrt, 0), segment(w, 0, w - shrt, h), segment(w, h, w - shrt, 0);
      } else {
        segment(0, 0, w, shrt), segment(w, 0, 0, shrt), segment(0, h, w, h - shrt), segment(w, h, 0, h - shrt);
      }
      break;
    case kTriangle: {
      // The diagonal and the perpendiculars to it from the other two corners.
      segment(0, 0, w, h);
      const double d2 = w * w + h * h;
      for (const QPointF p : {QPointF(w, 0), QPointF(0, h)}) {
        const double k = (p.x() * w + p.y() * h) / d2;
        segment(p.x(), p.y(), k * w, k * h);
      }
      break;
    }
    case kGoldenRatio:
      for (const double k : {0.381966, 0.618034}) {
        segment(w * k, 0, w * k, h);
        segment(0, h * k, w, h * k);
      }
      break;
    case kGoldenSpiral: {
      // Quarter arcs through the squares cut off the rectangle in turn, laid along its longer side.
      const bool across = w >= h;
      double rx = 0, ry = 0, rw = across ? w : h, rh = across ? h : w;
      auto put = [across](double x, double y) { return across ? QPointF(x, y) : QPointF(y, x); };
      QPainterPath spiral;
      spiral.moveTo(put(0, rh));
      for (int i = 0; i < 10 && rw > 0.5 && rh > 0.5; ++i) {
        const int side = i % 4;
        const double s = side == 0 || side == 2 ? rh : rw;
        double cx = 0, cy = 0, start = 0;
        switch (side) {
          case 0:
            cx = rx + s, cy = ry + s, start = 180, rx += s, rw -= s;
            break;
          case 1:
            cx = rx, cy = ry + s, start = 90, ry += s, rh -= s;
            break;
          case 2:
            cx = rx + rw - s, cy = ry, start = 0, rw -= s;
            break;
          default:
            cx = rx + s, cy = ry + rh - s, start = 270, rh -= s;
            break;
        }
        // A quarter, clockwise on the screen, as points (the frame may be transposed).
        for (int k = 1; k <= 12; ++k) {
          const double a = (start - 90.0 * k / 12.0) * kCropLayerRadiansPerDegree;
          spiral.lineTo(put(cx + s * std::cos(a), cy - s * std::sin(a)));
        }
      }
      path.addPath(spiral);
      break;
    }
    default:
      break;
  }
  if (detailed) {
    // A fine grid to straighten by while the crop is turned.
    const double step = lng / 24.0;
    for (double x = step; x < w - 0.5; x += step) segment(x, 0, x, h);
    for (double y = step; y < h - 0.5; y += step) segment(0, y, w, y);
  }
  return path;
}

QPainterPath QVCoreViewCropLayer::shownGuides() const {
  const double w = fRect.width, h = fRect.height;
  const bool hidden = fAutoHide && !fAdjusting;
  QPainterPath path = guidesPath(hidden ? kNoGuides : fOverlayType, w, h, false);
  if (fFlipHorizontal || fFlipVertical)
    path = QTransform(fFlipHorizontal ? -1 : 1, 0, 0, fFlipVertical ? -1 : 1, fFlipHorizontal ? w : 0,
                      fFlipVertical ? h : 0)
               .map(path);
  if (fDetailedGrid) path.addPath(guidesPath(kNoGuides, w, h, true));
  return path;
}

bool QVCoreViewCropLayer::strokesOnView(QRegion* strokes, QRect* crop) const {
  QVCoreViewController* controller = this->controller();
  if (!visible() || !controller || !controller->view() || fAngle != 0.0f || fLineShown) return false;
  const QPointF a = controller->world100ToLocal(corner(fRect, fAngle, -1, -1));
  const QPointF b = controller->world100ToLocal(corner(fRect, fAngle, 1, 1));
  const QRectF onView = QRectF(a, b).normalized();
  *crop = onView.toAlignedRect();
  // The outline's wide pen and the grips (the middle ones on the edges too) reach this far
  // beyond a line; a margin for rounding.
  const int reach = int(std::ceil(kHandleHalf)) + 3;
  QRegion region;
  region += QRect(crop->left() - reach, crop->top() - reach, crop->width() + 2 * reach, 2 * reach);
  region += QRect(crop->left() - reach, crop->bottom() - reach, crop->width() + 2 * reach, 2 * reach);
  region += QRect(crop->left() - reach, crop->top() - reach, 2 * reach, crop->height() + 2 * reach);
  region += QRect(crop->right() - reach, crop->top() - reach, 2 * reach, crop->height() + 2 * reach);
  if (fRect.width > 0 && fRect.height > 0) {
    const QTransform frame(onView.width() / fRect.width, 0, 0, onView.height() / fRect.height, onView.left(),
                           onView.top());
    // Each segment of the guides as the rectangle about it; a curve's many short ones as one.
    const QPainterPath path = frame.map(shownGuides());
    QRegion guides;
    int segments = 0;
    QPointF from;
    for (int i = 0; i < path.elementCount(); ++i) {
      const QPainterPath::Element e = path.elementAt(i);
      const QPointF to(e.x, e.y);
      if (!e.isMoveTo()) {
        guides += QRectF(from, to).normalized().toAlignedRect().adjusted(-2, -2, 2, 2);
        ++segments;
      }
      from = to;
    }
    region += segments > 32 ? guides.boundingRect() : guides;
  }
  *strokes = region;
  return true;
}

void QVCoreViewCropLayer::redrawChanged() {
  QVCoreViewController* controller = this->controller();
  QVCoreView* view = controller ? controller->view() : nullptr;
  if (!view) return;
  // An upright crop that was drawn upright on a view of this size: what changes is where its
  // strokes were and are, and the band between its old and new edges (shaded or no longer).
  QRegion strokes;
  QRect crop;
  if (fDrawnAligned && fDrawnViewSize == view->size() && strokesOnView(&strokes, &crop)) {
    view->update(strokes + fDrawnStrokes + QRegion(crop).xored(QRegion(fDrawnCrop)));
    return;
  }
  view->update();
}

void QVCoreViewCropLayer::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewOverlayTool::draw(painter, under);
  fDrawnAligned = false;
  QVCoreViewController* controller = this->controller();
  if (!visible() || !controller || !controller->view()) return;
  fDrawnAligned = strokesOnView(&fDrawnStrokes, &fDrawnCrop);
  fDrawnViewSize = controller->view()->size();
  // A point of the crop's frame (-1 ... 1 across each side) on the view.
  auto at = [this, controller](double sx, double sy) {
    return controller->world100ToLocal(corner(fRect, fAngle, sx, sy));
  };
  QPolygonF crop;
  crop << at(-1, -1) << at(1, -1) << at(1, 1) << at(-1, 1);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, fAngle != 0.0f);
  // The part cut away, dimmed. Upright, it is the four bands about the crop, which the raster
  // engine fills within the region painted; a path is scan-converted over the whole view.
  const QRectF whole(controller->view()->rect());
  const QColor shade(0, 0, 0, 150);
  const bool upright = fAngle == 0.0f;
  const QRectF box = QRectF(crop.at(0), crop.at(2)).normalized();
  if (upright) {
    FillAround(painter, whole, box.intersected(whole), shade);
  } else {
    QPainterPath outside;
    outside.addRect(whole);
    QPainterPath inside;
    inside.addPolygon(crop);
    inside.closeSubpath();
    painter.fillPath(outside.subtracted(inside), shade);
  }
  painter.setBrush(Qt::NoBrush);
  // The guides, drawn in the crop's frame mapped onto the view.
  if (fRect.width > 0 && fRect.height > 0) {
    const QPointF o = at(-1, -1), across = at(1, -1) - o, down = at(-1, 1) - o;
    const QTransform frame(across.x() / fRect.width, across.y() / fRect.width, down.x() / fRect.height,
                           down.y() / fRect.height, o.x(), o.y());
    painter.save();
    painter.setTransform(frame, true);
    QPen pen(QColor(255, 255, 255, 120), 1);
    pen.setCosmetic(true);
    painter.strokePath(shownGuides(), pen);
    painter.restore();
  }
  // The outline: a dark band of three points under a light line. Upright, the band is four
  // rectangles (a wide pen is stroked into a path first).
  const QColor dark(0, 0, 0, 160);
  if (upright) {
    const QRectF outer = box.adjusted(-1.5, -1.5, 1.5, 1.5);
    FillAround(painter, outer, box.adjusted(1.5, 1.5, -1.5, -1.5), dark);
  } else {
    painter.setPen(QPen(dark, 3));
    painter.drawPolygon(crop);
  }
  painter.setPen(QPen(QColor(255, 255, 255, 235), 1));
  painter.drawPolygon(crop);
  const double places[8][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const auto& place : places) {
    const QPointF p = at(place[0], place[1]);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRect(
        QRectF(p.x() - kHandleHalf, p.y() - kHandleHalf, 2 * kHandleHalf, 2 * kHandleHalf));
  }
  if (fLineShown) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
    painter.drawLine(fLineFrom, fLineTo);
    painter.setPen(QPen(QColor(255, 255, 255, 235), 1));
    painter.drawLine(fLineFrom, fLineTo);
  }
  painter.restore();
}

