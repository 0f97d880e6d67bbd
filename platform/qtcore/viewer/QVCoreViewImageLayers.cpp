// Image layers: the controller keeps them, the view draws each one's photo into its frame from the
// level its provider already holds (the provider is asked on the main thread, cheaply).
#include <QCoreApplication>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"
#include "QVCoreViewZoomStopMgr.h"
#include "QVPreviewPicture.h"
#include "render/QVCoreViewFrame.h"
#include "render/QVCoreViewPictureWorker.h"

namespace {
// The photo of a layer at 100 %; empty when it has none to draw.
QSizeF PhotoSizeOf(const QVCoreViewLayer* layer) {
  QVCoreViewDataProvider* provider = layer ? layer->dataProvider() : nullptr;
  if (!provider) return QSizeF();
  const _QVRectF r = provider->filteredImageRectAt100();
  if (!std::isfinite(r.width) || !std::isfinite(r.height) || !(r.width > 0) || !(r.height > 0)) return QSizeF();
  return QSizeF(r.width, r.height);
}

// The whole points inside a rectangle of points.
QRect InnerPoints(const QRectF& r) {
  const QPoint from(int(std::ceil(r.left())), int(std::ceil(r.top())));
  const QPoint to(int(std::floor(r.right())), int(std::floor(r.bottom())));
  return to.x() > from.x() && to.y() > from.y() ? QRect(from, to - QPoint(1, 1)) : QRect();
}
}  // namespace

void QVCoreViewLayer::setDataProvider(QVCoreViewDataProvider* provider) {
  if (provider == fProvider.get()) return;
  fProvider = QVRef<QVCoreViewDataProvider>::Retain(provider);
  fPicture = QImage();
  fPictureSource = nullptr;
  fPendingSource = nullptr;
  fLevelSize = QSize();
  redraw();
}

void QVCoreViewLayer::setMagnification(float magnification) {
  if (!std::isfinite(magnification)) return;
  fMagnification = magnification == 0.0f
                       ? 0.0f
                       : std::clamp(magnification, QVCoreViewZoomStopMgr::kMinMag, QVCoreViewZoomStopMgr::kMaxMag);
  redraw();
}

void QVCoreViewLayer::setCenterRI(QPointF center) {
  auto clamp01 = [](qreal v, qreal fallback) { return std::isfinite(v) ? std::clamp<qreal>(v, 0, 1) : fallback; };
  fCenterRI = QPointF(clamp01(center.x(), fCenterRI.x()), clamp01(center.y(), fCenterRI.y()));
  redraw();
}

void QVCoreViewController::addImageLayer(QVCoreViewLayer* layer) {
  if (!layer || fImageLayers.contains(layer)) return;
  if (QVCoreViewController* other = layer->controller()) other->removeImageLayer(layer);
  layer->AddRef();
  fImageLayers.append(layer);
  layer->attachTo(this);
}

void QVCoreViewController::removeImageLayer(QVCoreViewLayer* layer) {
  const qsizetype index = fImageLayers.indexOf(layer);
  if (index < 0) return;
  fImageLayers.remove(index);
  layer->detachFrom(this);
  layer->Release();
}

float QVCoreViewController::calcFitMagForLayer(const QVCoreViewLayer* layer) const {
  const QSizeF photo = PhotoSizeOf(layer);
  QVCoreView* view = fView.data();
  if (photo.isEmpty() || !view) return 0.0f;
  const QRectF frame = layer->coveredRect();
  const qreal dpr = view->devicePixelRatioF();
  if (frame.isEmpty()) return 0.0f;
  return float(std::min(1.0, std::min(frame.width() * dpr / photo.width(), frame.height() * dpr / photo.height())));
}

float QVCoreViewController::screenMagForLayer(const QVCoreViewLayer* layer) const {
  if (!layer) return 0.0f;
  return layer->magnification() == 0.0f ? calcFitMagForLayer(layer) : layer->magnification();
}

QRectF QVCoreViewController::layerROI(const QVCoreViewLayer* layer) const {
  const QSizeF photo = PhotoSizeOf(layer);
  const float mag = screenMagForLayer(layer);
  QVCoreView* view = fView.data();
  if (photo.isEmpty() || !(mag > 0) || !view) return QRectF();
  const QRectF frame = layer->coveredRect();
  const qreal dpr = view->devicePixelRatioF();
  const QSizeF shown(frame.width() * dpr / (photo.width() * mag), frame.height() * dpr / (photo.height() * mag));
  QRectF roi(QPointF(0, 0), shown);
  roi.moveCenter(layer->centerRI());
  return roi.intersected(QRectF(0, 0, 1, 1));
}

void QVCoreView::paintImageLayers(QPainter& painter) {
  if (!fController) return;
  const QVector<QVCoreViewLayer*> layers = fController->imageLayers();  // a callback may change the list
  for (QVCoreViewLayer* layer : layers) {
    if (!layer->visible()) continue;
    paintImageLayer(painter, layer);
  }
  for (QVCoreViewLayer* layer : layers)
    if (layer->visible()) layer->draw(painter, nullptr);
}

bool QVCoreView::layerPlace(const QVCoreViewLayer* layer, QPointF& origin, QSizeF& size, QRectF& clip) const {
  const QSizeF photo = PhotoSizeOf(layer);
  const float mag = fController ? fController->screenMagForLayer(layer) : 0.0f;
  if (!layer->dataProvider() || photo.isEmpty() || !(mag > 0)) return false;
  const qreal dpr = devicePixelRatioF();
  const QRectF frame = layer->coveredRect();
  // The photo at the magnification, its centre on the frame's centre (centred across a side where
  // it fits), in device pixels.
  size = QSizeF(photo.width() * mag, photo.height() * mag);
  const QSizeF frameDevice = frame.size() * dpr;
  const QPointF center(size.width() <= frameDevice.width() ? 0.5 : layer->centerRI().x(),
                       size.height() <= frameDevice.height() ? 0.5 : layer->centerRI().y());
  origin = QPointF(std::round(frame.x() * dpr + frameDevice.width() / 2 - center.x() * size.width()),
                   std::round(frame.y() * dpr + frameDevice.height() / 2 - center.y() * size.height()));
  clip = frame.intersected(QRectF(origin / dpr, size / dpr));
  return true;
}

QRegion QVCoreView::opaqueImageLayers() {
  if (!fController) return QRegion();
  const QVector<QVCoreViewLayer*> layers = fController->imageLayers();
  for (QVCoreViewLayer* layer : layers) layer->fOpaque = QRect();
  // A frame drawn first covers the part of the photo it holds (every paint draws it); over it the
  // layers leave the fill as it is (the frame shows where a layer draws nothing).
  if (fFrame && fFrame->epoch == fController->providerEpoch()) {
    const QVCoreViewController::Placement p = fController->placement();
    const QVCoreViewFrame& frame = *fFrame;
    if (p.size.isEmpty() || !(frame.mag > 0) || frame.image.hasAlphaChannel()) return QRegion();
    const double k = double(p.mag) / double(frame.mag);
    const QRectF device(p.origin.x() + (frame.region.x() + frame.covered.x()) * k,
                        p.origin.y() + (frame.region.y() + frame.covered.y()) * k, frame.covered.width() * k,
                        frame.covered.height() * k);
    const QRectF drawn(device.topLeft() / p.dpr, device.size() / p.dpr);
    return QRegion(InnerPoints(drawn.intersected(QRectF(p.origin / p.dpr, p.size / p.dpr))));
  }
  QRegion opaque;
  std::vector<QRectF> earlier;
  for (QVCoreViewLayer* layer : layers) {
    if (!layer->visible()) continue;
    const QRectF frame = layer->coveredRect();
    // A layer over another one leaves the background where it draws nothing: it keeps the fill.
    const bool over = std::any_of(earlier.begin(), earlier.end(), [&](const QRectF& r) { return r.intersects(frame); });
    earlier.push_back(frame);
    QPointF origin;
    QSizeF size;
    QRectF clip;
    if (over || !layerPlace(layer, origin, size, clip)) continue;
    layer->fOpaque = InnerPoints(clip);
    opaque += layer->fOpaque;
  }
  return opaque;
}

void QVCoreView::paintImageLayer(QPainter& painter, QVCoreViewLayer* layer) {
  // The points left unfilled for this layer get the background unless it covers them.
  auto background = [&](const QRegion& left) {
    if (!left.isEmpty())
      for (const QRect& r : left) painter.fillRect(r, fBackground);
  };
  QPointF origin;
  QSizeF size;
  QRectF clip;
  if (!layerPlace(layer, origin, size, clip)) return background(layer->fOpaque);
  QVCoreViewDataProvider* provider = layer->dataProvider();
  const float mag = fController->screenMagForLayer(layer);
  const qreal dpr = devicePixelRatioF();
  QVCoreStackCreateImageParams params(QStringLiteral("layer"), mag);
  params.setRenderID(QStringLiteral("layer"));
  QVCoreImage* answered = nullptr;
  // Rendering, or nothing: the background.
  if (askProvider(provider, params, answered) != 0 || !answered) return background(layer->fOpaque);
  QVRef<QVCoreImage> image(answered);
  if (image->isEmpty() || image->width() <= 0 || image->height() <= 0) return background(layer->fOpaque);
  // A level's 32-bit picture is what the painter scales fastest (24-bit rows take its generic
  // road, at several times the cost a paint): the picture worker makes it once per level, below
  // the paints' priority, so that it never takes their processor. Until it is in, the previous level's picture of the
  // same render is drawn where the photo lies (a zoom step that changes the level keeps its paint short; the new
  // level's detail follows a few frames later); without one, the level's own 8-bit RGB rows are drawn where they lie
  // (locked for the draw). Any other level is drawn from a picture converted once, here.
  QImage direct;
  const bool made = !layer->fPicture.isNull() && layer->fPictureSource == image->image() &&
                    layer->fPictureGeneration == image->generation();
  const bool viewable = !made && QVPreviewPicture::view(image->image(), &direct);
  const bool previous = viewable && !layer->fPicture.isNull() && layer->fPictureGeneration == image->generation();
  if (previous) {
    direct = QImage();
    QVImageUnlockBuffer(image->image());
  }
  const bool viewed = viewable && !previous;
  if (viewable) {
    prepareLayerPicture(layer, image);
  } else if (!made) {
    QImage picture;
    if (QVPreviewPicture::fromImage(image->image(), &picture) != 0) return background(layer->fOpaque);
    layer->fPicture = picture;
    layer->fPictureSource = image->image();
    layer->fPictureGeneration = image->generation();
    layer->fPictureExtent = image->extent();
    layer->fPictureScale = image->scale();
  }
  // The level asked for, drawn or not yet: the compare view's ladder weighs the detail it holds.
  layer->fLevelSize = QSize(image->width(), image->height());
  // The level drawn: the one asked for, or the previous one in its place.
  const float scale = previous ? layer->fPictureScale : image->scale();
  const float sigma = scale > 0 ? scale : 1.0f;
  const double k = double(mag) / double(sigma);
  const _QVRectF e = previous ? layer->fPictureExtent : image->extent();
  const QSize drawn = previous ? layer->fPicture.size() : QSize(image->width(), image->height());
  const QRectF target(origin.x() + e.x * k, origin.y() + e.y * k, drawn.width() * k, drawn.height() * k);
  const QRectF drawnAt(target.topLeft() / dpr, target.size() / dpr);
  if (!layer->fOpaque.isEmpty()) background(QRegion(layer->fOpaque).subtracted(InnerPoints(drawnAt)));
  painter.save();
  painter.setClipRect(clip);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(drawnAt, viewed ? direct : layer->fPicture);
  painter.restore();
  if (viewed) QVImageUnlockBuffer(image->image());
}

bool QVCoreView::layerPictureReady(const QVCoreViewLayer* layer) const {
  return layer && !layer->fPendingSource && !layer->fPicture.isNull();
}

void QVCoreView::prepareLayerPicture(QVCoreViewLayer* layer, const QVRef<QVCoreImage>& image) {
  if (layer->fPendingSource == image->image() && layer->fPendingGeneration == image->generation()) return;
  layer->fPendingSource = image->image();
  layer->fPendingGeneration = image->generation();
  // The task holds the level and the layer; both are let go on the main thread, which alone
  // touches the layer's pictures.
  QPointer<QVCoreView> view(this);
  QVRef<QVCoreViewLayer> held = QVRef<QVCoreViewLayer>::Retain(layer);
  QVRef<QVCoreImage> level = image;
  if (!fPictures) fPictures = std::make_shared<QVCoreViewPictureWorker>();
  fPictures->push([view, held, level] {
    QImage picture, rows;
    if (QVPreviewPicture::view(level->image(), &rows)) {
      picture = rows.convertToFormat(QImage::Format_RGB32);
      rows = QImage();
      QVImageUnlockBuffer(level->image());
    }
    QMetaObject::invokeMethod(
        qApp,
        [view, held, level, picture] {
          QVCoreViewLayer* layer = held.get();
          if (layer->fPendingSource != level->image() || layer->fPendingGeneration != level->generation()) return;
          layer->fPendingSource = nullptr;
          if (picture.isNull()) return;  // the rows are drawn as they are
          layer->fPicture = picture;
          layer->fPictureSource = level->image();
          layer->fPictureGeneration = level->generation();
          layer->fPictureExtent = level->extent();
          layer->fPictureScale = level->scale();
          if (view) view->update();
        },
        Qt::QueuedConnection);
  });
}
