// Per-sample conversions of reads and writes: the first matching flag decides for 16-bit
// samples; 8-bit and float samples move as they are.
#include "ImageSampleIO.h"

#include <cstring>

#include "QVLog.h"

int ImageSampleIO::Prepare(const ImageSampleLayout& layout, bool write, int32_t lo, int32_t hi, QVImageIOFlags flags) {
  fLayout = layout;
  fFlags = flags;
  if (hi == -1) hi = layout.planes - 1;
  if (lo < 0 || hi < lo || hi >= layout.planes || layout.planeBytes <= 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const uint32_t bufferFlag = write ? kQVImageIOWrite8Bit : kQVImageIORead8Bit;
  // A float image has no 8-bit form: the caller's buffer would be a quarter of what moves.
  if ((flags & bufferFlag) && layout.depth == 32) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fSetAlpha = write && (flags & kQVImageIOSetAlphaOpaque);
  if (fSetAlpha && !(layout.colorSpace == 2 && layout.transparency != 0)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fFirst = lo;
  fCount = hi - lo + 1;
  fColBytes = layout.planes * layout.planeBytes;
  fCallerSample = (flags & bufferFlag) ? 1 : layout.planeBytes;
  const bool converts = layout.depth == 16 && (flags & (0x0Fu | bufferFlag)) != 0;
  fCopyRows = lo == 0 && fCount == layout.planes && !converts && !fSetAlpha;
  return 0;
}

uint16_t ImageSampleIO::ConvertRead16(uint16_t v) const {
  if (fFlags & kQVImageIO8000toFFFF) return Scale8000toFFFF(v);
  if (fFlags & kQVImageIOFFFFto8000) return ScaleFFFFto8000(v);
  if (fFlags & (kQVImageIOByteSwap | kQVImageIOByteSwap2)) return static_cast<uint16_t>((v >> 8) | (v << 8));
  return v;
}

uint16_t ImageSampleIO::ConvertWrite16(uint16_t v) const { return ConvertRead16(v); }

namespace {
// The selected samples of each pixel lie side by side in the image and in the caller's buffer
// when nothing converts them: one copy per pixel, of a size known here for the common cases
// (a single 8-bit plane, four bytes), so that no pixel pays for a library call.
template <int32_t kBytes>
void MoveSampleRunsOut(const uint8_t* image, uint8_t* buffer, int32_t count, int32_t stride) {
  for (int32_t i = 0; i < count; ++i, image += stride, buffer += kBytes) std::memcpy(buffer, image, kBytes);
}
// The 16-bit flags that change a sample on its way.
constexpr uint32_t kSampleConversions =
    kQVImageIO8000toFFFF | kQVImageIOFFFFto8000 | kQVImageIOByteSwap | kQVImageIOByteSwap2;
// count 16-bit samples, each as its high byte.
void HighBytes(const uint8_t* image, uint8_t* buffer, size_t count) {
  for (size_t j = 0; j < count; ++j) {
    uint16_t v;
    std::memcpy(&v, image + 2 * j, 2);
    buffer[j] = static_cast<uint8_t>(v >> 8);
  }
}
template <int32_t kBytes>
void MoveSampleRunsIn(uint8_t* image, const uint8_t* buffer, int32_t count, int32_t stride) {
  for (int32_t i = 0; i < count; ++i, image += stride, buffer += kBytes) std::memcpy(image, buffer, kBytes);
}
}  // namespace

void ImageSampleIO::ReadPixels(const uint8_t* image, uint8_t* buffer, int32_t count) const {
  const int32_t pb = fLayout.planeBytes;
  if (fLayout.depth != 16) {
    const int32_t run = fCount * pb;
    image += fFirst * pb;
    switch (run) {
      case 1:
        return MoveSampleRunsOut<1>(image, buffer, count, fColBytes);
      case 3:
        return MoveSampleRunsOut<3>(image, buffer, count, fColBytes);
      case 4:
        return MoveSampleRunsOut<4>(image, buffer, count, fColBytes);
      default:
        for (int32_t i = 0; i < count; ++i, image += fColBytes, buffer += run)
          std::memcpy(buffer, image, static_cast<size_t>(run));
        return;
    }
  }
  if (!(fFlags & kSampleConversions) && fCallerSample == 1) {
    // 16-bit samples read as their high bytes, nothing else converting them: one loop over the
    // samples of a run of whole pixels, else one per pixel.
    if (CoversPixels()) return HighBytes(image, buffer, size_t(count) * size_t(fCount));
    for (int32_t i = 0; i < count; ++i, image += fColBytes, buffer += fCount)
      HighBytes(image + fFirst * pb, buffer, size_t(fCount));
    return;
  }
  for (int32_t i = 0; i < count; ++i, image += fColBytes) {
    const uint8_t* s = image + fFirst * pb;
    for (int32_t k = 0; k < fCount; ++k, s += pb) {
      if (fLayout.depth != 16) {
        std::memcpy(buffer, s, static_cast<size_t>(pb));
        buffer += pb;
        continue;
      }
      uint16_t v;
      std::memcpy(&v, s, 2);
      v = ConvertRead16(v);
      if (fCallerSample == 1) {
        *buffer++ = static_cast<uint8_t>(v >> 8);
      } else {
        std::memcpy(buffer, &v, 2);
        buffer += 2;
      }
    }
  }
}

void ImageSampleIO::WritePixels(uint8_t* image, const uint8_t* buffer, int32_t count) const {
  const int32_t pb = fLayout.planeBytes;
  if (fLayout.depth != 16 && !fSetAlpha) {
    const int32_t run = fCount * pb;
    image += fFirst * pb;
    switch (run) {
      case 1:
        return MoveSampleRunsIn<1>(image, buffer, count, fColBytes);
      case 3:
        return MoveSampleRunsIn<3>(image, buffer, count, fColBytes);
      case 4:
        return MoveSampleRunsIn<4>(image, buffer, count, fColBytes);
      default:
        for (int32_t i = 0; i < count; ++i, image += fColBytes, buffer += run)
          std::memcpy(image, buffer, static_cast<size_t>(run));
        return;
    }
  }
  for (int32_t i = 0; i < count; ++i, image += fColBytes) {
    uint8_t* d = image + fFirst * pb;
    for (int32_t k = 0; k < fCount; ++k, d += pb) {
      if (fLayout.depth != 16) {
        std::memcpy(d, buffer, static_cast<size_t>(pb));
        buffer += pb;
        continue;
      }
      uint16_t v;
      if (fCallerSample == 1) {
        v = static_cast<uint16_t>(*buffer++ * 257u);
      } else {
        std::memcpy(&v, buffer, 2);
        buffer += 2;
      }
      v = ConvertWrite16(v);
      std::memcpy(d, &v, 2);
    }
    if (fSetAlpha) {
      uint8_t* alpha = image + (fLayout.planes - 1) * pb;
      if (fLayout.depth == 16) {
        const uint16_t full = 0xFFFF;
        std::memcpy(alpha, &full, 2);
      } else if (fLayout.depth == 8) {
        *alpha = 255;
      }
    }
  }
}
