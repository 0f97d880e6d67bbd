// Moving pixels between an image's own sample layout and a caller's buffer: the plane
// selection and the per-sample conversions of the read and write flags.
#pragma once

#include <cstdint>

#include "QVImageRecordTypes.h"

// The layout of one image as its reads and writes see it.
struct ImageSampleLayout {
  int32_t depth = 0;       // 8, 16 or 32
  int32_t planeBytes = 0;  // bytes of one sample
  int32_t planes = 0;      // samples of one pixel in the image
  int32_t colorSpace = 0;
  int32_t transparency = 0;
};

// One read or write: which samples of each image pixel move, how many bytes each caller
// sample has, and the conversion flags.
class ImageSampleIO {
 public:
  // lo and hi select samples lo..hi of each pixel (hi -1: through the last one). 0, or 1005
  // (logged) for planes outside the pixel, 8-bit buffer flags on a 32-bit image, or the
  // opaque-alpha flag on an image that is not RGB with transparency.
  int Prepare(const ImageSampleLayout& layout, bool write, int32_t lo, int32_t hi, QVImageIOFlags flags);

  // Bytes of one pixel in the caller's buffer.
  int32_t CallerPixelBytes() const { return fCount * fCallerSample; }
  // True when whole rows can be copied byte for byte.
  bool CopiesRows() const { return fCopyRows; }
  // True when a write stores every sample of each pixel it touches.
  bool CoversPixels() const { return fFirst == 0 && fCount == fLayout.planes; }

  // count pixels from image samples to the caller's buffer, and back.
  void ReadPixels(const uint8_t* image, uint8_t* buffer, int32_t count) const;
  void WritePixels(uint8_t* image, const uint8_t* buffer, int32_t count) const;

 private:
  uint16_t ConvertRead16(uint16_t value) const;
  uint16_t ConvertWrite16(uint16_t value) const;

  ImageSampleLayout fLayout;
  int32_t fFirst = 0;
  int32_t fCount = 0;
  int32_t fCallerSample = 0;
  int32_t fColBytes = 0;
  QVImageIOFlags fFlags = 0;
  bool fCopyRows = false;
  bool fSetAlpha = false;
};

// 16-bit scale changes shared with the whole-image conversions: 0..0x8000 to 0..0xFFFF
// (capped at 0xFFFF for larger values) and back.
inline uint16_t Scale8000toFFFF(uint32_t v) {
  const uint32_t r = (v * 0xFFFFu) >> 15;
  return static_cast<uint16_t>(r > 0xFFFFu ? 0xFFFFu : r);
}
inline uint16_t ScaleFFFFto8000(uint32_t v) { return static_cast<uint16_t>((v * 0x8000u + 0x8000u) >> 16); }
