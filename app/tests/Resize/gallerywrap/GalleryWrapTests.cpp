// Gallery-wrap wings: Reflect mirrors the photo's edge strips pixel for pixel (corners both
// ways), Stretch spreads the outer quarter, Soft blurs, a tint mixes its colour in, an RGBA
// target gets opaque wings; the screen render's wings at its scale with the fold line; the
// bundle's thickness limits and settings; the bridge's pixel access,
// its wing cache, its typed dictionary values and its preferences.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <cmath>
#include <vector>

#include "GDBundleDocumentSize.h"
#include "GDFilterGalleryWrap.h"
#include "GDFilterGalleryWrapWings.h"
#include "GDStackBundleGalleryWrap.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "GDStackSettings.h"
#include "HMSettings.h"
#include "SettingsTestSupport.h"
#include "YBCustomDataSource.h"
#include "YBImageAccess.h"
#include "YBPrefsEx.h"
#include "YBUtils.h"

namespace {

// A picture of channels x depth whose pixels all differ (one reference).
QVImageRef Noise(int w, int h, int depth = 8, int channels = 3, int transparency = 0) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, depth, channels, kQVColorSpaceRGB, transparency,
                                     kQVImageDataSourceMemory, &image),
            0);
  const int bytes = depth / 8;
  std::vector<uint8_t> p(size_t(w) * h * channels * bytes);
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t((i * 7919 + (i >> 7) * 31) % 253);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, channels - 1, p.data(), int64_t(w) * channels * bytes), 0);
  return image;
}

// Samples of one image (interleaved, as wide as the plane bytes say).
struct Samples {
  int w = 0, h = 0, channels = 0, bytes = 1;
  std::vector<uint8_t> data;
  explicit Samples(QVImageRef image)
      : w(QVImageGetWidth(image)),
        h(QVImageGetHeight(image)),
        channels(QVImageGetNumPlanes(image)),
        bytes(QVImageGetPlaneBytes(image)),
        data(size_t(w) * h * channels * bytes) {
    EXPECT_EQ(QVImageRead(image, {0, 0, w, h}, 0, channels - 1, data.data(), int64_t(w) * channels * bytes), 0);
  }
  int at(int x, int y, int c) const {
    const size_t i = (size_t(y) * w + x) * channels + c;
    return bytes == 1 ? data[i] : int(data[i * 2]) | (int(data[i * 2 + 1]) << 8);
  }
};

// The mirror of a coordinate outside 0 .. n - 1 (the edge pixel repeated once).
int Mirror(int v, int n) { return v < 0 ? -v - 1 : v >= n ? 2 * n - 1 - v : v; }

QVImageRef Wrapped(QVImageRef source, float size, bool stretch, bool soft, std::vector<float> color = {0, 0, 0, 0}) {
  GDFilterGalleryWrap filter;
  filter.wrapSize = size;
  filter.stretch = stretch;
  filter.soft = soft;
  for (int i = 0; i < 4; ++i) filter.color[i] = color[size_t(i)];
  QVImageRef out = nullptr;
  EXPECT_EQ(filter.applyToCPUImage(source, &out), 0);
  return out;
}

TEST(GalleryWrap, ReflectMirrorsTheEdgeStripsPixelForPixel) {
  for (int depth : {8, 16}) {
    QVImageRef photo = Noise(90, 70, depth);
    QVImageRef out = Wrapped(photo, 40, false, false);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(QVImageGetWidth(out), 170);
    ASSERT_EQ(QVImageGetHeight(out), 150);
    const Samples in(photo), wrapped(out);
    int wrong = 0;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 170; ++x)
        for (int c = 0; c < 3; ++c)
          if (wrapped.at(x, y, c) != in.at(Mirror(x - 40, 90), Mirror(y - 40, 70), c)) ++wrong;
    EXPECT_EQ(wrong, 0) << depth << "-bit";
    QVImageRelease(out);
    QVImageRelease(photo);
  }
}

// A photo of one colour with an edge band of another, band pixels wide on every side.
QVImageRef Framed(int w, int h, int band, uint8_t inner, uint8_t edge) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint8_t> p(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool onEdge = x < band || y < band || x >= w - band || y >= h - band;
      for (int c = 0; c < 3; ++c) p[(size_t(y) * w + x) * 3 + c] = onEdge ? edge : inner;
    }
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 2, p.data(), int64_t(w) * 3), 0);
  return image;
}

TEST(GalleryWrap, StretchSpreadsTheOuterQuarterAndSoftBlurs) {
  // Wings 20 thick: Stretch takes a 5-pixel strip (20 x 0.25 + 0.5), which lies in the 5-pixel
  // band, so its wings are all the band's colour; Reflect shows the inside beyond the band.
  QVImageRef photo = Framed(80, 60, 5, 200, 40);
  QVImageRef stretched = Wrapped(photo, 20, true, false);
  QVImageRef reflected = Wrapped(photo, 20, false, false);
  const Samples s(stretched), r(reflected);
  int notBand = 0;
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x)
      if ((x < 20 || y < 20 || x >= s.w - 20 || y >= s.h - 20) && s.at(x, y, 0) != 40) ++notBand;
  EXPECT_EQ(notBand, 0);
  EXPECT_EQ(r.at(2, 40, 0), 200);  // 18 pixels out: the photo 18 pixels in
  EXPECT_EQ(r.at(17, 40, 0), 40);
  // Soft blurs the wings (the band's edge inside the wing becomes a ramp), never the photo.
  QVImageRef soft = Wrapped(photo, 20, false, true);
  const Samples f(soft);
  EXPECT_GT(f.at(14, 40, 0), 40);
  EXPECT_LT(f.at(14, 40, 0), 200);
  for (int x = 20; x < 100; ++x) EXPECT_EQ(f.at(x, 40, 0), r.at(x, 40, 0)) << x;
  // A blur of one colour is that colour everywhere, edges included.
  YBImageTile flat;
  ASSERT_EQ(flat.init(YBScene{1, 1, 0, 0, 13, 9}, 3, 2, false), 0);
  ASSERT_EQ(flat.realloc(), 0);
  flat.fill(0x5A);
  ASSERT_EQ(YBCustomDataSource::BoxBlur(flat, 5), 0);
  int changed = 0;
  for (int i = 0; i < 13 * 9 * 3 * 2; ++i) changed += flat.bits()[i] != 0x5A;
  EXPECT_EQ(changed, 0);
  for (QVImageRef i : {photo, stretched, reflected, soft}) QVImageRelease(i);
}

TEST(GalleryWrap, TintMixesItsColourIntoTheWingsOnly) {
  QVImageRef photo = Framed(80, 60, 2, 100, 100);
  for (int depth : {8, 16}) {
    QVImageRef source = photo;
    if (depth == 16) {
      source = nullptr;
      ASSERT_EQ(QVImageCreateWithParams2({0, 0, 80, 60}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &source),
                0);
      std::vector<uint16_t> p(80 * 60 * 3, 25700);
      ASSERT_EQ(QVImageWrite(source, {0, 0, 80, 60}, 0, 2, p.data(), 80 * 6), 0);
    }
    QVImageRef out = Wrapped(source, 16, false, false, {1.0f, 0.0f, 0.0f, 0.5f});
    const Samples s(out);
    const double maximum = depth == 8 ? 255 : 65535, value = depth == 8 ? 100 : 25700;
    EXPECT_EQ(s.at(3, 30, 0), int(value * 0.5 + maximum * 0.5 + 0.5)) << depth;
    EXPECT_EQ(s.at(3, 30, 1), int(value * 0.5 + 0.5)) << depth;
    EXPECT_EQ(s.at(50, 30, 0), int(value)) << depth;  // the photo stays as it is
    QVImageRelease(out);
    if (source != photo) QVImageRelease(source);
  }
  // An alpha of 0 tints nothing.
  QVImageRef none = Wrapped(photo, 16, false, false, {1.0f, 1.0f, 1.0f, 0.0f});
  EXPECT_EQ(Samples(none).at(3, 30, 0), 100);
  QVImageRelease(none);
  QVImageRelease(photo);
}

// The screen's road at scale 1 gives the full-size road's pixels for Reflect; with Stretch a wing
// pixel d outside an edge shows the photo's pixel a quarter of that inside.
TEST(GalleryWrap, TheScreensRoadMatchesTheFullSizeRoadAtScaleOne) {
  for (int depth : {8, 16}) {
    QVImageRef photo = Noise(70, 50, depth);
    QVImageRef full = Wrapped(photo, 24, false, false);
    GDFilterGalleryWrapWings wings;
    wings.wrapSize = 24;
    QVImageRef shown = nullptr;
    ASSERT_EQ(wings.previewImage(photo, &shown), 0);
    const Samples a(full), b(shown);
    ASSERT_EQ(b.w, a.w);
    ASSERT_EQ(b.h, a.h);
    EXPECT_EQ(a.data, b.data) << depth << "-bit";
    QVImageRelease(shown);
    QVImageRelease(full);
    QVImageRelease(photo);
  }
  QVImageRef photo = Noise(70, 50);
  GDFilterGalleryWrapWings stretched;
  stretched.wrapSize = 20;
  stretched.stretch = true;
  QVImageRef shown = nullptr;
  ASSERT_EQ(stretched.previewImage(photo, &shown), 0);
  const Samples in(photo), out(shown);
  for (int d : {1, 4, 5, 13, 20})  // left wing, row 30 of the photo
    EXPECT_EQ(out.at(20 - d, 50, 0), in.at((d - 1) / 4, 30, 0)) << d;
  QVImageRelease(shown);
  QVImageRelease(photo);
}

TEST(GalleryWrap, AnRGBATargetGetsOpaqueWings) {
  QVImageRef photo = Noise(40, 30, 8, 4, 1);
  QVImageRef out = Wrapped(photo, 10, false, false);
  const Samples s(out);
  for (int x : {0, 5, 9, 55, 59}) EXPECT_EQ(s.at(x, 2, 3), 255) << x;
  QVImageRelease(out);
  QVImageRelease(photo);
}

QVRef<GDStackBundleGalleryWrap> NewWrap(double w, double h, double ppi) {
  EXPECT_EQ(GDStackCtrlr::registerKinds(), 0);
  QVRef<GDStackBundleGalleryWrap> wrap(static_cast<GDStackBundleGalleryWrap*>(
      GDStackBundleGalleryWrap::create(QStringLiteral("bundle_gallery_wrap_resize"))));
  wrap->setDocInfoForTesting({ppi, kQVDensityPerInch, w, h});
  return wrap;
}

TEST(GalleryWrap, ThicknessLimitsMethodsAndSettings) {
  const struct {
    const char* what;
    double w, h, value;
    TileUnits units;
    double expected;
  } cases[] = {{"2 in at 300 ppi", 6000, 4000, 2, kTileInches, 600},
               {"10 px is 64", 6000, 4000, 10, kTilePixels, 64},
               {"a 50 px side allows 49", 80, 50, 500, kTilePixels, 49},
               {"5000 px on 4000 is 3999", 6000, 4000, 5000, kTilePixels, 3999}};
  for (const auto& c : cases) {
    QVRef<GDStackBundleGalleryWrap> wrap = NewWrap(c.w, c.h, 300);
    wrap->setThickness(c.value, c.units);
    EXPECT_NEAR(wrap->thickness(kTilePixels), c.expected, 1e-6) << c.what;
  }
  QVRef<GDStackBundleGalleryWrap> wrap = NewWrap(6000, 4000, 300);
  EXPECT_TRUE(wrap->isDefault());
  EXPECT_NEAR(wrap->thickness(kTileInches), 2.0, 1e-9);
  const struct {
    int method;
    bool stretch, soft;
    GalleryWrapMethod stored;
  } methods[] = {{0, false, false, kGalleryWrapReflect}, {1, false, true, kGalleryWrapReflectSoft},
                 {2, true, false, kGalleryWrapStretch},  {3, true, true, kGalleryWrapStretchSoft},
                 {7, false, false, kGalleryWrapReflect}, {-1, false, false, kGalleryWrapReflect}};
  for (const auto& m : methods) {
    wrap->setMethod(m.method);
    EXPECT_EQ(wrap->method(), m.stored) << m.method;
    EXPECT_EQ(wrap->stretches(), m.stretch) << m.method;
    EXPECT_EQ(wrap->softens(), m.soft) << m.method;
  }
  // Colours are held within 0 .. 1; the settings read back; an archive without a thickness is
  // 0 pixels, read as 64.
  wrap->setMethod(3);
  wrap->setOverlayColor(0.2, 1.7, -3, 0.5);
  double color[4];
  wrap->overlayColor(color);
  EXPECT_EQ(color[1], 1.0);
  EXPECT_EQ(color[2], 0.0);
  CFDictionaryRef info = wrap->createInfo();
  QVRef<GDStackBundleGalleryWrap> back = NewWrap(6000, 4000, 300);
  ASSERT_EQ(back->reloadInfo(info), 0);
  CFRelease(info);
  EXPECT_EQ(back->method(), kGalleryWrapStretchSoft);
  double backColor[4];
  back->overlayColor(backColor);
  EXPECT_DOUBLE_EQ(backColor[0], 0.2);
  EXPECT_DOUBLE_EQ(backColor[3], 0.5);
  CFDictionaryRef bare = back->createInfo();
  CFMutableDictionaryRef emptied = CFDictionaryCreateMutableCopy(nullptr, 0, bare);
  CFRelease(bare);
  CFMutableDictionaryRef own =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(emptied, CFSTR("own"), own);
  CFRelease(own);
  ASSERT_EQ(back->reloadInfo(emptied), 0);
  CFRelease(emptied);
  EXPECT_EQ(back->storedThickness(), 0.0);
  EXPECT_EQ(back->thicknessUnits(), kTilePixels);
  EXPECT_NEAR(back->thickness(kTilePixels), 64, 1e-9);
}

TEST(GalleryWrap, AWrappedDocumentGrowsByTheWingsOnEverySide) {
  // 300 x 200 at 30 ppi: 2 in is 60 pixels, below the 64-pixel least.
  QVImageRef photo = Noise(300, 200, 16);
  GDBundleDocumentSize b(int64_t(64) << 30);
  b.setResizeData({kGDResizePercentage, kDimPercent, 100, 100});
  b.setDocResolution(30);
  b.setDocDensityUnits(kQVDensityPerInch);
  b.setCropEnabled(true);
  CFDataRef archive = GDStackSettings::createArchive(b);
  GDStackDocCtrlr* doc = nullptr;
  ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(photo, nullptr, archive, &doc), 0);
  CFRelease(archive);
  GDStackBundleGalleryWrap* wrap = doc->cropStackCtrlr()->galleryWrapBundle();
  wrap->setEnabled(true);
  EXPECT_EQ(doc->filteredImageRectAt100().width, 428.0f);
  EXPECT_EQ(doc->filteredImageRectAt100().height, 328.0f);
  QVImageRef out = nullptr;
  ASSERT_EQ(doc->createImage(&out, nullptr), 0);
  EXPECT_EQ(QVImageGetWidth(out), 428);
  EXPECT_EQ(QVImageGetHeight(out), 328);
  QVImageRelease(out);
  // While the crop tool is active the wrap is left out.
  doc->setShowOverlays(false);
  EXPECT_EQ(doc->filteredImageRectAt100().width, 300.0f);
  doc->Release();
  QVImageRelease(photo);
}

// The screen render of a wrapped picture at half size: wings of half the thickness drawn as the
// screen road draws them, and the fold along the picture's edge: a white line two pixels wide
// centred on it with a black pixel either side, or left to a view that draws it itself. With tiles
// on the screen shows no wings.
TEST(GalleryWrap, TheScreenRenderWrapsAtItsScaleWithTheFoldLine) {
  QVImageRef photo = Noise(300, 200, 16);
  GDBundleDocumentSize b(int64_t(64) << 30);
  b.setResizeData({kGDResizePercentage, kDimPercent, 100, 100});
  b.setDocResolution(30);
  b.setDocDensityUnits(kQVDensityPerInch);
  b.setCropEnabled(true);
  CFDataRef archive = GDStackSettings::createArchive(b);
  GDStackDocCtrlr* doc = nullptr;
  ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(photo, nullptr, archive, &doc), 0);
  CFRelease(archive);
  GDStackCtrlr* stack = doc->cropStackCtrlr();
  stack->galleryWrapBundle()->setEnabled(true);
  ASSERT_EQ(stack->galleryWrapBundle()->thicknessPixels(), 64);
  QVImageRef shown = Noise(150, 100);
  QVImageRef drawn = nullptr;
  ASSERT_EQ(stack->createScreenImage(shown, 0.5, 1.0, &drawn), 0);
  GDFilterGalleryWrapWings wings;
  wings.wrapSize = 64;
  wings.scaleFactor = 0.5f;
  QVImageRef road = nullptr;
  ASSERT_EQ(wings.previewImage(shown, &road), 0);
  const Samples out(drawn), plain(road);
  ASSERT_EQ(out.w, 150 + 2 * 32);
  ASSERT_EQ(out.h, 100 + 2 * 32);
  // The fold's bands: [30, 34) from each edge of the picture at 32 and 182 (and 32, 132 down).
  const auto inFold = [](int v, int far) { return (v >= 30 && v < 34) || (v >= far - 2 && v < far + 2); };
  int differing = 0;
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      const bool fold =
          (inFold(x, 182) && y >= 30 && y < 134) || (inFold(y, 132) && x >= 30 && x < 184);
      if (!fold && out.at(x, y, 0) != plain.at(x, y, 0)) ++differing;
    }
  EXPECT_EQ(differing, 0) << "away from the fold the screen road's pixels";
  const struct {
    int x, y, value;
  } fold[] = {{30, 80, 0}, {31, 80, 255}, {32, 80, 255}, {33, 80, 0}, {181, 80, 255}, {183, 80, 0},
              {100, 31, 255}, {100, 133, 0}};
  for (const auto& f : fold)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(out.at(f.x, f.y, c), f.value) << f.x << "," << f.y;
  // The fold left for the view to draw itself: the screen road's pixels, and the fold's rectangle.
  QVImageRelease(drawn);
  ASSERT_EQ(stack->createScreenImage(shown, 0.5, 1.0, &drawn, false), 0);
  EXPECT_EQ(Samples(drawn).data, plain.data);
  const std::vector<_QVRectF> outlines = stack->screenOutlines(150, 100, 0.5);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(outlines[0].x, 32.0f);
  EXPECT_EQ(outlines[0].y, 32.0f);
  EXPECT_EQ(outlines[0].width, 150.0f);
  EXPECT_EQ(outlines[0].height, 100.0f);
  QVImageRelease(road);
  QVImageRelease(drawn);

  // Tiles are wrapped each on its own: the screen shows the picture without wings.
  doc->setTilingEnabled(true);
  ASSERT_EQ(stack->createScreenImage(shown, 0.5, 1.0, &drawn), 0);
  EXPECT_EQ(QVImageGetWidth(drawn), 150);
  QVImageRelease(drawn);
  QVImageRelease(shown);
  doc->Release();
  QVImageRelease(photo);
}

TEST(WingBridge, PixelAccessCutsAndRefuses) {
  QVImageRef source = Noise(20, 10);
  QVImageRef target = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 12, 8}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &target), 0);
  YBImageAccess access;
  EXPECT_EQ(access.init(nullptr, target), 1005);
  ASSERT_EQ(access.init(source, target), 0);
  EXPECT_EQ(access.mergedChannelCount(), 3);
  YBImageTile tile;
  ASSERT_EQ(tile.init(YBScene{1, 1, 8, 2, 10, 3}, 1, 1, false), 0);
  ASSERT_EQ(tile.realloc(), 0);
  tile.fill(77);
  EXPECT_EQ(access.writeTargetChannel(access.targetCount(), tile), 1005);
  // Past the right edge: cut to the image's width.
  ASSERT_EQ(access.writeTargetChannel(1, tile), 0);
  const Samples t(target);
  EXPECT_EQ(t.at(11, 3, 1), 77);
  EXPECT_EQ(t.at(7, 3, 1), 0);
  EXPECT_EQ(t.at(11, 3, 0), 0);
  QVImageRelease(target);
  QVImageRelease(source);
  // An RGBA source gives three colour channels.
  QVImageRef rgba = Noise(8, 8, 8, 4, 1);
  YBImageAccess four;
  ASSERT_EQ(four.init(rgba, rgba), 0);
  EXPECT_EQ(four.mergedChannelCount(), 3);
  QVImageRelease(rgba);
}

TEST(WingBridge, WingCacheKeepsAValueSetTwiceAndRebuildsOnAChange) {
  QVImageRef source = Noise(50, 40);
  QVImageRef target = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 70, 60}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &target), 0);
  YBCustomDataSource bridge;
  ASSERT_EQ(bridge.Init(50, 40, source, target), 0);
  bridge.setWrapMethod(kGalleryWrapReflect);
  bridge.setWrapSize(10);
  ASSERT_EQ(bridge.updateGalleryWingCache(1.0f, true), 0);
  const YBImageTile* first = bridge.wing(1.0f, YBCustomDataSource::kWingTop);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->pixelRect().width, 50);
  EXPECT_EQ(first->pixelRect().height, 10);
  bridge.setWrapSize(10);
  EXPECT_EQ(bridge.wing(1.0f, YBCustomDataSource::kWingTop), first);
  bridge.setOverlayColor(0, 0, 0, 0.5f);
  EXPECT_EQ(bridge.wing(1.0f, YBCustomDataSource::kWingTop), nullptr);
  // At most eight levels are kept.
  for (int level = 1; level <= 10; ++level) ASSERT_EQ(bridge.updateGalleryWingCache(float(level), false), 0) << level;
  EXPECT_EQ(bridge.cachedLevels(), YBCustomDataSource::kMaxCachedLevels);
  // A 32-bit target is refused at the first strip.
  QVImageRef floats = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2({0, 0, 70, 60}, 32, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &floats), 0);
  YBCustomDataSource wide;
  ASSERT_EQ(wide.Init(50, 40, source, floats), 0);
  wide.setWrapMethod(kGalleryWrapReflect);
  wide.setWrapSize(10);
  EXPECT_EQ(wide.writeGalleryWings(), 1005);
  QVImageRelease(floats);
  QVImageRelease(target);
  QVImageRelease(source);
}

TEST(WingBridge, TypedDictionaryValues) {
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  YBUtils::CFDictionaryAddInteger(d, CFSTR("i"), 5);
  YBUtils::CFDictionaryAddReal(d, CFSTR("r"), 5.0);
  YBUtils::CFDictionaryAddBoolean(d, CFSTR("b"), true);
  YBUtils::CFDictionaryAddInteger(d, CFSTR("i"), 9);  // a present key keeps its value
  EXPECT_EQ(YBUtils::CFDictionaryGetInteger(d, CFSTR("i"), -1), 5);
  EXPECT_EQ(YBUtils::CFDictionaryGetReal(d, CFSTR("i"), -1.0), -1.0);
  EXPECT_EQ(YBUtils::CFDictionaryGetInteger(d, CFSTR("r"), -1), -1);
  EXPECT_EQ(YBUtils::CFDictionaryGetReal(d, CFSTR("r"), -1.0), 5.0);
  EXPECT_TRUE(YBUtils::CFDictionaryGetBoolean(d, CFSTR("b")));
  EXPECT_FALSE(YBUtils::CFDictionaryGetBoolean(d, CFSTR("i")));
  CFRelease(d);
  const YBRect64 r = YBUtils::QVRect2VRect({3, 4, 10, 20});
  EXPECT_EQ(r.width(), 10);
  EXPECT_EQ(r.bottom, 24);
  EXPECT_FALSE(YBUtils::isRectEmpty(r));
  EXPECT_FALSE(YBUtils::isEqual(std::nan(""), 0, 1));
}

// The bridge's preferences: typed values under their keys, a missing key as the default and a
// missing string as "".
TEST(WingBridge, PreferencesInTheSettingsStore) {
  apptest::ConfigureEdition();
  ASSERT_NE(HMSettings::sharedInstance()->store(), nullptr);
  YBPrefsEx prefs;
  bool dontWarn = true;
  ASSERT_EQ(prefs.getBool(YBPrefsEx::kGalleryWrapPreviewDontWarn, dontWarn, false), 0);
  EXPECT_FALSE(dontWarn);
  ASSERT_EQ(prefs.putBool(YBPrefsEx::kGalleryWrapPreviewDontWarn, true), 0);
  ASSERT_EQ(prefs.getBool(YBPrefsEx::kGalleryWrapPreviewDontWarn, dontWarn, false), 0);
  EXPECT_TRUE(dontWarn);
  int number = 0;
  double real = 0;
  QString text = "x";
  prefs.putInt("WingBridgeTestInt", 7);
  prefs.putFloat("WingBridgeTestReal", 2.5);
  prefs.getInt("WingBridgeTestInt", number, 0);
  prefs.getFloat("WingBridgeTestReal", real, 0);
  prefs.getString("WingBridgeTestAbsent", text);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(real, 2.5);
  EXPECT_TRUE(text.isEmpty());
  EXPECT_FALSE(text.isNull());
}

}  // namespace
