// A prepared image conversion: the whole images' job run on one rectangle at a time.
#include "LCMSImageConversion.h"

#include <lcms2.h>

#include <algorithm>

#include "QVImage.h"

LCMSImageConversion::LCMSImageConversion(struct __QVImage* source, struct __QVImage* destination)
    : fSource(QVImageRetain(source)), fDestination(QVImageRetain(destination)) {}

LCMSImageConversion::~LCMSImageConversion() {
  if (fJob.transform) cmsDeleteTransform(static_cast<cmsHTRANSFORM>(fJob.transform));
  QVImageRelease(fDestination);
  QVImageRelease(fSource);
}

int LCMSImageConversion::convert(_QVRect rect) const {
  const _QVRect a = QVImageGetBounds(fSource), b = QVImageGetBounds(fDestination);
  const int64_t left = std::max({int64_t{rect.x}, int64_t{a.x}, int64_t{b.x}});
  const int64_t top = std::max({int64_t{rect.y}, int64_t{a.y}, int64_t{b.y}});
  const int64_t right = std::min({int64_t{rect.x} + rect.width, int64_t{a.x} + a.width, int64_t{b.x} + b.width});
  const int64_t bottom = std::min({int64_t{rect.y} + rect.height, int64_t{a.y} + a.height, int64_t{b.y} + b.height});
  if (right <= left || bottom <= top) return kQVResultOK;
  const _QVRect clipped{int32_t(left), int32_t(top), int32_t(right - left), int32_t(bottom - top)};
  if (fCopies) {
    // The same pixels in the same colour space: copied, as a conversion between them copies.
    if (fSource == fDestination) return kQVResultOK;
    return QVImageBlit3(fSource, clipped, fDestination, clipped, 1, kQVBlitModeBilinear, nullptr);
  }
  return colortransform::ConvertRows(fJob, clipped, nullptr);
}
