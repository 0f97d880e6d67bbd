// Padding, float comparison, unique identifiers, memory patterns and adding or
// removing an alpha channel.
#include <CoreFoundation/CFUUID.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BaseCF.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVUtilsValues.h"

extern "C" {

uint32_t QVUtilsGetPadCount(uint32_t length, uint32_t alignment) {
  if (alignment < 1) return 0;
  const uint32_t rest = length % alignment;
  return rest ? alignment - rest : 0;
}

bool QVUtilsIsFloatEqual(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

CFStringRef QVUtilsCreateUniqueIDString(void) {
  return QVGuardValue<CFStringRef>(nullptr, []() -> CFStringRef {
    CFHolder<CFUUIDRef> uuid(CFUUIDCreate(kCFAllocatorDefault));
    if (!uuid) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return nullptr;
    }
    CFStringRef text = CFUUIDCreateString(kCFAllocatorDefault, uuid.get());
    if (!text) QV_LOG_EVENT(kQVResultNotCreated);
    return text;
  });
}

bool QVUtilsMemComparePattern(const void* pattern, size_t patternLength, const void* buffer, size_t bufferLength) {
  if (bufferLength == 0) return true;
  if (patternLength == 0 || bufferLength % patternLength != 0) return false;
  if (!pattern || !buffer) {
    QV_LOG_EVENT(kQVResultBadParam);
    return false;
  }
  const uint8_t* b = static_cast<const uint8_t*>(buffer);
  for (size_t at = 0; at < bufferLength; at += patternLength)
    if (std::memcmp(b + at, pattern, patternLength) != 0) return false;
  return true;
}

int QVUtilsMemFillPattern(const void* pattern, size_t patternLength, void* buffer, size_t bufferLength) {
  if (patternLength == 0 || bufferLength % patternLength != 0) return kQVResultBadParam;
  if (bufferLength == 0) return kQVResultOK;
  if (!pattern || !buffer) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  uint8_t* b = static_cast<uint8_t*>(buffer);
  for (size_t at = 0; at < bufferLength; at += patternLength) std::memcpy(b + at, pattern, patternLength);
  return kQVResultOK;
}

int QVUtilsAddTransparency(void* buffer, int32_t pixelCount, int32_t channels, int32_t bytesPerChannel) {
  if (!buffer) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (channels != 3 || (bytesPerChannel != 1 && bytesPerChannel != 2)) return kQVResultUnsupported;
  uint8_t* b = static_cast<uint8_t*>(buffer);
  const size_t sample = size_t(bytesPerChannel);
  const uint8_t full[2] = {0xFF, 0xFF};
  // From the last pixel back: a pixel's four-channel place never overlaps the
  // three-channel places of the pixels before it.
  for (int64_t i = int64_t(pixelCount) - 1; i >= 0; --i) {
    uint8_t pixel[6];
    std::memcpy(pixel, b + size_t(i) * 3 * sample, 3 * sample);
    uint8_t* out = b + size_t(i) * 4 * sample;
    std::memcpy(out, pixel, 3 * sample);
    std::memcpy(out + 3 * sample, full, sample);
  }
  return kQVResultOK;
}

int QVUtilsRemoveTransparency(const void* source, void* destination, int32_t pixelCount, int32_t sourceStride,
                              int32_t channels) {
  if (!source || !destination || channels != 3) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const uint8_t* src = static_cast<const uint8_t*>(source);
  uint8_t* dst = static_cast<uint8_t*>(destination);
  for (int32_t i = 0; i < pixelCount; ++i, src += sourceStride, dst += 3) {
    const uint8_t alpha = src[3];
    if (alpha == 255) {
      std::memcpy(dst, src, 3);
      continue;
    }
    // Flatten onto white: v * a + 255 * (1 - a), rounded.
    const float a = float(alpha) * 0.003921569f;
    const float k = (1.0f - a) * 255.0f;
    for (int c = 0; c < 3; ++c) {
      const double v = double(float(src[c]) * a + k) + 0.5;
      dst[c] = uint8_t(std::min(255.0, v));
    }
  }
  return kQVResultOK;
}

}  // extern "C"
