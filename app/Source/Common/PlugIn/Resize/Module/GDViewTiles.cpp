// The view's enlargement: the photo handed to the preview worker, the region in view read back.
#include "GDViewTiles.h"

#include <algorithm>
#include <vector>

#include "GDResizeBroadcaster.h"
#include "GDResizeMgr.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"

GDViewTiles::GDViewTiles(QObject* parent) : QObject(parent), fBroadcaster(new GDResizeBroadcaster()) {
  fBroadcaster->addListener(this);
  fMgr = new GDResizeMgr(fBroadcaster);
}

GDViewTiles::~GDViewTiles() {
  // The worker stops before the listener goes.
  fBroadcaster->removeListener(this);
  fMgr->Release();
  fBroadcaster->Release();
  if (fInput) QVImageRelease(fInput);
}

void GDViewTiles::tileDidChangeAsync() {
  // On the worker, under the broadcaster's lock: only posted (by name).
  QMetaObject::invokeMethod(this, "changed", Qt::QueuedConnection);
}

QVImageRef GDViewTiles::createInput(const QImage& photo) {
  if (photo.isNull()) return nullptr;
  // The enlarger works on 16-bit samples: written in bands of rows in one pass (each 8-bit sample
  // v as v * 257, as the depth conversion makes it), with no 8-bit copy between.
  const QImage rgb = photo.format() == QImage::Format_RGB32 || photo.format() == QImage::Format_ARGB32
                         ? photo
                         : photo.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull()) return nullptr;
  const int width = rgb.width(), height = rgb.height();
  QVImageRef input = nullptr;
  if (int err = QVImageCreateWithParams2({0, 0, width, height}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory,
                                         &input)) {
    QV_LOG_EVENT(err);
    return nullptr;
  }
  constexpr int kRows = 64;
  std::vector<uint16_t> band(size_t(width) * kRows * 3);
  for (int top = 0; top < height; top += kRows) {
    const int rows = std::min(kRows, height - top);
    uint16_t* out = band.data();
    for (int y = top; y < top + rows; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
      for (int x = 0; x < width; ++x, out += 3) {
        out[0] = uint16_t(qRed(line[x]) * 257);
        out[1] = uint16_t(qGreen(line[x]) * 257);
        out[2] = uint16_t(qBlue(line[x]) * 257);
      }
    }
    if (int err = QVImageWrite(input, {0, top, width, rows}, 0, 2, band.data(), int64_t(width) * 6)) {
      QV_LOG_EVENT(err);
      QVImageRelease(input);
      return nullptr;
    }
  }
  return input;
}

void GDViewTiles::setInput(QVImageRef input) {
  if (input) QVImageRetain(input);
  if (fInput) QVImageRelease(fInput);
  fInput = input;
  fSharp = fInView = 0;
}

void GDViewTiles::idle() {
  fSharp = fInView = 0;
  fMgr->clearReqestedTiles();
}

int GDViewTiles::generation() const { return fMgr->generation(); }

QImage GDViewTiles::region(const GDAlgorithmSettings& settings, double scale, const QRect& outputRegion) {
  fSharp = fInView = 0;
  if (!fInput || !(scale > 0)) return {};
  QVImageRef output = nullptr;
  int32_t taken = 0;
  if (fMgr->resizedCopy(settings, scale, fInput, QRectF(outputRegion), &output, &taken) != 0 || !output) {
    // The quick enlargement comes with the first tile.
    if (output) QVImageRelease(output);
    return {};
  }
  const _QVRect whole = QVImageGetBounds(output);
  const QRect shown = outputRegion.intersected(QRect(whole.x, whole.y, whole.width, whole.height));
  QImage picture;
  if (!shown.isEmpty()) {
    fInView = int(GDResizeMgr::tilesInRect(QRectF(shown)).size());
    fSharp = int(fMgr->doneIn(QRectF(shown)));
    // The region copied out of the output, then made a picture.
    _QVImageCreateParams params{};
    QVImageRef part = nullptr;
    const _QVRect to{0, 0, shown.width(), shown.height()};
    if (QVImageGetCreateParams(output, &params) == 0) {
      params.bounds = to;
      params.dataSourceType = kQVImageDataSourceMemory;
      if (QVImageCreateWithParams3(&params, &part) == 0 && part &&
          QVImageBlit2(output, _QVRect{shown.x(), shown.y(), shown.width(), shown.height()}, part, to, 1, nullptr) ==
              0)
        QVPreviewSvc::pictureOfImage(part, &picture);
    }
    if (part) QVImageRelease(part);
  }
  QVImageRelease(output);
  return picture;
}
