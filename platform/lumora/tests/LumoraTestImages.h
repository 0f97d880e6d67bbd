// Test helpers for the engine's decoders: linear infos carrying a description blob, and
// 16-bit memory images filled from and read back into sample vectors.
#pragma once

#include <CoreFoundation/CFData.h>

#include <cstdint>
#include <vector>

#include "QVImage.h"
#include "QVLumoraLinearBlob.h"
#include "QVRawImageInfo.h"

// A linear info whose proxy data holds the bytes given (a blob, or anything a test wants).
inline QVLinearImageInfoRef MakeLinearInfo(const std::vector<uint8_t>& bytes) {
  QVLinearImageInfoRef info = QVLinearImageInfoCreate();
  CFDataRef data = CFDataCreate(nullptr, bytes.data(), static_cast<CFIndex>(bytes.size()));
  QVLinearImageInfoSetProxyData(info, data);
  CFRelease(data);
  return info;
}

inline QVLinearImageInfoRef MakeLinearInfo(const QVLumoraLinearBlob& blob) {
  return MakeLinearInfo(QVLumoraLinearBlobEncode(blob));
}

// A 16-bit memory image; samples (when given) are interleaved rows.
inline QVImageRef MakeImage16(_QVRect bounds, int32_t planes, QVColorSpaceType space, bool alpha,
                              const std::vector<uint16_t>& samples = {}) {
  QVImageRef image = nullptr;
  QVImageCreateWithParams2(bounds, 16, planes, space, alpha ? 1 : 0, kQVImageDataSourceMemory, &image);
  if (image && !samples.empty()) QVImageWrite2(image, bounds, 0, -1, samples.data(), 0, 0);
  return image;
}

inline std::vector<uint16_t> Samples16(QVImageRef image) {
  const _QVRect b = QVImageGetBounds(image);
  std::vector<uint16_t> samples(size_t(b.width) * b.height * QVImageGetNumPlanes(image));
  QVImageRead2(image, b, 0, -1, samples.data(), 0, 0);
  return samples;
}

// Holds a reference and releases it at the end of the scope.
struct ImageHolder {
  QVImageRef image = nullptr;
  ~ImageHolder() {
    if (image) QVImageRelease(image);
  }
};
