// The mix filter: both inputs placed over the border colour, the two pictures weighed by the
// amount, the result handed out as an 8-bit RGB core image.
#include "QVCoreFilterMix.h"

#include <QPainter>
#include <QRectF>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "QVCoreImage.h"
#include "QVImage.h"
#include "QVPreviewPicture.h"

namespace {
void assign(QVCoreImage*& slot, QVCoreImage* image) {
  if (image == slot) return;
  if (image) image->AddRef();
  if (slot) slot->Release();
  slot = image;
}

// Draws image at its extent (a picture of its pixels stretched there); false when it has none.
bool drawPlaced(QPainter& painter, QVCoreImage* image) {
  if (!image || image->isEmpty()) return false;
  QImage picture;
  const _QVRectF& e = image->extent();
  const QRectF target(e.x, e.y, e.width, e.height);
  if (QVPreviewPicture::view(image->image(), &picture)) {
    painter.drawImage(target, picture);
    QVImageUnlockBuffer(image->image());
    return true;
  }
  if (QVPreviewPicture::fromImage(image->image(), &picture) != 0) return false;
  painter.drawImage(target, picture);
  return true;
}

// Whether image's extent covers the whole picture of size (then nothing of the border shows).
bool coversAll(QVCoreImage* image, QSize size) {
  if (!image || image->isEmpty()) return false;
  const _QVRectF& e = image->extent();
  return QRectF(e.x, e.y, e.width, e.height).contains(QRectF(QPointF(0, 0), QSizeF(size)));
}

void freeBuffer(void* buffer) { std::free(buffer); }
}  // namespace

QVCoreFilterMix::~QVCoreFilterMix() {
  assign(fInput0, nullptr);
  assign(fInput1, nullptr);
}

void QVCoreFilterMix::setInputImage0(QVCoreImage* image) { assign(fInput0, image); }
void QVCoreFilterMix::setInputImage1(QVCoreImage* image) { assign(fInput1, image); }

void QVCoreFilterMix::setValue(const QString& key, double value) {
  if (key == QLatin1String(kMixAmountKey)) fAmount = std::clamp(value, 0.0, 1.0);
}

QImage QVCoreFilterMix::outputPicture() const {
  QSize size = fSize;
  if (size.isEmpty() && fInput0) size = QSize(int(fInput0->extent().width), int(fInput0->extent().height));
  if (size.isEmpty() || (!fInput0 && !fInput1) || !QVPreviewPicture::withinPixelLimit(size.width(), size.height()))
    return {};
  const QColor border = fBorder.isValid() ? QColor(fBorder.red(), fBorder.green(), fBorder.blue()) : QColor(Qt::black);
  QImage out(size, QImage::Format_RGB32);
  out.fill(border);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  drawPlaced(painter, fInput0);
  if (fAmount > 0.0) {
    // Each input reads the border colour outside its extent, so the picture is (1 - amount) of input
    // 0 over the border plus amount of input 1 over the border: input 1's picture is laid over at
    // the amount in one pass (a fill and a draw, each at the amount, would weigh input 0 by the
    // square of what is left, the frame dipping towards the border colour).
    painter.setOpacity(fAmount);
    if (coversAll(fInput1, size)) {
      drawPlaced(painter, fInput1);
    } else {
      QImage layer(size, QImage::Format_RGB32);
      layer.fill(border);
      {
        QPainter over(&layer);
        over.setRenderHint(QPainter::SmoothPixmapTransform);
        drawPlaced(over, fInput1);
      }
      painter.drawImage(QPoint(0, 0), layer);
    }
  }
  painter.end();
  return out;
}

QVCoreImage* QVCoreFilterMix::outputImage() const {
  const QImage picture = outputPicture();
  if (picture.isNull()) return nullptr;
  const int w = picture.width(), h = picture.height();
  auto* rows = static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(h) * 3));
  if (!rows) return nullptr;
  for (int y = 0; y < h; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    uint8_t* out = rows + size_t(y) * size_t(w) * 3;
    for (int x = 0; x < w; ++x) {
      out[3 * x] = uint8_t(qRed(in[x]));
      out[3 * x + 1] = uint8_t(qGreen(in[x]));
      out[3 * x + 2] = uint8_t(qBlue(in[x]));
    }
  }
  QVImageRef image = nullptr;
  if (QVImageCreateMemory(_QVRect{0, 0, w, h}, 8, 3, kQVColorSpaceRGB, 0, rows, &image) != 0 || !image) {
    std::free(rows);
    return nullptr;
  }
  QVImageSetFreeCB(image, freeBuffer);
  auto* result = new QVCoreImage(image);
  QVImageRelease(image);
  return result;
}
