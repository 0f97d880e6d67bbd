// Image conversions between two Little CMS profiles: pixel formats, the row conversion
// with progress, bands on the "ColorProfile" queue, and the soft-proof transforms.
#include "LCMSColorTransform.h"

#include <lcms2.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "CBaseTaskQueue.h"
#include "LCMSColorTransformTask.h"
#include "LCMSMatrixShaperTransform.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVProgress.h"

namespace colortransform {

namespace {

// The rectangle shared by rect and both images' bounds; false when nothing is left.
bool ClipToImages(_QVRect rect, QVImageRef a, QVImageRef b, _QVRect* out) {
  int64_t left = rect.x, top = rect.y;
  int64_t right = static_cast<int64_t>(rect.x) + rect.width, bottom = static_cast<int64_t>(rect.y) + rect.height;
  for (QVImageRef image : {a, b}) {
    const _QVRect bounds = QVImageGetBounds(image);
    left = std::max<int64_t>(left, bounds.x);
    top = std::max<int64_t>(top, bounds.y);
    right = std::min<int64_t>(right, static_cast<int64_t>(bounds.x) + bounds.width);
    bottom = std::min<int64_t>(bottom, static_cast<int64_t>(bounds.y) + bounds.height);
  }
  if (right <= left || bottom <= top) return false;
  *out = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
          static_cast<int32_t>(bottom - top)};
  return true;
}

// Copies each pixel's last sample (alpha) of the source row into the converted row,
// widening 8 to 16 bits (x 257) or narrowing (>> 8) when the sample sizes differ.
void CopyAlpha(const ImageTransformJob& job, const uint8_t* in, uint8_t* out, int32_t width) {
  const size_t inAlpha = job.sourcePixelBytes - static_cast<size_t>(job.sourceSampleBytes);
  const size_t outAlpha = job.destinationPixelBytes - static_cast<size_t>(job.destinationSampleBytes);
  for (int32_t i = 0; i < width; ++i) {
    const uint8_t* from = in + static_cast<size_t>(i) * job.sourcePixelBytes + inAlpha;
    uint8_t* to = out + static_cast<size_t>(i) * job.destinationPixelBytes + outAlpha;
    if (job.sourceSampleBytes == job.destinationSampleBytes) {
      std::memcpy(to, from, static_cast<size_t>(job.sourceSampleBytes));
    } else if (job.sourceSampleBytes == 1) {
      const uint16_t wide = static_cast<uint16_t>(*from * 257);
      std::memcpy(to, &wide, sizeof wide);
    } else {
      uint16_t wide;
      std::memcpy(&wide, from, sizeof wide);
      *to = static_cast<uint8_t>(wide >> 8);
    }
  }
}

std::unique_ptr<uint8_t[]> NewZeroedBuffer(size_t bytes) {
  return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[bytes]());
}

}  // namespace

ImageTransformJob::ImageTransformJob() = default;
ImageTransformJob::~ImageTransformJob() = default;

uint32_t imageTransformFlags(uint32_t inFormat) {
  // Float pipelines are never gridded; 16-bit ones are.
  const bool gridded = T_BYTES(inFormat) == 2 && !T_FLOAT(inFormat);
  return kFlagBlackPointCompensation | (gridded ? kFlagNoOptimize : 0u);
}

int PrepareJob(void* sourceProfile, void* targetProfile, QVImageRef source, QVImageRef destination, uint32_t lcmsIntent,
               ImageTransformJob* job) {
  uint32_t inFormat = 0, outFormat = 0;
  if (int err = GetCmsFormatFromImage(source, &inFormat)) return err;
  if (int err = GetCmsFormatFromImage(destination, &outFormat)) return err;
  job->source = source;
  job->destination = destination;
  job->sourceLoPlane = QVImageGetLoPlane(source);
  job->destinationLoPlane = QVImageGetLoPlane(destination);
  job->sourceSampleBytes = QVImageGetPlaneBytes(source);
  job->destinationSampleBytes = QVImageGetPlaneBytes(destination);
  job->sourcePixelBytes =
      static_cast<size_t>(job->sourceSampleBytes) * static_cast<size_t>(QVImageGetNumPlanes(source));
  job->destinationPixelBytes =
      static_cast<size_t>(job->destinationSampleBytes) * static_cast<size_t>(QVImageGetNumPlanes(destination));
  job->copyAlpha = QVImageGetTransparency(source) && QVImageGetTransparency(destination) && T_EXTRA(inFormat) == 1 &&
                   T_EXTRA(outFormat) == 1;
  job->transform =
      cmsCreateTransform(static_cast<cmsHPROFILE>(sourceProfile), inFormat, static_cast<cmsHPROFILE>(targetProfile),
                         outFormat, lcmsIntent, imageTransformFlags(inFormat));
  if (!job->transform) {
    QV_LOG_EVENT(kQVResultTransformFailed);
    return kQVResultTransformFailed;
  }
  // A 16-bit pipeline evaluated for every pixel spends its time in the curves' power function,
  // and an 8-bit photo widened into 16 bits (a JPEG into the develop's linear stage) is the
  // largest conversion an export makes: a large image of either kind between matrix shapers
  // takes tables of the same curves instead.
  const _QVRect bounds = QVImageGetBounds(source);
  const bool widened = T_BYTES(inFormat) == 1 && T_BYTES(outFormat) == 2 && !T_FLOAT(outFormat);
  if (((imageTransformFlags(inFormat) & kFlagNoOptimize) || widened) &&
      size_t(std::max(bounds.width, 0)) * size_t(std::max(bounds.height, 0)) >= kMatrixShaperMinPixels)
    job->tables = MatrixShaperTransform::create(sourceProfile, targetProfile, inFormat, outFormat, lcmsIntent);
  return kQVResultOK;
}

int ConvertBands(const ImageTransformJob& job, const std::vector<_QVRect>& bands) {
  const auto count = static_cast<int32_t>(bands.size());
  QVRef<CBaseTaskQueue> queue(new CBaseTaskQueue);
  queue->Initialize(CFSTR("ColorProfile"), count, count);
  std::vector<QVRef<LCMSColorTransformTask>> tasks;
  tasks.reserve(bands.size());
  int pushError = kQVResultOK;
  for (int32_t i = 0; i < count; ++i) {
    tasks.emplace_back(new LCMSColorTransformTask(bands[static_cast<size_t>(i)], i, &job));
    if (int err = queue->Push(tasks.back().get()); err && !pushError) pushError = err;
  }
  queue->Start();
  queue->Stop();
  // Band order decides which failure is reported.
  for (const auto& task : tasks) {
    if (int err = task->GetResult()) return err;
  }
  if (pushError) QV_LOG_EVENT(pushError);
  return pushError;
}

uint32_t intentToLCMSIntent(QVColorProfileRenderIntent intent) {
  return intent == kQVColorProfileRenderIntentPerceptual ? kIntentPerceptual : kIntentRelative;
}

int GetCmsFormatFromImage(QVImageRef image, uint32_t* outFormat) {
  *outFormat = 0;
  const int32_t bytes = QVImageGetPlaneBytes(image);
  const int32_t channels = QVImageGetNumPlanes(image);
  uint32_t format = 0;
  switch (QVImageGetColorSpaceType(image)) {
    case kQVColorSpaceGray:
      if (bytes == 1) format = channels == 1 ? TYPE_GRAY_8 : channels == 2 ? TYPE_GRAYA_8 : 0;
      if (bytes == 2) format = channels == 1 ? TYPE_GRAY_16 : channels == 2 ? TYPE_GRAYA_16 : 0;
      if (bytes == 4) format = channels == 1 ? TYPE_GRAY_FLT : 0;
      break;
    case kQVColorSpaceRGB:
      if (bytes == 1) format = channels == 3 ? TYPE_RGB_8 : channels == 4 ? TYPE_RGBA_8 : 0;
      if (bytes == 2) format = channels == 3 ? TYPE_RGB_16 : channels == 4 ? TYPE_RGBA_16 : 0;
      if (bytes == 4) format = channels == 3 ? TYPE_RGB_FLT : 0;
      break;
    case kQVColorSpaceCMYK:
      if (bytes == 1) format = channels == 4 ? TYPE_CMYK_8 : channels == 5 ? TYPE_CMYKA_8 : 0;
      if (bytes == 2) format = channels == 4 ? TYPE_CMYK_16 : 0;
      break;
    default:
      break;
  }
  if (!format) {
    QV_LOG_EVENT(kQVResultUnsupportedFormat);
    return kQVResultUnsupportedFormat;
  }
  *outFormat = format;
  return kQVResultOK;
}

std::vector<_QVRect> SplitIntoBands(_QVRect rect, int32_t threads) {
  threads = std::max(threads, 1);
  if (rect.height < kMinBandedRows || threads == 1) return {rect};
  const int32_t count = std::min(threads, kMaxBands);
  const int32_t height = (rect.height / count) & ~1;
  std::vector<_QVRect> bands;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t top = rect.y + i * height;
    bands.push_back({rect.x, top, rect.width, i == count - 1 ? rect.height - (count - 1) * height : height});
  }
  return bands;
}

int ConvertRows(const ImageTransformJob& job, _QVRect rect, QVProgressRef progress) {
  if (rect.width <= 0 || rect.height <= 0) return kQVResultOK;
  const size_t width = static_cast<size_t>(rect.width);
  // Rows go through the buffers in strips that end at multiples of 32 image rows, so that a
  // paged image is visited once per strip rather than once per row, and memory use stays
  // bounded whatever the height.
  const size_t stripRows = static_cast<size_t>(std::min(rect.height, kProgressRowStep));
  // Alpha in the same place on both sides: the rows are converted in place, and Little CMS,
  // which leaves extra channels alone, keeps the source's alpha without a copy.
  const bool inPlace = job.copyAlpha && job.sourcePixelBytes == job.destinationPixelBytes &&
                       job.sourceSampleBytes == job.destinationSampleBytes;
  const size_t inRowBytes = width * job.sourcePixelBytes;
  const size_t outRowBytes = width * job.destinationPixelBytes;
  // One spare byte past the rows, as the transform's row buffers have always had.
  auto in = NewZeroedBuffer(inRowBytes * stripRows + 1);
  auto outBuffer = inPlace ? nullptr : NewZeroedBuffer(outRowBytes * stripRows + 1);
  uint8_t* out = inPlace ? in.get() : outBuffer.get();
  if (!in || !out) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  const int32_t bottom = rect.y + rect.height;
  for (int32_t y = rect.y; y < bottom;) {
    if (progress && y % kProgressRowStep == 0) {
      if (int err = QVProgressDoProgressUpdateStage(progress, y)) {
        QV_LOG_EVENT(err);
        return err;
      }
    }
    // Up to the next multiple of 32 (rounded down for negative rows too).
    const int32_t below = y >= 0 ? y / kProgressRowStep : -((-y + kProgressRowStep - 1) / kProgressRowStep);
    const int32_t next = std::min(bottom, (below + 1) * kProgressRowStep);
    const _QVRect strip = {rect.x, y, rect.width, next - y};
    // Read and write failures are logged by the image handle layer.
    if (int err = QVImageRead2(job.source, strip, job.sourceLoPlane, -1, in.get(), static_cast<int64_t>(inRowBytes), 0))
      return err;
    for (size_t row = 0; row < static_cast<size_t>(strip.height); ++row) {
      uint8_t* from = in.get() + row * inRowBytes;
      uint8_t* to = out + row * outRowBytes;
      if (job.tables)
        job.tables->convert(from, to, width);
      else
        cmsDoTransform(static_cast<cmsHTRANSFORM>(job.transform), from, to, static_cast<cmsUInt32Number>(width));
      if (job.copyAlpha && !inPlace) CopyAlpha(job, from, to, rect.width);
    }
    if (int err = QVImageWrite2(job.destination, strip, job.destinationLoPlane, -1, out,
                                static_cast<int64_t>(outRowBytes), 0))
      return err;
    y = next;
  }
  return kQVResultOK;
}

int TransformImpl(void* sourceProfile, void* targetProfile, QVImageRef source, QVImageRef destination, _QVRect rect,
                  uint32_t lcmsIntent, int32_t threads, QVProgressRef progress) {
  if (!source || !destination || !sourceProfile || !targetProfile) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  _QVRect clipped;
  if (!ClipToImages(rect, source, destination, &clipped)) return kQVResultOK;
  ImageTransformJob job;
  if (int err = PrepareJob(sourceProfile, targetProfile, source, destination, lcmsIntent, &job)) return err;
  const std::vector<_QVRect> bands = SplitIntoBands(clipped, threads);
  const int err = bands.size() == 1 ? ConvertRows(job, clipped, progress) : ConvertBands(job, bands);
  cmsDeleteTransform(static_cast<cmsHTRANSFORM>(job.transform));
  return err;  // logged where it arose
}

void* CreateProofingTransform(void* source, void* proof, void* display, uint32_t proofIntent, uint32_t flags) {
  return cmsCreateProofingTransform(static_cast<cmsHPROFILE>(source), TYPE_RGB_FLT, static_cast<cmsHPROFILE>(display),
                                    TYPE_RGB_FLT, static_cast<cmsHPROFILE>(proof), kIntentRelative, proofIntent, flags);
}

void* createNormalTransform(void* source, void* proof, void* display, uint32_t lcmsIntent) {
  cmsContext context = cmsGetProfileContextID(static_cast<cmsHPROFILE>(source));
  // A negative value reads the context's adaptation state without changing it.
  const cmsFloat64Number adaptation = cmsSetAdaptationStateTHR(context, -1);
  cmsHPROFILE profiles[4] = {static_cast<cmsHPROFILE>(source), static_cast<cmsHPROFILE>(proof),
                             static_cast<cmsHPROFILE>(proof), static_cast<cmsHPROFILE>(display)};
  cmsBool bpc[4] = {TRUE, TRUE, TRUE, TRUE};
  cmsUInt32Number intents[4] = {lcmsIntent, lcmsIntent, kIntentRelative, kIntentRelative};
  cmsFloat64Number adaptations[4] = {adaptation, adaptation, adaptation, adaptation};
  return cmsCreateExtendedTransform(context, 4, profiles, bpc, intents, adaptations, nullptr, 0, TYPE_RGB_FLT,
                                    TYPE_RGB_FLT, 0);
}

}  // namespace colortransform

void LCMSColorTransformTask::Run() { fResult = colortransform::ConvertRows(*fJob, fBand, nullptr); }
