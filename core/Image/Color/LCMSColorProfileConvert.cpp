// LCMSColorProfile: conversions from this profile: images towards the display profile or
// another profile, single 8-bit and float colours, soft-proofed colours, and the test
// whether a conversion between two images can be made.
#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "ColorProfileUtil.h"
#include "LCMSColorProfile.h"
#include "LCMSColorTransform.h"
#include "LCMSImageConversion.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVProgress.h"

namespace {

using colorprofile::Fail;
using colortransform::intentToLCMSIntent;
using colortransform::kFlagBlackPointCompensation;
using colortransform::kIntentAbsolute;
using colortransform::kIntentRelative;

// Passes null through as a null handle. The handle is borrowed and stays open only as long as the
// profile object keeps it.
cmsHPROFILE NativeOf(IImageColorProfile* profile) {
  return profile ? static_cast<cmsHPROFILE>(profile->GetNativeProfileRef()) : nullptr;
}

// Two profiles of the same standard colour space need no conversion between them.
bool SameStandard(IImageColorProfile* a, IImageColorProfile* b) {
  // Two profiles without a standard code both answer None, which says nothing about their being
  // equal, so None must not count as a match. Replacing the open profile also resets the code:
  // sRGB loaded from ICC bytes has code None and goes through a real transform.
  const QVColorProfileStandardProfile code = LCMSColorProfile::StandardCodeOf(a);
  return code != kQVColorProfileStandardNone && code == LCMSColorProfile::StandardCodeOf(b);
}

// Transforms one colour of the given format in place with a transform made for this call.
int TransformOne(cmsHPROFILE source, cmsHPROFILE target, cmsUInt32Number format, uint32_t lcmsIntent, void* pixel) {
  // The same format on both sides lets one buffer serve as input and output. The caller's pixel
  // must match it: three bytes for TYPE_RGB_8, three floats for TYPE_RGB_FLT.
  cmsHTRANSFORM transform = cmsCreateTransform(source, format, target, format, lcmsIntent, kFlagBlackPointCompensation);
  if (!transform) return Fail(kQVResultTransformFailed);
  cmsDoTransform(transform, pixel, pixel, 1);
  cmsDeleteTransform(transform);
  return kQVResultOK;
}

}  // namespace

int LCMSColorProfile::ApplyToImage(QVImageRef image, int32_t threads, QVProgressRef progress) {
  if (!image) return Fail(kQVResultBadParam);
  if (!IsValid()) return Fail(kQVResultUnhandled);
  // Takes a reference under the display mutex. SetMonitorICCProfile may swap the display profile
  // on another thread and release its own reference while this conversion is still running; the
  // object lives until display goes out of scope.
  QVRef<LCMSColorProfile> display(CopyMonitorProfile());
  // A null test alone is not enough: a display profile whose loading failed stays installed with
  // nothing open.
  if (!display || !display->IsValid()) return Fail(kQVResultFailed);
  return colortransform::TransformImpl(fNative, display->GetNativeProfileRef(), image, image, QVImageGetBounds(image),
                                       kIntentRelative, threads, progress);
}

int LCMSColorProfile::ApplyToImageRect(QVImageRef source, QVImageRef destination, _QVRect rect) {
  if (!source || !destination) return Fail(kQVResultBadParam);
  if (!IsValid()) return Fail(kQVResultUnhandled);
  QVRef<LCMSColorProfile> display(CopyMonitorProfile());
  if (!display || !display->IsValid()) return Fail(kQVResultFailed);
  // Takes the same route as ApplyToImage, but reads and writes separate images, is limited to the
  // rectangle, and runs on one thread without progress.
  return colortransform::TransformImpl(fNative, display->GetNativeProfileRef(), source, destination, rect,
                                       kIntentRelative, 1, nullptr);
}

int LCMSColorProfile::ConvertProfile(IImageColorProfile* target, QVImageRef source, QVImageRef destination,
                                     _QVRect rect, int32_t threads, QVColorProfileRenderIntent intent) {
  if (!target || !source || !destination) return Fail(kQVResultBadParam);
  if (!IsValid()) return Fail(kQVResultInvalidRequest);
  // An empty target gets its own result code, so callers can tell it from this profile having
  // nothing open.
  if (!target->IsValid()) return Fail(kQVResultStandardProfileMissing2);
  // Failures below are logged where they arise (the blit by the image handle layer).
  if (SameStandard(this, target)) {
    // Same colour space: the requested rectangle is copied as it is.
    if (source == destination) return kQVResultOK;
    // The same rectangle on both sides keeps each pixel at its position. With source and
    // destination the same image there is nothing to copy, so that case has already returned.
    return QVImageBlit3(source, rect, destination, rect, threads, kQVBlitModeBilinear, nullptr);
  }
  return colortransform::TransformImpl(fNative, target->GetNativeProfileRef(), source, destination, rect,
                                       intentToLCMSIntent(intent), threads, nullptr);
}

// Makes the choice between copy and transform that ConvertProfile makes, but stores it in an
// object instead of running it. The output is cleared first, so a failed call leaves null there.
int LCMSColorProfile::CreateConversion(IImageColorProfile* target, QVImageRef source, QVImageRef destination,
                                       QVColorProfileRenderIntent intent, LCMSImageConversion** outConversion) {
  *outConversion = nullptr;
  if (!target || !source || !destination) return Fail(kQVResultBadParam);
  if (!IsValid()) return Fail(kQVResultInvalidRequest);
  if (!target->IsValid()) return Fail(kQVResultStandardProfileMissing2);
  // Owned locally until everything has succeeded: the early return below frees it, and release()
  // then hands ownership to the caller.
  auto conversion = std::make_unique<LCMSImageConversion>(source, destination);
  if (SameStandard(this, target)) {
    conversion->setCopies();
  } else if (int err = colortransform::PrepareJob(fNative, target->GetNativeProfileRef(), source, destination,
                                                  intentToLCMSIntent(intent), &conversion->job())) {
    return err;  // logged where it arose
  }
  *outConversion = conversion.release();
  return kQVResultOK;
}

int LCMSColorProfile::ConvertColor(IImageColorProfile* target, uint8_t* red, uint8_t* green, uint8_t* blue,
                                   QVColorProfileRenderIntent intent) {
  if (!target || !red || !green || !blue) return Fail(kQVResultBadParam);
  if (!target->IsValid() || !IsValid()) return Fail(kQVResultFailed);
  // The colour already is the answer, so success is reported with the values untouched.
  if (SameStandard(this, target)) return kQVResultOK;
  // Works on a packed copy in R, G, B order. The caller's three values may lie anywhere in memory,
  // and they change only once the transform has succeeded.
  uint8_t pixel[3] = {*red, *green, *blue};
  if (int err = TransformOne(static_cast<cmsHPROFILE>(fNative), NativeOf(target), TYPE_RGB_8,
                             intentToLCMSIntent(intent), pixel))
    return err;
  *red = pixel[0];
  *green = pixel[1];
  *blue = pixel[2];
  return kQVResultOK;
}

int LCMSColorProfile::ConvertColor(IImageColorProfile* target, _QVVec3F* color, QVColorProfileRenderIntent intent) {
  if (!target || !color) return Fail(kQVResultBadParam);
  if (!target->IsValid() || !IsValid()) return Fail(kQVResultFailed);
  if (SameStandard(this, target)) return kQVResultOK;
  float pixel[3] = {color->x, color->y, color->z};
  if (int err = TransformOne(static_cast<cmsHPROFILE>(fNative), NativeOf(target), TYPE_RGB_FLT,
                             intentToLCMSIntent(intent), pixel))
    return err;
  // Float transforms can leave the nominal range, so 1.04 becomes 1 and -0.02 becomes 0. NaN is
  // tested separately because std::clamp compares, every comparison with NaN is false, and it
  // would pass through.
  for (float& v : pixel) v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
  *color = {pixel[0], pixel[1], pixel[2]};
  return kQVResultOK;
}

int LCMSColorProfile::ConvertColorSoftProof(IImageColorProfile* proof, QVColorProfileRenderIntent intent,
                                            IImageColorProfile* display, bool simulatePaper, _QVVec3F* color) {
  if (!proof || !color) return Fail(kQVResultBadParam);
  if (!proof->IsValid() || !IsValid()) return Fail(kQVResultFailed);
  // Declared outside the block below because display is only a raw pointer: this reference must
  // keep the display profile alive until the transform has been made and used.
  QVRef<LCMSColorProfile> monitor;
  if (!display) {
    monitor = QVRef<LCMSColorProfile>(CopyMonitorProfile());
    display = monitor.get();
  }
  if (!display || !display->IsValid()) return Fail(kQVResultInconsistent);
  if (SameStandard(display, this)) return kQVResultOK;
  // With paper simulation the proofing transform uses the absolute intent, and the caller's intent
  // plays no part; cmsFLAGS_SOFTPROOFING is needed, as Little CMS ignores the proof profile
  // without it. Otherwise the three profiles go to createNormalTransform with the caller's intent
  // mapped.
  void* transform =
      simulatePaper ? colortransform::CreateProofingTransform(fNative, proof->GetNativeProfileRef(),
                                                              display->GetNativeProfileRef(), kIntentAbsolute,
                                                              cmsFLAGS_SOFTPROOFING | kFlagBlackPointCompensation)
                    : colortransform::createNormalTransform(fNative, proof->GetNativeProfileRef(),
                                                            display->GetNativeProfileRef(), intentToLCMSIntent(intent));
  if (!transform) return Fail(kQVResultNotCreated);
  // Both kinds of transform have to read and write three packed floats, since this buffer is used
  // for either. Unlike in the float ConvertColor, the result is stored without limiting it to
  // 0..1.
  float pixel[3] = {color->x, color->y, color->z};
  cmsDoTransform(static_cast<cmsHTRANSFORM>(transform), pixel, pixel, 1);
  cmsDeleteTransform(static_cast<cmsHTRANSFORM>(transform));
  *color = {pixel[0], pixel[1], pixel[2]};
  return kQVResultOK;
}

int LCMSColorProfile::ValidColorTransform(IImageColorProfile* target, QVImageRef source, QVImageRef destination,
                                          QVColorProfileRenderIntent intent, bool* outValid) {
  // Cleared before the other checks, so each early return below already answers false.
  if (outValid) *outValid = false;
  if (!target || !source || !outValid) return Fail(kQVResultBadParam);
  // A profile with nothing open, like a pixel format without a Little CMS counterpart below, is a
  // valid question with the answer false. It returns OK and logs nothing; only bad arguments are
  // errors.
  if (!IsValid() || !target->IsValid()) return kQVResultOK;
  uint32_t inFormat = 0, outFormat = 0;
  if (colortransform::GetCmsFormatFromImage(source, &inFormat) ||
      colortransform::GetCmsFormatFromImage(destination ? destination : source, &outFormat))
    return kQVResultOK;
  // The intent goes to Little CMS as it is given.
  cmsHTRANSFORM transform = cmsCreateTransform(static_cast<cmsHPROFILE>(fNative), inFormat, NativeOf(target), outFormat,
                                               static_cast<cmsUInt32Number>(intent), kFlagBlackPointCompensation);
  *outValid = transform != nullptr;
  // The transform was made only to see whether Little CMS accepts the combination; no pixel is
  // converted.
  if (transform) cmsDeleteTransform(transform);
  return kQVResultOK;
}
