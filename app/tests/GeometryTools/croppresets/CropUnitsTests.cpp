// The crop's sizes in the bar's units: pixels, inches, centimetres, millimetres and percent at a
// resolution, the resolution in either unit, a resolution change keeping a locked size's length,
// and the sides and resolutions a field refuses.
#include <gtest/gtest.h>

#include <QSizeF>

#include <cmath>
#include <limits>

#include "HMCropUnits.h"

namespace {

// Each row is converted to units and back. The base counts in the percent rows: the same 750
// pixels read 25 against a base of 3000 and 37.5 against 2000. The length rows rest on the
// starting resolution of 300 per inch, so 1500 pixels read 5 inches.
TEST(CropUnits, SidesConvertBetweenPixelsAndEachUnit) {
  struct Row {
    const char* what;
    int units;
    bool ratio;
    float pixels, base, shown;
  };
  const Row rows[] = {
      {"inches at 300", kKTZCropUnitsInches, false, 1500, 3000, 5.0f},
      {"centimetres at 300", kKTZCropUnitsCentimeters, false, 1181.1023f, 3000, 10.0f},
      {"millimetres at 300", kKTZCropUnitsMillimeters, false, 1181.1023f, 3000, 100.0f},
      {"percent of the width", kKTZCropUnitsPercent, false, 750, 3000, 25.0f},
      {"percent of the height", kKTZCropUnitsPercent, false, 750, 2000, 37.5f},
      {"pixels of a size, whole", kKTZCropUnitsPixels, false, 1234.7f, 3000, 1234.0f},
      {"pixels of a ratio, unrounded", kKTZCropUnitsPixels, true, 1234.7f, 3000, 1234.7f},
  };
  for (const Row& row : rows) {
    HMCropUnits units;
    units.setDimensionUnits(row.units);
    units.setRatioMode(row.ratio);
    EXPECT_NEAR(units.toUnits(row.pixels, row.base), row.shown, 1e-3) << row.what;
    // The way back is left out for pixels, because a size in pixels drops its fraction: 1234.7 is
    // shown as 1234, which cannot give 1234.7 again.
    if (row.units != kKTZCropUnitsPixels)
      EXPECT_NEAR(units.fromUnits(row.shown, row.base), row.pixels, 1e-2) << row.what;
  }
  HMCropUnits unknown;
  unknown.setDimensionUnits(123);
  EXPECT_EQ(unknown.dimensionUnits(), kKTZCropUnitsPixels);
}

TEST(CropUnits, AResolutionChangeKeepsALockedSizesLengthInInches) {
  HMCropUnits units;
  units.setDimensionUnits(kKTZCropUnitsInches);
  QSizeF lock(1500, 1200);
  EXPECT_FLOAT_EQ(units.toUnits(float(lock.width()), 3000), 5.0f);
  // The locked size is held in pixels and rewritten through the pointer. Half the resolution needs
  // half the pixels, 1500 to 750, for the side to stay 5 inches.
  ASSERT_TRUE(units.setResolution(150, &lock));
  EXPECT_EQ(units.resolution(), 150);
  EXPECT_EQ(lock, QSizeF(750, 600));
  EXPECT_FLOAT_EQ(units.toUnits(float(lock.width()), 3000), 5.0f);
  // Per centimetre: 300 per inch shows as 118, and 118 per centimetre typed is 299 per inch.
  HMCropUnits metric;
  metric.setResolutionUnits(HMCropUnits::kPerCentimetre);
  EXPECT_EQ(std::trunc(metric.toResolutionUnits(float(metric.resolution()))), 118.0f);
  // 118 x 2.54 is 299.72 and is cut to 299, not rounded, so typing back the shown number does not
  // restore 300. With no locked size, null is passed.
  ASSERT_TRUE(metric.setResolution(118, nullptr));
  EXPECT_EQ(metric.resolution(), 299);
}

TEST(CropUnits, FieldsRefuseWhatGivesNoCropAndKeepTheLastGoodValue) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  HMCropUnits units;
  // NaN is listed on its own because every ordered comparison with it is false, so a plain "not
  // above zero" test would let it through. A refusal has to leave both the resolution and the lock
  // as they were.
  for (const float bad : {0.0f, -3.0f, nan, 1.0e9f}) {
    QSizeF lock(100, 50);
    EXPECT_FALSE(units.setResolution(bad, &lock)) << bad;
    EXPECT_EQ(units.resolution(), HMCropUnits::kDefaultResolution) << bad;
    EXPECT_EQ(lock, QSizeF(100, 50)) << bad;
    EXPECT_FALSE(units.acceptsSide(bad, 3000)) << bad;
  }
  EXPECT_TRUE(units.acceptsSide(1, 3000));
  units.setDimensionUnits(kKTZCropUnitsInches);
  // 10 inches at 300 are 3000 pixels, which also shows that the refused resolutions above did not
  // stick.
  EXPECT_TRUE(units.acceptsSide(10, 3000));
  EXPECT_FALSE(units.acceptsSide(2000, 3000));  // 600,000 pixels
  units.setDimensionUnits(kKTZCropUnitsPercent);
  EXPECT_TRUE(units.acceptsSide(100, 3000));
  EXPECT_FALSE(units.acceptsSide(0.01f, 3000));  // under a pixel
}

}  // namespace
