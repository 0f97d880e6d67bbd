// The picture part of a grid cell.
#include "BItemPixmap.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "BrowserItem.h"
#include "ZarvoBrowserController.h"
#include "ZarvoBrowserModel.h"

BItemPixmap::BItemPixmap(BrowserItem* item, QGraphicsItem* parent) : QGraphicsWidget(parent), fItem(item) {
  setFlag(QGraphicsItem::ItemIsSelectable, false);
  setAcceptedMouseButtons(Qt::NoButton);
}

BItemPixmap::~BItemPixmap() = default;

QRectF BItemPixmap::fittedRect(const QSizeF& picture, const QRectF& area) {
  if (picture.isEmpty() || area.isEmpty()) return {};
  const qreal scale = std::min(area.width() / picture.width(), area.height() / picture.height());
  const QSizeF size = picture * scale;
  return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF BItemPixmap::filledRect(const QSizeF& picture, const QRectF& area) {
  if (picture.isEmpty() || area.isEmpty()) return {};
  const qreal scale = std::max(area.width() / picture.width(), area.height() / picture.height());
  const QSizeF size = picture * scale;
  return QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

void BItemPixmap::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!fItem) return;
  ZarvoBrowserController* controller = fItem->controller();
  const QRectF area = rect();
  QImage picture;
  if (controller && controller->model() && fItem->key().isValid()) {
    controller->setPaintingCell(true);
    ZarvoBrowserModel* model = controller->model();
    const QSize size = area.size().toSize();
    const bool container = controller->isContainer(fItem->key());
    // Without folder previews a folder's cell shows its placeholder, not the photos it holds.
    if (!container || controller->theme().showFolderPreviews) {
      // A folder's or album's cell shows the picture of the photo standing for it; without one,
      // the model's own picture of the cell (a folder's icon).
      if (container) picture = model->previewForFolder(fItem->key(), controller->renderContext(), size, 0);
      if (picture.isNull()) picture = model->imageForItem(fItem->key(), controller->renderContext(), size, false);
    }
    controller->setPaintingCell(false);
  }
  if (picture.isNull()) {
    // The placeholder: a neutral frame, never a wait.
    if (fItem->key().isValid() && controller) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(controller->theme().placeholder);
      painter->drawRect(area.adjusted(area.width() / 6, area.height() / 6, -area.width() / 6, -area.height() / 6));
    }
    return;
  }
  const qreal dpr = std::max<qreal>(1, picture.devicePixelRatio());
  const QSizeF logical = QSizeF(picture.size()) / dpr;
  if (controller && controller->theme().fitting == 1) {
    // Fill: the picture covers the whole area, its overhang clipped.
    painter->save();
    painter->setClipRect(area);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(filledRect(logical, area), picture);
    painter->restore();
    return;
  }
  const QRectF target = fittedRect(logical, area);
  if (std::abs(target.width() - logical.width()) < 0.5 && std::abs(target.height() - logical.height()) < 0.5) {
    // A picture the cache already fitted to the cell: copied as it is, on whole pixels, with no
    // resampling on every paint.
    painter->drawImage(target.topLeft().toPoint(), picture);
    return;
  }
  // Scaled once into the cell, on whole device pixels, and drawn from that copy until the model
  // answers another picture or the cell changes size (the filmstrip's cells, for one, are given
  // the preview service's large pictures).
  const qreal outDpr = std::max<qreal>(1, painter->device() ? painter->device()->devicePixelRatio() : 1);
  const QSize device(std::max(1, int(std::lround(target.width() * outDpr))),
                     std::max(1, int(std::lround(target.height() * outDpr))));
  if (fScaled.isNull() || fScaledFrom != picture.cacheKey() || fScaledFor != device) {
    fScaled = picture.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    fScaled.setDevicePixelRatio(outDpr);
    fScaledFrom = picture.cacheKey();
    fScaledFor = device;
  }
  const QSizeF drawn = QSizeF(fScaled.size()) / outDpr;
  const QPointF at = area.center() - QPointF(drawn.width() / 2, drawn.height() / 2);
  painter->drawImage(QPointF(std::round(at.x() * outDpr) / outDpr, std::round(at.y() * outDpr) / outDpr), fScaled);
}
