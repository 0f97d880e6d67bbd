// The photo-size preset record: every key through a stored round trip, a load without keys as
// zeros, the folder's bookmark back after a load, and the target-size table of the fits.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <cmath>

#include "HMResizePreset.h"
#include "QVBookmark.h"

namespace {

// The record's stored form as property-list bytes and back into a new record.
HMResizePreset* RoundTrip(HMResizePreset& record) {
  // The bytes are owned by this function under Core Foundation's Create rule. They are released
  // before the record is returned, so whatever the record needs must outlive them.
  CFDataRef bytes = CFPropertyListCreateData(nullptr, record.presetData(), kCFPropertyListXMLFormat_v1_0, 0, nullptr);
  // Belongs to the caller, who ends it with deletePreset.
  auto* loaded = new HMResizePreset();
  EXPECT_EQ(loaded->initWithPresetRawData(bytes), 0);
  CFRelease(bytes);
  return loaded;
}

TEST(ResizePreset, EveryValueSurvivesAStoredRoundTripAndAnEmptyOneLoadsAsZeros) {
  HMResizePreset record;
  record.setName(QVString("Web 2000"));
  record.setPhotoSizeEnabled(true);
  // Written through setResizeToFit and read back through getResizeToFix; both mean the same value.
  record.setResizeToFit(2);
  record.setPhotoSizePresetName(CFSTR("Long edge"));
  // The fraction would be lost if the value were stored as an integer.
  record.setWidth(1500.25);
  record.setHeight(2000);
  record.setResizeUnit(3);
  record.setResolution(254);
  record.setResUnit(1);
  record.setAlgorithm(4);
  record.setSharpeningEnabled(true);
  // 12.5 and 3.75 have exact binary forms, so rounding cannot blur the comparison.
  record.setSharpeningAmount(12.5f);
  record.setSharpeningShadowThreshold(3.75f);
  record.setTilingEnabled(true);
  record.setTilingCols(3);
  record.setTilingOverlap(0.5);
  record.setTilingFileName(CFSTR("tile"));
  record.setGWEnable(true);
  record.setGWOverlayColorA(0.25);
  // The key the shadow threshold lives under is spelt as the settings spell it.
  EXPECT_TRUE(CFDictionaryContainsKey(record.presetData(), CFSTR("SharpeningPrefShadowThresholx")));
  HMResizePreset* loaded = RoundTrip(record);
  EXPECT_EQ(loaded->name(), QVString("Web 2000"));
  EXPECT_TRUE(loaded->getPhotoSizeEnabled());
  EXPECT_EQ(loaded->getResizeToFix(), 2);
  // Compared by content, since the loaded string need not be the same object.
  EXPECT_EQ(CFStringCompare(loaded->getPhotoSizePresetName(), CFSTR("Long edge"), 0), kCFCompareEqualTo);
  EXPECT_DOUBLE_EQ(loaded->getWidth(), 1500.25);
  EXPECT_DOUBLE_EQ(loaded->getHeight(), 2000);
  EXPECT_EQ(loaded->getResizeUnit(), 3);
  EXPECT_DOUBLE_EQ(loaded->getResolution(), 254);
  EXPECT_EQ(loaded->getResUnit(), 1);
  EXPECT_EQ(loaded->getAlgorithm(), 4);
  EXPECT_TRUE(loaded->getSharpeningEnabled());
  EXPECT_FLOAT_EQ(loaded->getSharpeningAmount(), 12.5f);
  EXPECT_FLOAT_EQ(loaded->getSharpeningShadowThreshold(), 3.75f);
  EXPECT_TRUE(loaded->getTilingEnabled());
  EXPECT_EQ(loaded->getTilingCols(), 3);
  EXPECT_DOUBLE_EQ(loaded->getTilingOverlap(), 0.5);
  EXPECT_EQ(CFStringCompare(loaded->getTilingFileName(), CFSTR("tile"), 0), kCFCompareEqualTo);
  EXPECT_TRUE(loaded->getGWEnable());
  EXPECT_DOUBLE_EQ(loaded->getGWOverlayColorA(), 0.25);
  loaded->deletePreset();

  // Nothing stored: every value zero, every flag off, names empty, no bookmark.
  HMResizePreset empty;
  CFMutableDictionaryRef none =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  empty.initWithPresetData(none);
  // Released before the getters run, so the record cannot lean on the caller's reference.
  CFRelease(none);
  EXPECT_FALSE(empty.getPhotoSizeEnabled());
  EXPECT_EQ(empty.getResizeToFix(), 0);
  EXPECT_EQ(empty.getWidth(), 0);
  EXPECT_EQ(empty.getResizeUnit(), 0);
  EXPECT_EQ(empty.getResUnit(), 0);
  EXPECT_FALSE(empty.getTilingUseCount());
  // A missing name reads as an empty string, not as null, so callers can pass it straight to Core
  // Foundation.
  EXPECT_EQ(CFStringGetLength(empty.getPhotoSizePresetName()), 0);
  EXPECT_EQ(empty.getFileBookmark(), nullptr);
}

TEST(ResizePreset, TheFoldersBookmarkComesBackWithALoadedRecord) {
  HMResizePreset record;
  QVBookmark* folder = QVBookmark::create(QStringLiteral("/tmp/resized photos"), true);
  ASSERT_NE(folder, nullptr);
  record.setFileBookmark(folder);
  // The record holds on to the bookmark by itself, so the test gives up its own reference here.
  folder->release();
  // None given: the stored entry stays.
  record.setFileBookmark(nullptr);
  EXPECT_TRUE(CFDictionaryContainsKey(record.presetData(), CFSTR("file_bookmark")));
  HMResizePreset* loaded = RoundTrip(record);
  ASSERT_NE(loaded->getFileBookmark(), nullptr);
  EXPECT_EQ(loaded->getFileBookmark()->path(), QStringLiteral("/tmp/resized photos"));
  EXPECT_TRUE(loaded->getFileBookmark()->isFolder());
  // Loaded again from data without one, it has none.
  HMResizePreset plain;
  // The loaded record must not make up a bookmark when the stored data has no entry for one.
  HMResizePreset* again = RoundTrip(plain);
  EXPECT_EQ(again->getFileBookmark(), nullptr);
  again->deletePreset();
  loaded->deletePreset();
}

// Fit 1 takes width and height as a box turned to the photo's orientation: 10 x 8 in at 300 ppi is
// 3000 x 2400, swapped for a portrait. Fits 2 and 3 set the long or the short edge and scale the
// other: 2000 * 4000 / 6000 = 1333.33, and 1000 * 6000 / 4000 = 1500.
TEST(ResizePreset, TheTargetSizeFollowsTheFitTheUnitsAndThePhotosShape) {
  const struct {
    const char* what;
    int fit;
    // For fits 2 and 3 the edge length is in height, and width is left at 0.
    double width, height;
    // 0 is pixels and 1 inches here; the conversions at the end also use 2 for centimetres and 3
    // for millimetres.
    int unit;
    double resolution;
    int resolutionUnit;
    float photoW, photoH;
    float outW, outH;
  } cases[] = {
      {"10 x 8 in at 300 ppi, landscape", 1, 10, 8, 1, 300, 0, 6000, 4000, 3000, 2400},
      {"10 x 8 in at 300 ppi, portrait", 1, 10, 8, 1, 300, 0, 4000, 6000, 2400, 3000},
      {"10 x 8 in at 300 ppi, square counts as landscape", 1, 10, 8, 1, 300, 0, 5000, 5000, 3000, 2400},
      {"long edge 2000 px, landscape", 2, 0, 2000, 0, 0, 0, 6000, 4000, 2000, 1333.3334f},
      {"long edge 2000 px, portrait", 2, 0, 2000, 0, 0, 0, 4000, 6000, 1333.3334f, 2000},
      {"short edge 1000 px, landscape", 3, 0, 1000, 0, 0, 0, 6000, 4000, 1500, 1000},
      {"short edge 1000 px, portrait", 3, 0, 1000, 0, 0, 0, 4000, 6000, 1000, 1500},
      {"an edge of 0 gives the photo's size", 2, 0, 0, 0, 0, 0, 6000, 4000, 6000, 4000},
      {"fit 0 keeps the stored size even in inches", 0, 7, 5, 1, 300, 0, 6000, 4000, 7, 5},
  };
  for (const auto& c : cases) {
    HMResizePreset record;
    record.setResizeToFit(c.fit);
    record.setWidth(c.width);
    record.setHeight(c.height);
    record.setResizeUnit(c.unit);
    record.setResolution(c.resolution);
    record.setResUnit(c.resolutionUnit);
    const auto [w, h] = record.getFinalSize(c.photoW, c.photoH);
    EXPECT_FLOAT_EQ(w, c.outW) << c.what;
    EXPECT_FLOAT_EQ(h, c.outH) << c.what;
  }
  // The unit table.
  EXPECT_FLOAT_EQ(float(HMResizePreset::convertUnitsToPixels(10, 1, 100, 1)), 2540.0f);
  // 10 in at 100 pixels per cm is 2540, but the factor used lands slightly below it. The float
  // comparison above hides that, so this one pins the double.
  EXPECT_NEAR(HMResizePreset::convertUnitsToPixels(10, 1, 100, 1), 2539.99996, 1e-4);
  // 100 mm are 10 cm, times 100 pixels per cm.
  EXPECT_DOUBLE_EQ(HMResizePreset::convertUnitsToPixels(100, 3, 100, 1), 1000);
  // 100 mm are about 3.937 in, times 254 ppi; the 10 cm below are the same length.
  EXPECT_NEAR(HMResizePreset::convertUnitsToPixels(100, 3, 254, 0), 1000, 1e-4);
  EXPECT_NEAR(HMResizePreset::convertUnitsToPixels(10, 2, 254, 0), 1000, 1e-4);
  // A resolution unit the table does not know leaves the value unconverted.
  EXPECT_DOUBLE_EQ(HMResizePreset::convertUnitsToPixels(10, 1, 300, 7), 10);
}

}  // namespace
