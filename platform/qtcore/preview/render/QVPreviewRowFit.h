// A preview fitted from rows as they come: each band of an image (handed on by a decoder's row
// sink, or read from a decoded image band by band) becomes 8-bit RGB as QVPreviewPicture makes
// it and passes the resampler row by row as QVPreviewResize fits a whole picture, so the picture
// is the whole image's while only a band and the resampler's rows are held.
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

#include "QVBlitter.h"
#include "QVImage.h"

class QVPreviewRowFit {
 public:
  // The picture fits box (never enlarged); fullScale16 as QVPreviewPicture::fromImage's.
  explicit QVPreviewRowFit(QSize box, uint32_t fullScale16 = 65535);
  ~QVPreviewRowFit();
  QVPreviewRowFit(const QVPreviewRowFit&) = delete;
  QVPreviewRowFit& operator=(const QVPreviewRowFit&) = delete;

  // A row sink's callback (refCon: the fit): the sink's image gives the picture's source size.
  static int takeBand(QVImageRef sink, QVImageRef band, void* refCon);
  // The whole of a decoded image, band by band.
  int fitImage(QVImageRef image);
  // Whether any rows came.
  bool used() const { return fStarted; }
  // 0 and the fitted picture once every source row came (8-bit RGB); 1002 before, or the code
  // that stopped the rows.
  int finish(QImage* out);
  // What the fit held at once: its bands, the resampler's rows and the picture.
  int64_t workingBytes() const { return fWorkingBytes; }
  // The size of the image whose rows came (empty before the first).
  QSize sourceSize() const { return QSize(fSource.width, fSource.height); }

 private:
  int start(QVImageRef image);
  int add(QVImageRef image, _QVRect rows);

  QSize fBox;
  uint32_t fFullScale16;
  bool fStarted = false;
  int fError = 0;
  _QVRect fSource{};
  QSize fTarget;
  QVBlitterRef fBlitter = nullptr;  // null when the picture needs no fitting
  QImage fPicture;                  // the fitted picture, or the whole one when it needs none
  std::vector<uint8_t> fSamples, fRgb;
  int32_t fRowsIn = 0, fRowsOut = 0;
  int64_t fWorkingBytes = 0;
};
