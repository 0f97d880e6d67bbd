// What one photo's output takes in a preset's format: the photo exported on the export's own
// road, whole at the output's size or, past a bound, at two reduced sizes (the bytes a file
// carries besides its pixels and per pixel); and on the same road, the photo as a preset makes it
// at a small size before its watermarks (what the watermark preview stamps on).
#pragma once

#include <QString>

#include <cstdint>

#include "QVCoreTypes.h"

class HMExportParams2;
class HMExportPhoto;
class QImage;

class HMExportSizeSample {
 public:
  // The long edges of the two reduced exports (an output that is smaller is exported at its size).
  static constexpr int kLongEdge = 768;
  static constexpr int kSmallEdge = 32;
  // An output up to this many pixels is exported whole, at its own size.
  static constexpr int64_t kWholePixels = 64000000;

  struct Measure {
    double fixedBytes = 0;      // what a file carries besides its pixels (metadata, profile)
    double bytesPerPixel = -1;  // -1: not measured
    int quality = 0;            // the JPEG quality it was measured at
    bool valid() const { return bytesPerPixel > 0; }
  };

  // The preset's output of the sample photo, whose own output is output; remembered per photo
  // file and the settings that make its bytes (a JPEG's quality among them).
  // Without allowExport only what was measured before is answered.
  // Any thread: the exports run on the calling one. Invalid for an export of the
  // originals or a photo that does not export.
  static Measure measure(HMExportParams2* params, HMExportPhoto* sample, const _QVRect& output, bool allowExport = true);
  // The photo as the preset renders it, resized on the export's road to longEdge (any thread),
  // with no watermark, sharpening or metadata: false when it does not export.
  static bool renderBeforeWatermarks(HMExportParams2* params, HMExportPhoto* photo, int longEdge, QImage& out);
  // The bytes of an output of pixels with the preset's settings.
  static double bytesFor(const Measure& measured, HMExportParams2* params, int64_t pixels);
  // The sample exports made so far.
  static int exportCount();
  static void clear();
};
