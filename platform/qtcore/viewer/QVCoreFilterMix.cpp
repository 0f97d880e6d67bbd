// The mix filter: both inputs placed over the border colour, input 1 blended over input 0 by
// the amount, the result handed out as an 8-bit RGB core image.
#include "QVCoreFilterMix.h"

#include <QPainter>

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
  if (fAmount > 0.0 && fInput1) {
    // Input 1 over its own border colour, so that the blend fades the whole picture.
    painter.setOpacity(fAmount);
    painter.fillRect(QRect(QPoint(0, 0), size), border);
    drawPlaced(painter, fInput1);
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
