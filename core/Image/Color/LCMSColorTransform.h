// Image conversions between two Little CMS profiles: pixel formats of images, the row
// conversion, and the split of tall images into bands converted on the "ColorProfile" queue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "QVColorProfile.h"
#include "QVCoreTypes.h"

struct __QVImage;
struct __QVProgress;

namespace colortransform {

// Images with fewer rows, or conversions with one thread, run on the calling thread.
constexpr int32_t kMinBandedRows = 1000;
constexpr int32_t kMaxBands = 4;
// The single-thread conversion reports progress at image rows that are multiples of this.
constexpr int32_t kProgressRowStep = 32;
// Little CMS intents and flags used here.
constexpr uint32_t kIntentPerceptual = 0;
constexpr uint32_t kIntentRelative = 1;
constexpr uint32_t kIntentAbsolute = 3;
constexpr uint32_t kFlagBlackPointCompensation = 0x2000;
// The pipeline evaluated for every pixel rather than through a precalculated grid: a grid's
// interpolation moves dark saturated colours of 16-bit and float images by several levels (a
// ProPhoto 2.2 green whose sRGB red is 19 came out 14), which 8-bit images carry unnoticed
// and float pipelines never take.
constexpr uint32_t kFlagNoOptimize = 0x0100;

// The flags of an image conversion from inFormat: exact for 16-bit samples.
uint32_t imageTransformFlags(uint32_t inFormat);

// 1 (perceptual) gives the Little CMS perceptual intent, every other value relative colorimetric.
uint32_t intentToLCMSIntent(QVColorProfileRenderIntent intent);

// The Little CMS format of an image's interleaved channels: gray (one channel, or two as gray
// with alpha), RGB or RGBA, CMYK or CMYK with alpha (8-bit only) at 8 or 16 bits; gray and RGB
// without alpha as floats. Any other
// colour space, sample size or channel count answers 1020.
int GetCmsFormatFromImage(struct __QVImage* image, uint32_t* outFormat);

// The bands a conversion of rect runs in: the whole rect when it has fewer than 1000 rows or
// threads is at most 1 (0 and below count as 1); else min(threads, 4) bands of the same even
// height, the last one taking the remaining rows.
std::vector<_QVRect> SplitIntoBands(_QVRect rect, int32_t threads);

// What every row of one image conversion needs; shared read-only by the bands.
class MatrixShaperTransform;

struct ImageTransformJob {
  ImageTransformJob();
  ~ImageTransformJob();
  ImageTransformJob(const ImageTransformJob&) = delete;
  ImageTransformJob& operator=(const ImageTransformJob&) = delete;
  struct __QVImage* source = nullptr;
  struct __QVImage* destination = nullptr;
  void* transform = nullptr;  // cmsHTRANSFORM, used by all bands at once
  // A large conversion between matrix shapers from 16 bits, or from 8 bits into 16: rows go
  // through these tables instead.
  std::unique_ptr<MatrixShaperTransform> tables;
  int32_t sourceLoPlane = 0;
  int32_t destinationLoPlane = 0;
  size_t sourcePixelBytes = 0;
  size_t destinationPixelBytes = 0;
  // The alpha of each pixel is copied from the source when both images have transparency
  // and both formats carry it as their one extra channel (the last sample).
  bool copyAlpha = false;
  int32_t sourceSampleBytes = 0;
  int32_t destinationSampleBytes = 0;
};

// Fills the job of a conversion between two images and makes its transform, which the caller
// deletes with cmsDeleteTransform. 1020 for an image without format, 1100 without transform.
int PrepareJob(void* sourceProfile, void* targetProfile, struct __QVImage* source, struct __QVImage* destination,
               uint32_t lcmsIntent, ImageTransformJob* job);

// Runs one task per band (inside both images) on a private "ColorProfile" queue with as many
// worker slots and waits for all of them; the first non-zero band result in band order.
int ConvertBands(const ImageTransformJob& job, const std::vector<_QVRect>& bands);

// Converts the rows of rect (inside both images) one at a time through two row buffers.
// With a progress object, rows that are multiples of 32 are announced first; a non-zero
// answer ends the conversion with it. Read and write errors end it too.
int ConvertRows(const ImageTransformJob& job, _QVRect rect, struct __QVProgress* progress);

// Converts rect (clipped to both images) of source into the same rect of destination from
// one native profile to the other with the Little CMS intent and black-point compensation.
// Bands as SplitIntoBands; their results are combined (the first non-zero in band order).
// progress serves the single-band path only. 1005 for a missing image or profile, 1020 for
// an image without format, 1100 when Little CMS makes no transform.
int TransformImpl(void* sourceProfile, void* targetProfile, struct __QVImage* source, struct __QVImage* destination,
                  _QVRect rect, uint32_t lcmsIntent, int32_t threads, struct __QVProgress* progress);

// Soft-proof transforms of TYPE_RGB_FLT colours (null when Little CMS makes none).
// Through proof with Little CMS's proofing transform: relative colorimetric towards the
// display, proofIntent towards the proof profile, flags as given.
void* CreateProofingTransform(void* source, void* proof, void* display, uint32_t proofIntent, uint32_t flags);
// The chain source -> proof -> proof -> display: intents (mapped, mapped, relative,
// relative), black-point compensation throughout, the context's adaptation state.
void* createNormalTransform(void* source, void* proof, void* display, uint32_t lcmsIntent);

}  // namespace colortransform
