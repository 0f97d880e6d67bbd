// One frame of an image view: the picture prepared off the main thread for the view's placement
// (device pixels, display colours) with the part of the photo it shows, and the job that asks for it.
#pragma once

#include <QImage>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstdint>

#include "CBaseCore.h"
#include "QVCoreImage.h"

// How the display's colours are reached: the display profile by name (empty: the process's) and
// the soft proof baked into the transform (an empty proof name: none).
struct QVCoreViewColor {
  QString display;
  QString proof;
  int32_t proofIntent = 0;
  bool simulatePaperAndInk = false;
  bool gamutCheck = false;

  bool operator==(const QVCoreViewColor& o) const {
    return display == o.display && proof == o.proof && proofIntent == o.proofIntent &&
           simulatePaperAndInk == o.simulatePaperAndInk && gamutCheck == o.gamutCheck;
  }
};

struct QVCoreViewFrameJob {
  uint64_t epoch = 0;        // the controller's provider epoch
  uint64_t serial = 0;       // the view's request serial
  QVRef<QVCoreImage> image;  // the provider's answer
  float mag = 0;             // device pixels per photo pixel of the frame
  QRect region;              // the frame's pixels: a rectangle of the photo at mag
  QVCoreViewColor color;
  qint64 askedNs = 0;  // when the change this frame answers was asked for
};

struct QVCoreViewFrame {
  QImage image;  // RGB32, one pixel per device pixel at mag
  float mag = 0;
  QRect region;      // as the job's
  QRect covered;     // the part of the frame's pixels the provider's image had (frame pixels)
  QRectF photoRect;  // the part of the photo shown, in photo pixels at 100 %
  uint64_t epoch = 0, serial = 0, generation = 0;
  QSize levelSize;  // the provider's image it was made from
  // The provider's image it was made from (tool layers are handed it), and what tells it again:
  // its pixels, extent and scale.
  QVRef<QVCoreImage> source;
  const void* pixels = nullptr;
  _QVRectF extent{0, 0, 0, 0};
  float scale = 0;
  QVCoreViewColor color;
  qint64 askedNs = 0;
  double prepareMs = 0;

  // Whether a job of the same image, placement and colours would make this frame again.
  bool sameAs(const QVCoreViewFrameJob& job) const;
  // Whether this frame already shows the part `visible` (pixels of the photo at the job's
  // magnification) of the job's image as the job would: same image, magnification and colours,
  // and its covered part holds `visible` (a frame made larger than the view during a pan).
  bool holds(const QVCoreViewFrameJob& job, const QRect& visible) const;
  // The part of `region` (pixels of the photo at mag) that the image has pixels for, in the
  // region's own coordinates.
  static QRect coveredPart(const QVCoreImage& image, float mag, const QRect& region);
  // Whether a frame of the image at mag is a copy of its rows, one image pixel to one frame pixel
  // at a whole offset (8-bit RGB): cheap enough to be made with a margin around the view.
  static bool copiesRows(const QVCoreImage& image, float mag);
  // Makes the frame of a job (any thread): the part of the provider's image under the job's
  // region resampled bilinearly to its pixels (copied when it is that very part), then turned into
  // the display's colours. 0; 1005 for an empty image or region, 1002 beyond the pixel limit, or
  // the core's code. A picture of a frame let go may be given to be written over when it has the
  // region's size (a pan's frames then take no fresh pages).
  static int prepare(const QVCoreViewFrameJob& job, QVCoreViewFrame& out, QImage reuse = QImage());
};
