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

void ImageSampleIO::ReadPixels(const uint8_t* image, uint8_t* buffer, int32_t count) const {
  const int32_t pb = fLayout.planeBytes;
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
