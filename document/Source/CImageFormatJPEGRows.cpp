// Gray and CMYK JPEG rows into RGB.
#include "CImageFormatJPEGRows.h"

#include <algorithm>

#include "CImageFormat.h"
#include "DocResultCodes.h"
#include "QVImage.h"
#include "QVLog.h"

namespace {
// Turns decoded rows of one, three or four components into packed 8-bit RGB. Init fixes the
// component count, the width and, for four components with a profile, a source and target profile
// pair; Convert then works on one batch of rows at a time from that state. Four-component rows are
// brought to ink values in place, then go through the profile pair or through InkToRGB.
constexpr QVColorSpaceType kSpaceRGB = 2;
constexpr QVColorSpaceType kSpaceCMYK = 3;
constexpr QVColorProfileRenderIntent kPerceptual = kQVColorProfileRenderIntentPerceptual;
}  // namespace

JpegRowConverter::~JpegRowConverter() {
  if (fProfile) QVColorProfileRelease(fProfile);
  if (fTarget) QVColorProfileRelease(fTarget);
}

int JpegRowConverter::Init(int components, bool adobeMarker, QVColorProfileRef cmykProfile, uint32_t width) {
  if (components != 1 && components != 3 && components != 4) {
    QV_LOG_EVENT(kBadParam);
    return kBadParam;
  }
  fComponents = components;
  fAdobe = adobeMarker;
  fWidth = width;
  if (components == 4 && cmykProfile) {
    fTarget = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    // fProfile is set only once the sRGB target exists, so Convert can test fProfile alone.
    // Without a target Init still succeeds and the formula is used.
    if (fTarget) {
      QVColorProfileRetain(cmykProfile);
      fProfile = cmykProfile;
    }
  }
  return 0;
}

void JpegRowConverter::InkToRGB(const uint8_t* cmyk, uint8_t* rgb, size_t pixels) {
  for (size_t i = 0; i < pixels; ++i, cmyk += 4, rgb += 3) {
    // Adding 127 rounds to nearest: C = 100 and K = 55 give (155 * 200 + 127) / 255 = 122, where
    // plain division would give 121.
    unsigned white = 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<uint8_t>(((255u - cmyk[c]) * white + 127) / 255);
  }
}

int JpegRowConverter::Convert(uint8_t* rows, uint32_t count, uint8_t* outRGB) {
  size_t pixels = static_cast<size_t>(fWidth) * count;
  if (fComponents == 1) {
    // Going from the last pixel down lets both buffers start at the same address: pixel i writes
    // 3i to 3i + 2, which no lower pixel still has to read.
    for (size_t i = pixels; i-- > 0;) outRGB[3 * i] = outRGB[3 * i + 1] = outRGB[3 * i + 2] = rows[i];
    return 0;
  }
  if (fComponents == 3) {
    std::copy(rows, rows + pixels * 3, outRGB);
    return 0;
  }
  // Samples after an Adobe marker are stored inverted; ink values from here on.
  if (fAdobe) CImageFormat::Invert(rows, 8, pixels * 4);
  if (fProfile) {
    _QVRect rect{0, 0, static_cast<int32_t>(fWidth), static_cast<int32_t>(count)};
    QVImageRef source = nullptr, target = nullptr;
    int result = QVImageCreateMemory(rect, 8, 4, kSpaceCMYK, 0, rows, &source);
    if (result == 0) result = QVImageCreateMemory(rect, 8, 3, kSpaceRGB, 0, outRGB, &target);
    if (result == 0) result = QVColorProfileConvertProfile(fProfile, fTarget, source, target, rect, kPerceptual);
    if (source) QVImageRelease(source);
    if (target) QVImageRelease(target);
    if (result == 0) return 0;
    // A profile that cannot convert falls back to the formula for the rest of the image.
    QV_LOG_EVENT(result);
    QVColorProfileRelease(fProfile);
    fProfile = nullptr;
  }
  // The rows are already ink values here, also after a failed conversion, and every output pixel
  // is written again.
  InkToRGB(rows, outRGB, pixels);
  return 0;
}
