// Two 8-bit renders of one photo compared: how much brighter the first is (the mean difference of
// luminance in levels) and how close its colours are (the PSNR of the colour channels in dB).
#pragma once

#include <cstdint>

class QVImageCompare {
 public:
  // How the pixels of a source lie: four bytes a pixel (red, green, blue and alpha, the alpha not
  // compared) or three (red, green, blue).
  enum Layout : int32_t { kLayoutRGBA = 1, kLayoutRGB = 2 };
  // The PSNR given for two sources with the same colours.
  static constexpr float kIdentical = 99.0f;

  // The two sources, each of width x height pixels with the given row length in bytes and
  // layout; the buffers are read by compare() and must live until then. False (nothing kept)
  // for a size under 1 pixel, a missing buffer, an unknown layout or a row shorter than a row
  // of pixels.
  bool setRGBSources(int32_t width, int32_t height, const uint8_t* first, int32_t firstRowBytes, int32_t firstLayout,
                     const uint8_t* second, int32_t secondRowBytes, int32_t secondLayout);
  // Compares the sources; false when none were set. Then exposure() and color() hold the results.
  bool compare();

  // The mean luminance (Rec. 709 weights) of the first source less that of the second, in levels
  // of 0 to 255: positive when the first is brighter.
  float exposure() const { return fExposure; }
  // The PSNR of the red, green and blue samples of the first source against the second, in dB;
  // kIdentical when they are the same.
  float color() const { return fColor; }

 private:
  int32_t fWidth = 0, fHeight = 0;
  const uint8_t* fFirst = nullptr;
  const uint8_t* fSecond = nullptr;
  int32_t fFirstRow = 0, fSecondRow = 0, fFirstStep = 0, fSecondStep = 0;
  float fExposure = -1.0f;
  float fColor = -1.0f;
};
