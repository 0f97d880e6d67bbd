// The comparison of two renders: luminance difference and colour PSNR over every pixel.
#include "QVImageCompare.h"

#include <algorithm>
#include <cmath>

namespace {

// The 0 for an unknown layout is what makes setRGBSources() refuse it.
int32_t CompareStep(int32_t layout) {
  return layout == QVImageCompare::kLayoutRGBA ? 4 : layout == QVImageCompare::kLayoutRGB ? 3 : 0;
}

}  // namespace

bool QVImageCompare::setRGBSources(int32_t width, int32_t height, const uint8_t* first, int32_t firstRowBytes,
                                   int32_t firstLayout, const uint8_t* second, int32_t secondRowBytes,
                                   int32_t secondLayout) {
  const int32_t firstStep = CompareStep(firstLayout), secondStep = CompareStep(secondLayout);
  if (width < 1 || height < 1 || !first || !second || firstStep == 0 || secondStep == 0) return false;
  // The product is taken in 64 bits because a width of 1,000,000,000 at 4 bytes a pixel exceeds
  // int32_t. A negative row length fails here too.
  if (int64_t(firstRowBytes) < int64_t(width) * firstStep || int64_t(secondRowBytes) < int64_t(width) * secondStep)
    return false;
  // Fields change only after every check has passed, so a refused call leaves the earlier sources
  // in place for compare().
  fWidth = width;
  fHeight = height;
  fFirst = first;
  fSecond = second;
  fFirstRow = firstRowBytes;
  fSecondRow = secondRowBytes;
  fFirstStep = firstStep;
  fSecondStep = secondStep;
  return true;
}

bool QVImageCompare::compare() {
  if (!fFirst || !fSecond) return false;
  double lumaDifference = 0.0, squared = 0.0;
  for (int32_t y = 0; y < fHeight; ++y) {
    const uint8_t* a = fFirst + size_t(y) * size_t(fFirstRow);
    const uint8_t* b = fSecond + size_t(y) * size_t(fSecondRow);
    double rowLuma = 0.0, rowSquared = 0.0;
    for (int32_t x = 0; x < fWidth; ++x, a += fFirstStep, b += fSecondStep) {
      const double dr = double(a[0]) - b[0], dg = double(a[1]) - b[1], db = double(a[2]) - b[2];
      // The sign is kept, so brighter and darker pixels cancel out; the weights add up to 1, so a
      // uniform +10 gives 10.
      rowLuma += 0.2126 * dr + 0.7152 * dg + 0.0722 * db;
      rowSquared += dr * dr + dg * dg + db * db;
    }
    lumaDifference += rowLuma;
    squared += rowSquared;
  }
  const double pixels = double(fWidth) * double(fHeight);
  fExposure = float(lumaDifference / pixels);
  const double meanSquared = squared / (pixels * 3.0);
  // Zero error is caught before the division. Samples all off by 1 give a mean of 1 and about 48.1
  // dB; tiny errors are capped at kIdentical.
  fColor = meanSquared <= 0.0 ? kIdentical
                              : float(std::min<double>(kIdentical, 10.0 * std::log10(255.0 * 255.0 / meanSquared)));
  return true;
}
