// Fitting a preview from bands of rows: the 8-bit RGB conversion per band and the resampler fed
// source rows in order.
#include "QVPreviewRowFit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "QVPreviewPicture.h"
#include "QVPreviewResize.h"

namespace {
// Source rows converted and handed to the resampler at a time.
constexpr int32_t kRowFitBandRows = 64;
}  // namespace

QVPreviewRowFit::QVPreviewRowFit(QSize box, uint32_t fullScale16) : fBox(box), fFullScale16(fullScale16) {}

QVPreviewRowFit::~QVPreviewRowFit() {
  if (fBlitter) QVBlitterRelease(fBlitter);
}

int QVPreviewRowFit::start(QVImageRef image) {
  fStarted = true;
  fSource = QVImageGetBounds(image);
  const int32_t width = fSource.width, height = fSource.height;
  // The limits of a whole picture (QVPreviewPicture::fromImage) hold here too.
  if (width <= 0 || height <= 0) return 1005;
  if (!QVPreviewPicture::withinPixelLimit(width, height) || width > 65535 || height > 65535) return 1002;
  const int32_t planeBytes = QVImageGetPlaneBytes(image);
  if (planeBytes != 1 && planeBytes != 2 && planeBytes != 4) return 1005;
  const QSize source(width, height);
  fTarget = QVPreviewResize::fittedSize(source, fBox, 1);
  if (fTarget.isEmpty()) return 1005;
  fRgb.resize(size_t(width) * 3 * size_t(std::min(kRowFitBandRows, height)));
  int64_t held = int64_t(fRgb.size()) * 2;  // the RGB band and, about as large, the read's samples
  if (fTarget == source) {
    fPicture = QImage(source, QImage::Format_RGB888);  // no fitting: the picture is the image
  } else {
    const QVAccelerateBlitMode mode = QVPreviewResize::fitMode(source, fTarget);
    const _QVRect from{0, 0, width, height}, to{0, 0, fTarget.width(), fTarget.height()};
    if (int err = QVBlitterCreate(from, to, 3, 8, mode, &fBlitter)) return err;
    fPicture = QImage(fTarget, QImage::Format_RGB888);
    // The resampler's ring: a vertical window of rows of the picture's width, in floats.
    const double factor = std::max(1.0, double(height) / fTarget.height());
    const double radius = mode == kQVAccelerateBlitModeCubic ? 2.0 : 3.0;
    held += int64_t(std::ceil(2 * radius * factor + 9)) * fTarget.width() * 3 * int64_t(sizeof(float));
  }
  if (fPicture.isNull()) return 1002;
  fWorkingBytes = held + fPicture.sizeInBytes();
  return 0;
}

int QVPreviewRowFit::add(QVImageRef image, _QVRect rows) {
  if (!fStarted && (fError = start(image))) return fError;
  if (fError) return fError;
  if (rows.x != fSource.x || rows.width != fSource.width || rows.y != fSource.y + fRowsIn) return fError = 1005;
  const int64_t rgbRowBytes = int64_t(fSource.width) * 3;
  for (int32_t top = 0; top < rows.height; top += kRowFitBandRows) {
    const int32_t count = std::min(kRowFitBandRows, rows.height - top);
    const _QVRect part{rows.x, rows.y + top, rows.width, count};
    if (!fBlitter) {
      uint8_t* into = fPicture.bits() + int64_t(fRowsIn) * fPicture.bytesPerLine();
      if ((fError = QVPreviewPicture::convertRows(image, part, fFullScale16, fSamples, into, fPicture.bytesPerLine())))
        return fError;
    } else {
      if ((fError = QVPreviewPicture::convertRows(image, part, fFullScale16, fSamples, fRgb.data(), rgbRowBytes)))
        return fError;
      if ((fError = QVBlitterBlitRows(fBlitter, fRgb.data(), uint32_t(rgbRowBytes), fRowsIn, count, fPicture.bits(),
                                      uint32_t(fPicture.bytesPerLine()), &fRowsOut)))
        return fError;
    }
    fRowsIn += count;
  }
  return 0;
}

int QVPreviewRowFit::takeBand(QVImageRef sink, QVImageRef band, void* refCon) {
  auto* fit = static_cast<QVPreviewRowFit*>(refCon);
  if (!fit->fStarted && (fit->fError = fit->start(sink))) return fit->fError;
  return fit->add(band, QVImageGetBounds(band));
}

int QVPreviewRowFit::fitImage(QVImageRef image) {
  if (!image) return 1005;
  return add(image, QVImageGetBounds(image));
}

int QVPreviewRowFit::finish(QImage* out) {
  if (fError) return fError;
  if (!fStarted || fRowsIn != fSource.height || (fBlitter && fRowsOut != fTarget.height())) return 1002;
  *out = fPicture;
  return 0;
}
