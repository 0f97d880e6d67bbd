// Decoded JPEG rows made RGB for the layer image: gray replicated, CMYK through the embedded
// CMYK profile into sRGB, or by the plain ink formula when the file carries no such profile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "QVColorProfile.h"

class JpegRowConverter {
 public:
  JpegRowConverter() = default;
  ~JpegRowConverter();
  JpegRowConverter(const JpegRowConverter&) = delete;
  JpegRowConverter& operator=(const JpegRowConverter&) = delete;

  // components: of the decoded rows (1, 3 or 4). adobeMarker: four-component samples are
  // stored inverted (0 is full ink). cmykProfile (may be null, retained): a CMYK profile.
  int Init(int components, bool adobeMarker, QVColorProfileRef cmykProfile, uint32_t width);
  // True when rows need converting before they are RGB.
  bool Converts() const { return fComponents != 3; }
  // count rows of decoded samples, contiguous, into count packed RGB rows of 8-bit samples.
  // The source rows may be changed.
  int Convert(uint8_t* rows, uint32_t count, uint8_t* outRGB);

  // The plain formula on ink values (0 no ink): R = (255 - C)(255 - K) / 255, G from M, B from Y.
  static void InkToRGB(const uint8_t* cmyk, uint8_t* rgb, size_t pixels);

 private:
  int fComponents = 3;
  bool fAdobe = false;
  uint32_t fWidth = 0;
  QVColorProfileRef fProfile = nullptr;
  QVColorProfileRef fTarget = nullptr;
};
