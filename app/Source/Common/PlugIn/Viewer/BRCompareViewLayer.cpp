// The compare layer's geometry and its accent frame.
#include "BRCompareViewLayer.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "QVCoreView.h"
#include "QVCoreViewDataProvider.h"

// Places a photo in its cell in device pixels and outlines what can be seen of it. photoSize feeds
// photoRectAt, which draw uses for the frame after the base class has painted the picture. An
// empty size or rectangle means there is nothing to place, and draw then leaves the frame out.
QSizeF BRCompareViewLayer::photoSize() const {
  QVCoreViewDataProvider* provider = dataProvider();
  if (!provider) return {};
  const _QVRectF r = provider->filteredImageRectAt100();
  if (!(r.width > 0) || !(r.height > 0)) return {};
  return QSizeF(r.width, r.height);
}

// Works in device pixels and divides by the ratio at the end, so the rounded origin falls on a
// whole pixel and the picture stays sharp.
QRectF BRCompareViewLayer::photoRectAt(float screenMag, QPointF center) const {
  const QSizeF photo = photoSize();
  QVCoreView* v = view();
  if (photo.isEmpty() || !(screenMag > 0) || !v) return {};
  const qreal dpr = v->devicePixelRatioF();
  const QRectF cell = coveredRect();
  const QSizeF size(photo.width() * screenMag, photo.height() * screenMag);
  const QSizeF cellDevice = cell.size() * dpr;
  // An axis on which the photo fits ignores the asked centre and stays in the middle; only an
  // overflowing axis can be panned.
  const QPointF c(size.width() <= cellDevice.width() ? 0.5 : center.x(),
                  size.height() <= cellDevice.height() ? 0.5 : center.y());
  const QPointF origin(std::round(cell.x() * dpr + cellDevice.width() / 2 - c.x() * size.width()),
                       std::round(cell.y() * dpr + cellDevice.height() / 2 - c.y() * size.height()));
  return QRectF(origin / dpr, size / dpr);
}

void BRCompareViewLayer::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewLayer::draw(painter, under);
  if (!highlighted || !view()) return;
  const float screenMag = magnification() > 0 ? magnification() : 0;
  QRectF photo = photoRectAt(screenMag > 0 ? screenMag : 0, centerRI);
  if (screenMag <= 0) {
    // Fitted: the view draws it at the fit of the cell.
    const QSizeF size = photoSize();
    const qreal dpr = view()->devicePixelRatioF();
    const QRectF cell = coveredRect();
    if (!size.isEmpty()) {
      // A 6000 by 4000 photo in an 800 by 600 pixel cell gets min(0.133, 0.15, 1) = 0.133; the 1.0
      // keeps small photos from being enlarged.
      const float fit = float(std::min({cell.width() * dpr / size.width(), cell.height() * dpr / size.height(), 1.0}));
      photo = photoRectAt(fit, QPointF(0.5, 0.5));
    }
  }
  const QRectF visible = photo.intersected(coveredRect());
  if (visible.isEmpty()) return;
  const qreal dpr = view()->devicePixelRatioF();
  const qreal width = highlightWidthPx / dpr;  // in view points
  painter.save();
  QPen pen(highlightColor.isValid() ? highlightColor : QColor(255, 140, 0));
  pen.setWidthF(width);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // A pen paints half its width on either side of the line, so the inset by half keeps the frame
  // inside the visible part.
  painter.drawRect(visible.adjusted(width / 2, width / 2, -width / 2, -width / 2));
  painter.restore();
}
