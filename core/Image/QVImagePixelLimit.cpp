// The process-wide pixel bound of image creation and the check the records make with it.
#include <atomic>

#include "ImagePixelLimit.h"
#include "QVImageLimits.h"
#include "QVLog.h"

namespace {
std::atomic<int64_t> gPixelLimit{kQVImageDefaultPixelLimit};
}  // namespace

int ImageCheckPixelLimit(int64_t width, int64_t height) {
  const int64_t limit = gPixelLimit.load(std::memory_order_relaxed);
  // width and height are 32-bit quantities, so their product fits in 64 bits.
  if (width < 0 || height < 0 || width * height > limit) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  return 0;
}

extern "C" {

int64_t QVImageGetPixelLimit(void) { return gPixelLimit.load(std::memory_order_relaxed); }

int QVImageSetPixelLimit(int64_t pixels) {
  if (pixels < 1) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  gPixelLimit.store(pixels, std::memory_order_relaxed);
  return 0;
}

}  // extern "C"
