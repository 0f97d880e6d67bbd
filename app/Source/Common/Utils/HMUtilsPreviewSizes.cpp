// The two standard preview sizes, from the largest screen.
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

#include "HMSettings.h"
#include "HMUtils.h"

namespace {

constexpr int kDefaultPreviewWidth = 830;
// The defaults are rounded like computed sides: 830 becomes 832 and 854 becomes 856.
constexpr int kDefaultPreviewHeight = 854;
constexpr int kPreviewMargin = 25;

// A screen side in device pixels, rounded half away from zero and kept within int.
qint64 devicePixels(int side, double ratio) {
  const double pixels = std::round(double(side) * ratio);
  // Written as a negation so that NaN, which fails each comparison, gives 0 as well.
  if (!(pixels > 0)) return 0;
  return pixels >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : qint64(pixels);
}

// A divisor truncated to an integer; 0 for anything not at least 1.
int previewDivisor(double value) {
  if (!(value >= 1)) return 0;
  return value >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(value);
}

// Past the next multiple of 8; a screen too small for the margin still gives 8, not less.
int32_t roundPreviewSide(qint64 side) { return int32_t((std::max<qint64>(side, 0) / 8) * 8 + 8); }

}  // namespace

// Both sizes are squares made from the longest screen side. A screen of 2560 by 1440 at ratio 1
// with divisor 2 gives (2560 - 25) / 2 = 1267, which rounds to 1272.
void HMUtils::calculateMaxPreviewSize(const QList<ScreenPixels>& screens, double standardDivisor, double largeDivisor,
                                      _QVSize& standardSize, _QVSize& largeSize) {
  qint64 largest = 0;
  for (const ScreenPixels& screen : screens) {
    largest = std::max({largest, devicePixels(screen.width, screen.devicePixelRatio),
                        devicePixels(screen.height, screen.devicePixelRatio)});
  }
  qint64 sides[2][2] = {{kDefaultPreviewWidth, kDefaultPreviewHeight}, {kDefaultPreviewWidth, kDefaultPreviewHeight}};
  const int divisors[2] = {previewDivisor(standardDivisor), previewDivisor(largeDivisor)};
  for (int i = 0; i < 2 && largest > 0; ++i) {
    // An unusable divisor leaves just its own size at the default; with no usable screen both stay
    // there.
    if (divisors[i] > 0) sides[i][0] = sides[i][1] = (largest - kPreviewMargin) / divisors[i];
  }
  standardSize = {roundPreviewSide(sides[0][0]), roundPreviewSide(sides[0][1])};
  largeSize = {roundPreviewSide(sides[1][0]), roundPreviewSide(sides[1][1])};
}

void HMUtils::calculateMaxPreviewSize(_QVSize& standardSize, _QVSize& largeSize) {
  QList<ScreenPixels> screens;
  for (QScreen* screen : QGuiApplication::screens()) {
    // Qt gives the size in device-independent pixels, hence the ratio passed along with it.
    const QSize size = screen->size();
    screens.append({size.width(), size.height(), screen->devicePixelRatio()});
  }
  const HMSettings* settings = HMSettings::sharedInstance();
  calculateMaxPreviewSize(screens, settings->magicSizePreviewFactor(), settings->magicSizePreviewFactorBig(),
                          standardSize, largeSize);
}

// Rounds the longer side of the cell up to a multiple of kPreviewCellStep, so small changes of the
// cell size keep the same box. With a step of 100, a cell of 120 by 90 would ask for 200 by 200.
QSize HMUtils::previewSizeForCells(const QSize& cell, const QSize& largest) {
  if (cell.isEmpty()) return largest;
  const int longer = std::max(cell.width(), cell.height());
  const qint64 stepped = (qint64(longer) + kPreviewCellStep - 1) / kPreviewCellStep * kPreviewCellStep;
  // Capped side by side, so the box is square unless a limit of the largest size cuts it.
  const QSize box(int(std::min<qint64>(stepped, largest.width())), int(std::min<qint64>(stepped, largest.height())));
  return box.isEmpty() ? largest : box;
}
