// The text areas alone over transparency, or over a render, as the document's renders draw them
// over the layers.
#include "QVCoreStackTextImage.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>

#include "QVCoreImage.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVLog.h"
#include "render/QVStackText.h"

namespace {
// The canvas the areas are placed on, as the renders take it.
_QVRectF TextImageCanvas(QVCoreStackDocCtrlr& doc) {
  const _QVRectF canvas100 = doc.canvasRect100();
  if (!(canvas100.width > 0) || !(canvas100.height > 0)) return doc.origImageRectAt100();
  return canvas100;
}
}  // namespace

int QVCoreStackPaintTextOver(QVCoreStackDocCtrlr& doc, const QVCoreImage& render, int threads,
                             QVCoreImage*& outImage) {
  outImage = nullptr;
  if (!stacktext::AnyShown(doc.textSettings())) return 0;
  if (!render.image()) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const _QVRectF canvas100 = TextImageCanvas(doc);
  return stacktext::PaintOver(render, QSizeF(canvas100.width, canvas100.height), doc.textSettings(), outImage,
                              threads);
}

int QVCoreStackCreateTextImage(QVCoreStackDocCtrlr& doc, const QVCoreImage& like, QVImageRef& outImage) {
  outImage = nullptr;
  if (!stacktext::AnyShown(doc.textSettings())) return 0;
  QVImageRef pixels = like.image();
  if (!pixels) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const _QVRectF canvas100 = TextImageCanvas(doc);
  // The areas painted over transparency (premultiplied, as the painter blends), then handed over
  // as straight 16-bit samples with their coverage as the transparency plane.
  const _QVRect bounds = QVImageGetBounds(pixels);
  QImage canvas(bounds.width, bounds.height, QImage::Format_RGBA64_Premultiplied);
  if (canvas.isNull()) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  canvas.fill(Qt::transparent);
  const float scale = like.scale() > 0 ? like.scale() : 1.0f;
  stacktext::Paint(canvas, QSizeF(canvas100.width, canvas100.height), scale, doc.textSettings(),
                   QPointF(like.extent().x, like.extent().y));
  canvas.convertTo(QImage::Format_RGBA64);
  QVImageRef text = nullptr;
  if (int err = QVImageCreateWithParams2(bounds, 16, 4, kQVColorSpaceRGB, 1, kQVImageDataSourceMemory, &text)) {
    QV_LOG_EVENT(err);
    return err;
  }
  for (int y = 0; y < bounds.height; ++y)
    if (int err = QVImageWrite(text, _QVRect{bounds.x, bounds.y + y, bounds.width, 1}, 0, -1, canvas.constScanLine(y),
                               canvas.bytesPerLine())) {
      QVImageRelease(text);
      QV_LOG_EVENT(err);
      return err;
    }
  outImage = text;
  return 0;
}
