// The tiling bundle and tile documents: the grid a size or a count gives, its limits, its
// settings read back (keys of another type as 0), and a resize document cut into tiles whose
// neighbours share exactly the overlap, the last row and column cut to the picture, each tile
// wrapped on its own, a cancel and the refusals; the grid a screen render draws over the picture.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <cmath>
#include <vector>

#include "GDBundleDocumentSize.h"
#include "GDFilterCrop.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackBundleTiling.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "GDStackSettings.h"
#include "QVLayer.h"

namespace {

QVRef<GDStackBundleTiling> NewTiling(double width, double height, double ppi) {
  EXPECT_EQ(GDStackCtrlr::registerKinds(), 0);
  QVRef<GDStackBundleTiling> tiling(
      static_cast<GDStackBundleTiling*>(GDStackBundleTiling::create(QStringLiteral("bundle_tiling_resize"))));
  tiling->setDocInfoForTesting({ppi, kQVDensityPerInch, width, height});
  return tiling;
}

TEST(Tiling, GridOfASizeOrACount) {
  struct Case {
    const char* what;
    double width, height, ppi;
    bool count;
    int rows, cols;
    double tileW, tileH;  // inches (by size)
    double overlap;
    TileUnits overlapUnits;
    int expectRows, expectCols;
    double expectTileW, expectTileH, expectOverlap;  // pixels
    int row, col;
    _QVRectF expectRect;
  };
  const Case cases[] = {
      {"defaults, 6000 x 4800 at 300 ppi",
       6000,
       4800,
       300,
       false,
       0,
       0,
       8,
       10,
       0,
       kTileInches,
       2,
       3,
       2400,
       3000,
       0,
       1,
       2,
       {4800, 3000, 2400, 3000}},
      {"8 x 10 in with 0.5 in overlap",
       6000,
       4000,
       300,
       false,
       0,
       0,
       8,
       10,
       0.5,
       kTileInches,
       2,
       3,
       2400,
       3000,
       150,
       0,
       1,
       {2250, 0, 2400, 3000}},
      {"3 x 3 counted, 300 px overlap",
       6000,
       6000,
       300,
       true,
       3,
       3,
       0,
       0,
       300,
       kTilePixels,
       3,
       3,
       2300,
       2300,
       300,
       1,
       1,
       {2000, 2000, 2300, 2300}},
      {"3 x 2 counted", 600, 400, 30, true, 2, 3, 0, 0, 0, kTilePixels, 2, 3, 200, 200, 0, 1, 2, {400, 200, 200, 200}},
      {"an overlap above half the tile is half",
       6000,
       6000,
       300,
       false,
       0,
       0,
       8,
       8,
       6,
       kTileInches,
       5,
       5,
       2400,
       2400,
       1200,
       1,
       1,
       {1200, 1200, 2400, 2400}},
      {"a tile below two inches is two inches",
       6000,
       6000,
       300,
       false,
       0,
       0,
       1,
       0,
       0,
       kTileInches,
       10,
       10,
       600,
       600,
       0,
       0,
       0,
       {0, 0, 600, 600}},
      {"a tile wider than the output is the output",
       1200,
       3000,
       300,
       false,
       0,
       0,
       8,
       10,
       0,
       kTileInches,
       1,
       1,
       1200,
       3000,
       0,
       0,
       0,
       {0, 0, 1200, 3000}},
  };
  for (const Case& c : cases) {
    QVRef<GDStackBundleTiling> t = NewTiling(c.width, c.height, c.ppi);
    t->setUseTileCount(c.count);
    if (c.count) {
      t->setTileRows(c.rows);
      t->setTileCols(c.cols);
    } else {
      t->setTileWidth(c.tileW, kTileInches);
      t->setTileHeight(c.tileH, kTileInches);
    }
    t->setTileOverlapUnits(c.overlapUnits);
    t->setTileOverlap(c.overlap, c.overlapUnits);
    EXPECT_EQ(t->tileRows(), c.expectRows) << c.what;
    EXPECT_EQ(t->tileCols(), c.expectCols) << c.what;
    EXPECT_NEAR(t->tileWidth(kTilePixels), c.expectTileW, 1e-6) << c.what;
    EXPECT_NEAR(t->tileHeight(kTilePixels), c.expectTileH, 1e-6) << c.what;
    EXPECT_NEAR(t->tileOverlap(kTilePixels), c.expectOverlap, 1e-6) << c.what;
    const _QVRectF r = t->rectForTile(c.row, c.col);
    EXPECT_NEAR(r.x, c.expectRect.x, 1e-3) << c.what;
    EXPECT_NEAR(r.y, c.expectRect.y, 1e-3) << c.what;
    EXPECT_NEAR(r.width, c.expectRect.width, 1e-3) << c.what;
    EXPECT_NEAR(r.height, c.expectRect.height, 1e-3) << c.what;
  }
}

TEST(Tiling, BadValuesMeetTheLimits) {
  QVRef<GDStackBundleTiling> t = NewTiling(6000, 6000, 300);
  // Counts of 0 or below change nothing; a counted grid is at least 1 x 1.
  t->setUseTileCount(true);
  t->setTileRows(0);
  t->setTileCols(-2);
  EXPECT_EQ(t->tileRows(), 3);
  EXPECT_EQ(t->tileCols(), 3);
  // A size of 0, below 0 or not a number is two inches; an overlap as large as the tile is half.
  t->setUseTileCount(false);
  for (double bad : {0.0, -4.0, std::nan("")}) {
    t->setTileWidth(bad, kTileInches);
    EXPECT_NEAR(t->tileWidth(kTileInches), 2.0, 1e-9) << bad;
  }
  t->setTileHeight(2, kTileInches);
  t->setTileOverlap(2, kTileInches);
  EXPECT_NEAR(t->tileOverlap(kTilePixels), 300, 1e-6);
  // A value in percent is read against the output's side; setting it converts with the shorter.
  QVRef<GDStackBundleTiling> p = NewTiling(6000, 3000, 300);
  p->setTileUnits(kTilePercent);
  p->setTileWidth(50, kTilePercent);
  EXPECT_NEAR(p->storedTileWidth(), 50, 1e-9);
  EXPECT_NEAR(p->tileWidth(kTilePixels), 3000, 1e-6);
  p->setTileHeight(1500, kTilePixels);
  EXPECT_NEAR(p->storedTileHeight(), 50, 1e-9);
  EXPECT_NEAR(p->tileHeight(kTilePixels), 1500, 1e-6);
  // Without a picture the readings are 0 and the counts 1.
  QVRef<GDStackBundleTiling> alone(
      static_cast<GDStackBundleTiling*>(GDStackBundleTiling::create(QStringLiteral("bundle_tiling_resize"))));
  EXPECT_EQ(alone->tileWidth(kTilePixels), 0.0);
  EXPECT_EQ(alone->tileCols(), 1);
}

// A settings dictionary of the bundle with its own keys replaced (one reference).
CFDictionaryRef WithOwn(const GDStackBundleTiling& bundle, CFDictionaryRef own) {
  CFDictionaryRef info = bundle.createInfo();
  CFMutableDictionaryRef copy = CFDictionaryCreateMutableCopy(nullptr, 0, info);
  CFRelease(info);
  CFDictionarySetValue(copy, CFSTR("own"), own);
  return copy;
}

TEST(Tiling, SettingsReadBackAndKeysOfAnotherTypeReadAsZero) {
  QVRef<GDStackBundleTiling> t = NewTiling(6000, 4000, 300);
  EXPECT_TRUE(t->isDefault());
  t->setUseTileCount(true);
  t->setTileRows(2);
  t->setTileCols(5);
  t->setTileOverlap(0.25, kTileInches);
  EXPECT_FALSE(t->isDefault());
  CFDictionaryRef info = t->createInfo();
  QVRef<GDStackBundleTiling> back = NewTiling(6000, 4000, 300);
  ASSERT_EQ(back->reloadInfo(info), 0);
  CFRelease(info);
  EXPECT_TRUE(back->useTileCount());
  EXPECT_EQ(back->tileRows(), 2);
  EXPECT_EQ(back->tileCols(), 5);
  EXPECT_NEAR(back->tileOverlap(kTileInches), 0.25, 1e-9);

  // Another machine's archive: the counts as reals, the width as a string, the units as a real.
  CFMutableDictionaryRef own =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  const double five = 5.0;
  CFNumberRef real = CFNumberCreate(nullptr, kCFNumberDoubleType, &five);
  CFDictionarySetValue(own, CFSTR("TilingUseCount"), kCFBooleanTrue);
  CFDictionarySetValue(own, CFSTR("TilingRows"), real);
  CFDictionarySetValue(own, CFSTR("TilingColumns"), real);
  CFDictionarySetValue(own, CFSTR("TilingSizeUnits"), real);
  CFDictionarySetValue(own, CFSTR("TilingWidth"), CFSTR("8"));
  CFRelease(real);
  CFDictionaryRef odd = WithOwn(*t.get(), own);
  CFRelease(own);
  ASSERT_EQ(back->reloadInfo(odd), 0);
  CFRelease(odd);
  EXPECT_EQ(back->tileUnits(), kTilePixels);
  EXPECT_EQ(back->storedTileWidth(), 0.0);
  EXPECT_EQ(back->tileRows(), 1);  // stored 0, which counts as 1
  EXPECT_EQ(back->tileCols(), 1);
}

// ---- tile documents ----

// A 16-bit picture whose every pixel differs from its neighbours (one reference).
QVImageRef Gradient(int w, int h) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint16_t> p(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) p[(size_t(y) * w + x) * 3 + c] = uint16_t((x * 211 + y * 97 + c * 5000) % 65536);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 2, p.data(), int64_t(w) * 6), 0);
  return image;
}

// A resize document of the picture at a percentage and a resolution (one reference).
GDStackDocCtrlr* Doc(QVImageRef pixels, double percent, double ppi) {
  GDBundleDocumentSize b(int64_t(64) << 30);
  b.setResizeData({kGDResizePercentage, kDimPercent, percent, percent});
  b.setAlgorithm(kGDAlgorithmBicubic);
  b.setDocResolution(ppi);
  b.setDocDensityUnits(kQVDensityPerInch);
  b.setCropEnabled(true);
  CFDataRef archive = GDStackSettings::createArchive(b);
  GDStackDocCtrlr* doc = nullptr;
  EXPECT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, nullptr, archive, &doc), 0);
  CFRelease(archive);
  return doc;
}

std::vector<uint16_t> Pixels(QVImageRef image, _QVRect rect) {
  std::vector<uint16_t> p(size_t(rect.width) * rect.height * 3);
  EXPECT_EQ(QVImageRead(image, rect, 0, 2, p.data(), int64_t(rect.width) * 6), 0);
  return p;
}

QVImageRef TileImage(const GDStackDocCtrlr::TileDocInfo& info) {
  QVLayerRef layer = QVDocGetLayerAtIndex(info.document, 0);
  return layer ? QVLayerGetImage(layer) : nullptr;
}

TEST(TileDocs, EnlargementCutIntoOverlappingTilesLastRowAndColumnCut) {
  // 300 x 200 at 200 % is 600 x 400 pixels; at 30 ppi 8 x 10 in tiles are 240 x 300 pixels and
  // 0.5 in is 15 pixels: steps of 225 and 285, three columns and two rows.
  QVImageRef photo = Gradient(300, 200);
  GDStackDocCtrlr* doc = Doc(photo, 200, 30);
  ASSERT_NE(doc, nullptr);
  QVImageRef whole = nullptr;
  ASSERT_EQ(doc->createImage(&whole, nullptr), 0);
  ASSERT_EQ(QVImageGetWidth(whole), 600);
  GDStackBundleTiling* tiling = doc->cropStackCtrlr()->tilingBundle();
  ASSERT_NE(tiling, nullptr);
  doc->setTilingEnabled(true);
  EXPECT_TRUE(doc->tilingEnabled());
  tiling->setTileOverlap(0.5, kTileInches);
  ASSERT_EQ(tiling->tileCols(), 3);
  ASSERT_EQ(tiling->tileRows(), 2);
  std::vector<GDStackDocCtrlr::TileDocInfo> tiles;
  ASSERT_EQ(doc->createTileDocs(nullptr, tiles, nullptr), 0);
  ASSERT_EQ(tiles.size(), 6u);
  const _QVRect expected[6] = {{0, 0, 240, 300},   {225, 0, 240, 300},   {450, 0, 150, 300},
                               {0, 285, 240, 115}, {225, 285, 240, 115}, {450, 285, 150, 115}};
  for (size_t i = 0; i < tiles.size(); ++i) {
    EXPECT_EQ(tiles[i].row, int(i / 3));
    EXPECT_EQ(tiles[i].column, int(i % 3));
    QVImageRef image = TileImage(tiles[i]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(QVImageGetWidth(image), expected[i].width) << i;
    EXPECT_EQ(QVImageGetHeight(image), expected[i].height) << i;
    // Each tile is the whole render's pixels at its place.
    EXPECT_EQ(Pixels(image, {0, 0, expected[i].width, expected[i].height}), Pixels(whole, expected[i])) << i;
  }
  // Neighbours share exactly the overlap strip: the right 15 columns of one are the left 15 of the next.
  EXPECT_EQ(Pixels(TileImage(tiles[0]), {225, 0, 15, 300}), Pixels(TileImage(tiles[1]), {0, 0, 15, 300}));
  EXPECT_NE(Pixels(TileImage(tiles[0]), {224, 0, 15, 300}), Pixels(TileImage(tiles[1]), {0, 0, 15, 300}));
  EXPECT_EQ(Pixels(TileImage(tiles[1]), {0, 285, 240, 15}), Pixels(TileImage(tiles[4]), {0, 0, 240, 15}));
  // The tiles carry the document's resolution.
  EXPECT_DOUBLE_EQ(QVDocGetDensityX(tiles[0].document), 30.0);
  GDStackDocCtrlr::releaseTileDocs(tiles);
  QVImageRelease(whole);
  doc->Release();
  QVImageRelease(photo);
}

TEST(TileDocs, CountedTilesEachWrappedOnItsOwn) {
  QVImageRef photo = Gradient(300, 200);
  GDStackDocCtrlr* doc = Doc(photo, 100, 30);
  GDStackCtrlr* stack = doc->cropStackCtrlr();
  GDStackBundleTiling* tiling = stack->tilingBundle();
  GDStackBundleGalleryWrap* wrap = stack->galleryWrapBundle();
  doc->setTilingEnabled(true);
  tiling->setUseTileCount(true);
  tiling->setTileCols(3);
  tiling->setTileRows(2);
  wrap->setEnabled(true);
  wrap->setThickness(64, kTilePixels);
  // With tiles on, the picture itself is not wrapped.
  EXPECT_FALSE(stack->wrapApplies());
  EXPECT_EQ(doc->filteredImageRectAt100().width, 300.0f);
  std::vector<GDStackDocCtrlr::TileDocInfo> tiles;
  ASSERT_EQ(doc->createTileDocs(nullptr, tiles, nullptr), 0);
  ASSERT_EQ(tiles.size(), 6u);
  for (const auto& t : tiles) {
    QVImageRef image = TileImage(t);
    EXPECT_EQ(QVImageGetWidth(image), 100 + 2 * 64);
    EXPECT_EQ(QVImageGetHeight(image), 100 + 2 * 64);
  }
  // The tile's middle is its cut of the picture; the wrap is on again afterwards.
  QVImageRef whole = nullptr;
  wrap->setEnabled(false);
  ASSERT_EQ(doc->createImage(&whole, nullptr), 0);
  wrap->setEnabled(true);
  EXPECT_EQ(Pixels(TileImage(tiles[4]), {64, 64, 100, 100}), Pixels(whole, {100, 100, 100, 100}));
  EXPECT_TRUE(wrap->enabled());
  GDStackDocCtrlr::releaseTileDocs(tiles);
  QVImageRelease(whole);
  doc->Release();
  QVImageRelease(photo);
}

// A flat 8-bit picture of the grey value (one reference).
QVImageRef Flat(int w, int h, uint8_t grey) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  const std::vector<uint8_t> p(size_t(w) * h * 3, grey);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 2, p.data(), int64_t(w) * 3), 0);
  return image;
}

// The screen's grid: the tiles at the render's scale, each outline a white line two pixels wide
// centred on the tile's edge with a black pixel either side, neighbours the overlap apart, or left
// to a view that draws the outlines itself; the grid left out when the overlays are hidden or
// tiling is off.
TEST(TileDocs, TheScreenRenderDrawsTheGridAtItsScale) {
  // 600 x 400 output pixels, tiles of 240 x 300 with a 15 pixel overlap: at half size tiles of
  // 120 x 150 every 112.5 x 142.5 pixels, so the left edge of the second column lies at 113 and
  // the right edge of the first at 120.
  QVImageRef photo = Gradient(300, 200);
  GDStackDocCtrlr* doc = Doc(photo, 200, 30);
  ASSERT_NE(doc, nullptr);
  GDStackCtrlr* stack = doc->cropStackCtrlr();
  doc->setTilingEnabled(true);
  stack->tilingBundle()->setTileOverlap(0.5, kTileInches);
  QVImageRef shown = Flat(300, 200, 128);
  QVImageRef drawn = nullptr;
  ASSERT_EQ(stack->createScreenImage(shown, 0.5, 1.0, &drawn), 0);
  ASSERT_NE(drawn, nullptr);
  ASSERT_EQ(QVImageGetWidth(drawn), 300);
  ASSERT_EQ(QVImageGetHeight(drawn), 200);
  std::vector<uint8_t> p(300 * 200 * 3);
  ASSERT_EQ(QVImageRead(drawn, {0, 0, 300, 200}, 0, 2, p.data(), 300 * 3), 0);
  const auto at = [&p](int x, int y) { return int(p[(size_t(y) * 300 + x) * 3]); };
  const struct {
    int x, y, value;
    const char* what;
  } points[] = {
      {50, 0, 255, "the top edge, cut to the picture"},     {50, 1, 0, "below the top edge"},
      {50, 2, 128, "inside the first tile"},                {111, 60, 0, "left of the second column's edge"},
      {112, 60, 255, "the second column's left edge"},      {113, 60, 255, "the second column's left edge"},
      {114, 60, 0, "right of the second column's edge"},    {116, 60, 128, "inside the overlap strip"},
      {118, 60, 0, "left of the first column's right edge"}, {119, 60, 255, "the first column's right edge"},
      {120, 60, 255, "the first column's right edge"},      {121, 60, 0, "right of the first column's right edge"},
      {122, 60, 128, "inside the second tile"},             {60, 142, 255, "the second row's top edge"},
      {60, 150, 255, "the first row's bottom edge"},        {60, 146, 128, "inside the row overlap"},
      {299, 100, 255, "the right edge of the last column, cut"},
  };
  for (const auto& point : points) EXPECT_EQ(at(point.x, point.y), point.value) << point.what;
  QVImageRelease(drawn);

  // The lines left for the view to draw itself: the picture as it came, and the tiles' outlines
  // at the scale, each cut to the picture.
  ASSERT_EQ(stack->createScreenImage(shown, 0.5, 1.0, &drawn, false), 0);
  EXPECT_EQ(drawn, shown);
  QVImageRelease(drawn);
  const std::vector<_QVRectF> outlines = stack->screenOutlines(300, 200, 0.5);
  const _QVRectF expected[] = {{0, 0, 120, 150},       {112.5f, 0, 120, 150},       {225, 0, 75, 150},
                               {0, 142.5f, 120, 57.5f}, {112.5f, 142.5f, 120, 57.5f}, {225, 142.5f, 75, 57.5f}};
  ASSERT_EQ(outlines.size(), 6u);
  for (size_t i = 0; i < outlines.size(); ++i) {
    EXPECT_FLOAT_EQ(outlines[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(outlines[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(outlines[i].width, expected[i].width) << i;
    EXPECT_FLOAT_EQ(outlines[i].height, expected[i].height) << i;
  }

  // Hidden (the crop tool), or with tiling off: the picture as it came.
  stack->setShowOverlays(false);
  ASSERT_EQ(stack->createScreenImage(shown, 0.5, 1.0, &drawn), 0);
  EXPECT_EQ(drawn, shown);
  QVImageRelease(drawn);
  EXPECT_TRUE(stack->screenOutlines(300, 200, 0.5).empty());
  stack->setShowOverlays(true);
  doc->setTilingEnabled(false);
  ASSERT_EQ(stack->createScreenImage(shown, 0.5, 1.0, &drawn), 0);
  EXPECT_EQ(drawn, shown);
  QVImageRelease(drawn);
  EXPECT_EQ(stack->createScreenImage(nullptr, 0.5, 1.0, &drawn), 1005);

  QVImageRelease(shown);
  doc->Release();
  QVImageRelease(photo);
}

TEST(TileDocs, RefusalsAndACancelLeaveNoTiles) {
  QVImageRef photo = Gradient(60, 40);
  GDStackDocCtrlr* doc = Doc(photo, 100, 30);
  GDStackBundleTiling* tiling = doc->cropStackCtrlr()->tilingBundle();
  doc->setTilingEnabled(true);
  tiling->setUseTileCount(true);
  // More than 4096 tiles are refused.
  tiling->setTileCols(100);
  tiling->setTileRows(100);
  std::vector<GDStackDocCtrlr::TileDocInfo> tiles;
  EXPECT_EQ(doc->createTileDocs(nullptr, tiles, nullptr), 1005);
  EXPECT_TRUE(tiles.empty());
  // A cancelled progress ends the cut with 1007 and the list it filled is emptied.
  tiling->setTileCols(2);
  tiling->setTileRows(2);
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCancel(progress, true);
  EXPECT_EQ(doc->createTileDocs(nullptr, tiles, progress), 1007);
  EXPECT_TRUE(tiles.empty());
  QVProgressRelease(progress);
  // What the list held before is released first.
  ASSERT_EQ(doc->createTileDocs(nullptr, tiles, nullptr), 0);
  EXPECT_EQ(tiles.size(), 4u);
  ASSERT_EQ(doc->createTileDocs(nullptr, tiles, nullptr), 0);
  EXPECT_EQ(tiles.size(), 4u);
  GDStackDocCtrlr::releaseTileDocs(tiles);
  // A document of two layers is refused.
  ASSERT_EQ(doc->addLayer(QStringLiteral("second"), nullptr), 0);
  EXPECT_EQ(doc->createTileDocs(nullptr, tiles, nullptr), 1005);
  EXPECT_TRUE(tiles.empty());
  doc->Release();
  QVImageRelease(photo);
}

}  // namespace
