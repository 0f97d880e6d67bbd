// The document-size bundle: the scale of each resize type on a 6000 x 4000 crop, the pixel budget
// and its cut, the unit conversions, re-expressing a target, crop presets, the setters' reports and
// the archive.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "GDBundleDocumentSize.h"
#include "GDUnitUtils.h"
#include "QVUtilsDictionary.h"

namespace {

// Checks the size arithmetic behind a resize: a target goes in through setResizeData, resize or an
// archive, and the scale, the stored values or the reported keys are read back. Bundle() builds a
// new GDBundleDocumentSize with its base size set, so no test depends on another or on the order
// they run in. The conversions in GDUnitUtils are also tested directly, because targets in inches
// or centimetres rest on them. Values that must come back exactly as stored are compared with
// EXPECT_EQ; most derived ones get a tolerance.
constexpr int64_t kGiB = int64_t(1) << 30;

// The base size is what a target is measured against, so it is set before anything else. The
// default memory is large on purpose: the biggest output in the scale table, 15000 x 10000, must
// pass without being cut by the pixel budget.
GDBundleDocumentSize Bundle(double w, double h, int64_t memory = 64 * kGiB) {
  GDBundleDocumentSize b(memory);
  b.setBaseSize(w, h);
  return b;
}

TEST(DocumentSize, ScaleOfEachResizeType) {
  // Dimensions takes the larger of the two ratios, so the photo covers the box: 3000/6000 = 0.5
  // and 3000/4000 = 0.75 give 0.75, hence 4500 x 3000. For 50 megapixels the exact width is 6000 x
  // sqrt(50/24) = 8660.3; it goes up to 8661 and the scale is taken from that whole width. The
  // centimetre row sets no resolution and so relies on a new bundle's 300 per inch.
  const struct {
    GDResizeType type;
    DimUnits units;
    double v1, v2;
    double w, h;  // the crop
    double scale;
    int outWidth, outHeight;
  } cases[] = {
      {kGDResizeDimensions, kDimPixels, 3000, 3000, 6000, 4000, 0.75, 4500, 3000},
      {kGDResizeLongEdge, kDimPixels, 3000, 3000, 6000, 4000, 0.5, 3000, 2000},
      {kGDResizeShortEdge, kDimPixels, 3000, 3000, 6000, 4000, 0.75, 4500, 3000},
      {kGDResizeWidth, kDimPixels, 3000, 3000, 6000, 4000, 0.5, 3000, 2000},
      {kGDResizeHeight, kDimPixels, 3000, 3000, 6000, 4000, 0.75, 4500, 3000},
      {kGDResizeMegapixels, kDimPixels, 24, 24, 6000, 4000, 1.0, 6000, 4000},
      {kGDResizeMegapixels, kDimPixels, 50, 50, 6000, 4000, 8661.0 / 6000, 8661, 5774},
      {kGDResizePercentage, kDimPercent, 250, 250, 6000, 4000, 2.5, 15000, 10000},
      {kGDResizeLongEdge, kDimPixels, 9000, 9000, 6000, 4000, 1.5, 9000, 6000},
      // 40 x 60 cm at 300 pixels per inch on an upright photo.
      {kGDResizeDimensions, kDimCentimetres, 40, 60, 4000, 6000, 60 / 2.54 * 300 / 6000, 4724, 7087},
  };
  for (const auto& c : cases) {
    GDBundleDocumentSize b = Bundle(c.w, c.h);
    b.setResizeData({c.type, c.units, c.v1, c.v2});
    EXPECT_NEAR(b.imageScaleFactor(), c.scale, 1e-9) << c.type << " " << c.v1;
    // The scale itself is not rounded to whole output pixels, so the product has to be: 4000 x
    // 1.1811 = 4724.4 becomes 4724.
    EXPECT_EQ(std::lround(c.w * b.imageScaleFactor()), c.outWidth) << c.type << " " << c.v1;
    EXPECT_EQ(std::lround(c.h * b.imageScaleFactor()), c.outHeight) << c.type << " " << c.v1;
  }
  // Nothing asked, or a type without its value: the scale is 1.
  GDBundleDocumentSize fresh = Bundle(6000, 4000);
  EXPECT_EQ(fresh.imageScaleFactor(), 1.0);
  EXPECT_TRUE(fresh.isDefault());
  // The type reads only its own value. The 2000 left in the height must not stand in for the zero
  // width, which would give 0.5, and the zero must not become a scale of 0.
  fresh.setResizeData({kGDResizeWidth, kDimPixels, 0, 2000});
  EXPECT_EQ(fresh.imageScaleFactor(), 1.0);
}

TEST(DocumentSize, PixelBudgetCutsTheScale) {
  EXPECT_EQ(GDBundleDocumentSize::rawPixelBudget(16 * kGiB), 1932735283u);
  // No memory still gives a budget above zero.
  EXPECT_EQ(GDBundleDocumentSize::rawPixelBudget(0), 715762348u);
  // One 16-bit RGB output in a quarter of the memory at most.
  EXPECT_EQ(GDBundleDocumentSize::pixelBudget(16 * kGiB), uint64_t(16 * kGiB / 24));
  GDBundleDocumentSize b = Bundle(6000, 4000, kGiB);
  b.setResizeData({kGDResizePercentage, kDimPercent, 250, 250});
  // Pixels grow with the square of the scale, hence the root. 1 GiB / 24 is 44739242 pixels
  // against a crop of 24 million, so the scale stops near 1.3653, about 8192 x 5461, instead of
  // the 2.5 asked for.
  const double most = std::sqrt(double(kGiB / 24) / 24e6);
  EXPECT_NEAR(b.imageScaleFactor(), most, 1e-12);
  EXPECT_TRUE(b.scaleClamped());
  // The width reports the size really made, not the value typed.
  EXPECT_NEAR(b.width(kDimPixels), 6000 * most, 1e-6);
  // The extra pixel absorbs floating-point error: the product of two unrounded sides can land a
  // hair above the whole-number budget.
  EXPECT_LE(b.width(kDimPixels) * b.height(kDimPixels), double(b.pixelBudget()) + 1);
  // Within the budget the typed value comes back in its own unit.
  GDBundleDocumentSize wide = Bundle(6000, 4000);
  wide.setResizeData({kGDResizeWidth, kDimInches, 20, 20});
  EXPECT_FALSE(wide.scaleClamped());
  // Compared exactly, because the typed 20 must be returned as stored and not after a trip through
  // pixels and back. The pixel width is derived: 20 x 300 = 6000.
  EXPECT_EQ(wide.width(kDimInches), 20.0);
  EXPECT_DOUBLE_EQ(wide.width(kDimPixels), 6000.0);
}

TEST(DocumentSize, UnitConversions) {
  double out = 0;
  EXPECT_TRUE(GDUnitUtils::convertResolutionUnits(300, kQVDensityPerInch, out, kQVDensityPerCentimetre));
  EXPECT_DOUBLE_EQ(out, 118.11023622047243);
  // The same variable is input and output here, so the conversion has to read its value before it
  // writes the result.
  EXPECT_TRUE(GDUnitUtils::convertResolutionUnits(out, kQVDensityPerCentimetre, out, kQVDensityPerInch));
  EXPECT_DOUBLE_EQ(out, 300.0);
  // Without a density unit the number 300 has no physical meaning, so there is nothing to convert.
  EXPECT_FALSE(GDUnitUtils::convertResolutionUnits(300, kQVDensityNone, out, kQVDensityPerInch));
  // Each conversion may ask only for what it needs. Millimetres to inches works with no resolution
  // at all, and pixels to percent needs just the reference: 2000 of 4000 is 50. Percent to inches
  // needs both: 50 percent of 4000 is 2000 pixels, and at 200 per inch that is 10. A zero
  // reference fails in either direction, as do reserved, unknown and out-of-range units.
  const struct {
    double resolution;
    QVDensityUnits density;
    double reference, value;
    DimUnits from, to;
    bool ok;
    double expected;
  } cases[] = {
      {300, kQVDensityPerInch, 0, 2, kDimInches, kDimPixels, true, 600},
      {118.11, kQVDensityPerCentimetre, 0, 600, kDimPixels, kDimCentimetres, true, 600 / 118.11},
      {200, kQVDensityPerInch, 4000, 50, kDimPercent, kDimInches, true, 10},
      {0, kQVDensityNone, 0, 25.4, kDimMillimetres, kDimInches, true, 1},
      {300, kQVDensityPerInch, 0, 10, kDimCentimetres, kDimMillimetres, true, 100},
      {300, kQVDensityPerInch, 0, 300, kDimPixels, kDimMillimetres, true, 25.4},
      {300, kQVDensityNone, 0, 300, kDimPixels, kDimInches, false, 0},
      {0, kQVDensityPerInch, 0, 300, kDimPixels, kDimInches, false, 0},
      {300, kQVDensityNone, 4000, 2000, kDimPixels, kDimPercent, true, 50},
      {300, kQVDensityPerInch, 0, 50, kDimPercent, kDimPixels, false, 0},
      {300, kQVDensityPerInch, 0, 0, kDimPixels, kDimPercent, false, 0},
      {300, kQVDensityPerInch, 100, 5, kDimReserved5, kDimPixels, false, 0},
      {300, kQVDensityPerInch, 100, 5, kDimPixels, kDimReserved6, false, 0},
      {300, kQVDensityPerInch, 100, 5, kDimUnknown, kDimPixels, false, 0},
      {300, kQVDensityPerInch, 100, 5, DimUnits(8), kDimPixels, false, 0},
  };
  for (const auto& c : cases) {
    // No row expects -1, so it marks an output that was never written. Without this reset a
    // failing row would be compared with the previous row's result.
    out = -1;
    EXPECT_EQ(GDUnitUtils::convertUnits(c.resolution, c.density, c.reference, c.value, c.from, out, c.to), c.ok)
        << c.value << " " << c.from << "->" << c.to;
    if (c.ok) EXPECT_NEAR(out, c.expected, 1e-9) << c.value << " " << c.from << "->" << c.to;
    if (!c.ok) EXPECT_EQ(out, -1) << "written on failure";
  }
  // Tile units: 1 inch at 118.11 per centimetre is 300 pixels; percent of a zero reference fails.
  EXPECT_TRUE(
      GDUnitUtils::convertUnits(118.11023622047243, kQVDensityPerCentimetre, 0, 1, kTileInches, out, kTilePixels));
  EXPECT_NEAR(out, 300, 1e-9);
  EXPECT_FALSE(GDUnitUtils::convertUnits(300, kQVDensityPerInch, 0, 5, kTilePercent, out, kTileInches));
  // A crop code outside the table, such as 250 between two valid ones, gives kDimUnknown and not
  // the nearest unit.
  const struct {
    int32_t crop;
    DimUnits dim;
  } map[] = {{100, kDimPixels},  {200, kDimInches}, {300, kDimCentimetres}, {350, kDimMillimetres},
             {400, kDimPercent}, {-1, kDimUnknown}, {250, kDimUnknown}};
  for (const auto& m : map) EXPECT_EQ(GDUnitUtils::convertCropDimensionUnitToDimUnit(m.crop), m.dim) << m.crop;
  // The position in this array is the numeric value of the unit, so renumbering DimUnits breaks
  // the check. Units 0 and 7 both give 100, which means the way back from a crop code is not
  // unique; 5, 6 and 8 have no code and give -1.
  const int32_t back[] = {100, 200, 300, 350, 400, -1, -1, 100, -1};
  for (int u = 0; u <= 8; ++u) EXPECT_EQ(GDUnitUtils::convertDimUnitToCropDimensionUnit(DimUnits(u)), back[u]) << u;
}

TEST(DocumentSize, ReExpressingTheTarget) {
  GDBundleDocumentSize b = Bundle(6000, 4000);
  double out = 0;
  // A bundle with no target has no value to express, so the call reports failure.
  EXPECT_FALSE(b.valueFor(kGDResizeDimensions, out, kDimPixels));
  EXPECT_EQ(b.changeResizeType(GDResizeType(9)), 1005);
  b.setResizeData({kGDResizeDimensions, kDimPixels, 3000, 2000});
  // Changing the type keeps the output and rewrites the numbers: 3000 x 2000 has a long edge of
  // 3000, which is stored in both fields, and the scale stays 0.5.
  ASSERT_EQ(b.changeResizeType(kGDResizeLongEdge), 0);
  EXPECT_EQ(b.resizeData().width, 3000);
  EXPECT_EQ(b.resizeData().height, 3000);
  EXPECT_DOUBLE_EQ(b.imageScaleFactor(), 0.5);

  GDBundleDocumentSize w = Bundle(6000, 4000);
  w.setResizeData({kGDResizeWidth, kDimPixels, 3000, 3000});
  const GDBundleDocumentSize::ResizeData before = w.resizeData();
  // A target of type Width takes no height. The refusal must also leave the stored target whole,
  // which is why a copy is compared afterwards.
  EXPECT_EQ(w.resize(kGDResizeHeight, 100, kDimPixels), 1005);
  EXPECT_TRUE(w.resizeData() == before);
  // Width while the type is Dimensions: the height follows the crop's shape.
  GDBundleDocumentSize d = Bundle(6000, 4000);
  // The 1 x 1 target is a placeholder that only sets the type to Dimensions, under which either
  // side may be typed. The height then comes from the crop: 3000 x 4000/6000 = 2000.
  d.setResizeData({kGDResizeDimensions, kDimPixels, 1, 1});
  ASSERT_EQ(d.resize(kGDResizeWidth, 3000, kDimPixels), 0);
  EXPECT_EQ(d.resizeData().width, 3000);
  EXPECT_EQ(d.resizeData().height, 2000);
  GDBundleDocumentSize p = Bundle(6000, 4000);
  p.setResizeData({kGDResizePercentage, kDimPixels, 100, 100});
  // A percentage is accepted only in percent, even though the stored units are pixels here. An
  // accepted value fills both fields.
  EXPECT_EQ(p.resize(kGDResizePercentage, 150, kDimInches), 1005);
  ASSERT_EQ(p.resize(kGDResizePercentage, 150, kDimPercent), 0);
  EXPECT_EQ(p.resizeData().width, 150);
  EXPECT_EQ(p.resizeData().height, 150);
  EXPECT_EQ(p.resize(kGDResizeDimensions, 150, kDimPercent), 1005);

  // Units and resolution units re-express the stored values.
  GDBundleDocumentSize u = Bundle(6000, 4000);
  u.setDocResolution(300);
  u.setDocDensityUnits(kQVDensityPerInch);
  u.setResizeData({kGDResizeWidth, kDimPixels, 3000, 3000});
  u.setUnits(kDimInches);
  EXPECT_DOUBLE_EQ(u.resizeData().width, 10.0);
  // The resolution keeps its physical meaning while its number changes: 300 per inch becomes 300 /
  // 2.54 per centimetre.
  u.setDocDensityUnits(kQVDensityPerCentimetre);
  EXPECT_DOUBLE_EQ(u.docResolution(), 118.11023622047243);
  GDBundleDocumentSize m = Bundle(6000, 4000);
  m.setResizeData({kGDResizeMegapixels, kDimPixels, 24, 24});
  // A megapixel count is not a length, so a change of units must leave the 24 alone; dividing it
  // by the resolution would shrink the output.
  m.setUnits(kDimInches);
  EXPECT_EQ(m.resizeData().width, 24);
}

// A width typed while the type is Dimensions gives the height of the crop preset's shape, laid
// as the document lies; a fixed-size preset is let go once the size is not its own.
TEST(DocumentSize, CropPresetsShapeTheTypedSize) {
  // The preset is first laid with its long side along the photo's. 8 x 10 on a landscape photo
  // acts as 10 x 8, so 3000 x 8/10 = 2400; turned, it stands upright and gives 3000 x 10/8 = 3750.
  // The 20 x 30 preset lies as 30 x 20 and gives 2000.
  const struct {
    const char* what;
    float width, height;
    int mode;
    bool turned;
    double expected;  // the height for a width of 3000 on 6000 x 4000
  } cases[] = {
      {"no preset", 0, 0, -1, false, 2000},
      {"ratio 8 x 10 on a landscape document", 8, 10, KTZCropToolData::kCropModeRatio, false, 2400},
      {"ratio 8 x 10 turned", 8, 10, KTZCropToolData::kCropModeRatio, true, 3750},
      {"ratio 3 x 2, the document's own", 3, 2, KTZCropToolData::kCropModeRatio, false, 2000},
      {"fixed 20 x 30 cm", 20, 30, KTZCropToolData::kCropModeDimensions, false, 2000},
  };
  for (const auto& c : cases) {
    GDBundleDocumentSize b = Bundle(6000, 4000);
    b.setResizeData({kGDResizeDimensions, kDimPixels, 1, 1});
    // A mode of -1 marks the row without a preset. The test for a positive value relies on both
    // crop mode constants being above zero; a mode of 0 would be skipped without notice.
    if (c.mode > 0)
      b.setCropPreset(KTZCropToolData("P", c.width, c.height, kKTZCropUnitsCentimeters, c.mode), 1, c.turned);
    ASSERT_EQ(b.resize(kGDResizeWidth, 3000, kDimPixels), 0) << c.what;
    EXPECT_DOUBLE_EQ(b.resizeData().height, c.expected) << c.what;
    // The opposite direction: typing the expected height must lead back to the width of 3000. The
    // tolerance covers the division.
    ASSERT_EQ(b.resize(kGDResizeHeight, c.expected, kDimPixels), 0) << c.what;
    EXPECT_NEAR(b.resizeData().width, 3000, 1e-9) << c.what;
  }
  // A fixed-size preset holds for its size either way round and only as Dimensions.
  GDBundleDocumentSize f = Bundle(6000, 4000);
  f.setCropPreset(KTZCropToolData("8 x 10 in", 8, 10, kKTZCropUnitsInches, KTZCropToolData::kCropModeDimensions), 2,
                  false);
  EXPECT_EQ(f.cropPresetInfo().name, QStringLiteral("8 x 10 in"));
  EXPECT_EQ(f.cropPresetInfo().context, 2);
  // 10 x 8 is the 8 x 10 preset on its side, and 0.0004 inch off still counts as its size, so
  // rounding from a unit conversion does not drop the preset.
  f.setResizeData({kGDResizeDimensions, kDimInches, 10.0004, 8});
  EXPECT_EQ(f.cropPresetInfo().cropMode, KTZCropToolData::kCropModeDimensions);
  f.setResizeData({kGDResizeLongEdge, kDimInches, 10, 10});
  EXPECT_TRUE(f.cropPresetInfo() == GDBundleDocumentSize::CropPresetInfo{});
  // The Long Edge target above already let the preset go, so it is set again before trying a size
  // that does not match.
  f.setCropPreset(KTZCropToolData("8 x 10 in", 8, 10, kKTZCropUnitsInches, KTZCropToolData::kCropModeDimensions), 2,
                  false);
  f.setResizeData({kGDResizeDimensions, kDimInches, 8, 12});
  EXPECT_EQ(f.cropPresetInfo().cropMode, -1);
  EXPECT_EQ(f.cropPresetInfo().width, -1.0);
  // A ratio preset stays whatever the size; a reset lets it go.
  GDBundleDocumentSize r = Bundle(6000, 4000);
  r.setCropPreset(KTZCropToolData("4 x 5", 4, 5, kKTZCropUnitsInches, KTZCropToolData::kCropModeRatio), 1, false);
  r.setResizeData({kGDResizeWidth, kDimPixels, 900, 900});
  EXPECT_EQ(r.cropPresetInfo().cropMode, KTZCropToolData::kCropModeRatio);
  r.resetName(QStringLiteral("Size"));
  EXPECT_EQ(r.cropPresetInfo().cropMode, -1);
}

TEST(DocumentSize, SettersReportTheirKeyOnlyOnAChange) {
  GDBundleDocumentSize b = Bundle(600, 400);
  // Setting up the bundle may already have recorded keys, so only those after this mark are
  // compared.
  const int start = int(b.changedKeys().size());
  b.setDocResolution(b.docResolution());
  b.setAlgorithm(b.algorithm());
  b.setUnits(b.units());
  EXPECT_EQ(int(b.changedKeys().size()), start);
  b.setAlgorithm(kGDAlgorithmFractal);
  b.setBiasY(4);
  b.setThreshold(30);
  b.setSmoothness(10);
  b.setDocResolution(240);
  b.setResizeData({kGDResizeWidth, kDimPixels, 300, 300});
  // Keys appear in the order of the calls, and setResizeData reports a single key for the whole
  // target.
  const QStringList expected = {"Algorithm", "BiasYPref", "ThresholdPref", "Smoothness", "ResolutionPref", "WidthPref"};
  EXPECT_EQ(b.changedKeys().mid(start), expected);
  // The smoothness follows the algorithm: its own field below 255, the AI field from 255 on.
  b.setAlgorithm(kGDAlgorithmAIFirst);
  // The AI field has not been written yet, so it reads 0 while the 10 stays in the other field.
  // Switching the algorithm moves no value between them.
  EXPECT_EQ(b.smoothness(), 0);
  b.setSmoothness(40);
  EXPECT_EQ(b.algorithmSettings().aiSmoothness, 40);
  EXPECT_EQ(b.algorithmSettings().smoothness, 10);
}

TEST(DocumentSize, ArchiveRoundTripMissingKeysAndReset) {
  GDBundleDocumentSize b = Bundle(6000, 4000);
  b.setResizeData({kGDResizeDimensions, kDimCentimetres, 40, 60});
  b.setAlgorithm(kGDAlgorithmFractal);
  b.setBiasY(5);
  b.setCropRect({100, 200, 3000, 2000});
  CFMutableDictionaryRef info = b.createInfo();
  GDBundleDocumentSize c = Bundle(6000, 4000);
  ASSERT_EQ(c.loadInfo(info), 0);
  CFMutableDictionaryRef again = c.createInfo();
  EXPECT_TRUE(CFEqual(info, again));
  // Equal dictionaries alone would not reveal a key that createInfo leaves out both times, so two
  // values are also read directly.
  EXPECT_EQ(c.biasY(), 5);
  EXPECT_EQ(c.cropRect().width, 3000);
  CFRelease(again);
  CFRelease(info);

  // No "Algorithm": the enlarger, its settings read 0; no "ResizeTypePref" with a width: Width.
  CFMutableDictionaryRef sparse =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  QVUtilsCFDictionarySetValueDouble(sparse, CFSTR("WidthPref"), 1200);
  QVUtilsCFDictionarySetValueInt(sparse, CFSTR("UnitsPref"), 99);  // out of range: held to percent
  GDBundleDocumentSize s = Bundle(6000, 4000);
  // Loading does not keep a new bundle's values for absent keys: the resolution, 300 before, reads
  // 0 afterwards.
  ASSERT_EQ(s.loadInfo(sparse), 0);
  EXPECT_EQ(s.algorithm(), kGDAlgorithmFractal);
  EXPECT_EQ(s.biasY(), 0);
  EXPECT_EQ(s.threshold(), 0);
  EXPECT_EQ(s.resizeData().type, kGDResizeWidth);
  EXPECT_EQ(s.units(), kDimPercent);
  EXPECT_EQ(s.docResolution(), 0);
  QVUtilsCFDictionarySetValueDouble(sparse, CFSTR("WidthPref"), std::numeric_limits<double>::quiet_NaN());
  ASSERT_EQ(s.loadInfo(sparse), 0);
  EXPECT_EQ(s.resizeData().width, 0);  // not finite reads 0
  CFRelease(sparse);

  // "Algorithm" resets the algorithm alone; "Size" the size alone.
  b.resetName(GDBundleDocumentSize::kPartAlgorithm);
  EXPECT_EQ(b.algorithmSettings(), GDBundleDocumentSize::defaultAlgorithmSettings());
  EXPECT_EQ(b.resizeData().width, 40);
  b.resetName(GDBundleDocumentSize::kPartSize);
  EXPECT_EQ(b.resizeData().width, 0);
  EXPECT_TRUE(b.isDefault());
}

}  // namespace
