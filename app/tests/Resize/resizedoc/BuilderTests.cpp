// The resize document builder as an object: what it refuses, a one-layer document's layer
// becoming the resize layer with its properties, settings loaded or merged after the build,
// settings records by usage, a photo file loaded through the application's photo builder, layered
// documents resized whole (flattened) or refused, stand-alone resize layers, and the processor
// limit a build gives its layer's render.
#include <gtest/gtest.h>

#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <vector>

#include "GDBundleDocumentSize.h"
#include "GDFilterResize.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "GDStackLayer.h"
#include "GDStackSettings.h"
#include "QVCoreStackLayer.h"
#include "QVLayer.h"
#include "QVNDPresetWrapper.h"
#include "QVPhotoLocationFactory.h"
#include "QVProcess.h"
#include "QVQtPath.h"

namespace {

QVImageRef BuilderPixels(int w, int h, int depth = 8) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, depth, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint8_t> p(size_t(w) * h * 3 * (depth / 8), 90);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 2, p.data(), int64_t(w) * 3 * (depth / 8)), 0);
  return image;
}

// A resize settings archive of a percentage (one reference).
CFDataRef BuilderPercent(double percent) {
  GDBundleDocumentSize bundle;
  bundle.setResizeData({kGDResizePercentage, kDimPercent, percent, percent});
  bundle.setAlgorithm(kGDAlgorithmBicubic);
  return GDStackSettings::createArchive(bundle);
}

QByteArray BuilderArchiveOf(GDStackDocCtrlr& doc) {
  CFDataRef data = nullptr;
  EXPECT_EQ(doc.createPresetArchive(data), 0);
  const QByteArray bytes =
      data ? QByteArray(reinterpret_cast<const char*>(CFDataGetBytePtr(data)), int(CFDataGetLength(data)))
           : QByteArray();
  if (data) CFRelease(data);
  return bytes;
}

TEST(DocBuilder, WhatABuildRefusesHandsOutNoDocument) {
  QVImageRef pixels = BuilderPixels(20, 10);
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVDocRef two = QVDocCreateWithParams({0, 0, 20, 10}, kQVColorSpaceRGB, 8, 3, 1, 300, 300);
  for (int i = 0; i < 2; ++i)
    QVLayerSetImage(QVDocAddLayerParams(two, CFSTR("L"), {0, 0, 20, 10}, true, 0, 0, -1), pixels);
  CFDataRef zero = BuilderPercent(0);
  const struct {
    const char* what;
    QVImageRef image;
    QVColorProfileRef profile;
    QVDocRef doc;
    CFDataRef settings;
    int expected;
  } cases[] = {{"nothing", nullptr, nullptr, nullptr, nullptr, 1026},
               {"an image without profile", pixels, nullptr, nullptr, nullptr, 1026},
               {"a profile without image", nullptr, srgb, nullptr, nullptr, 1026},
               {"two layers", nullptr, nullptr, two, nullptr, 1003},
               {"a size of 0 %", pixels, srgb, nullptr, zero, 1029}};
  for (const auto& c : cases) {
    GDStackDocBuilder builder;
    builder.setImage(c.image);
    builder.setColorProfile(c.profile);
    builder.setDoc(c.doc);
    builder.setPhotoSettings(c.settings);
    GDStackDocCtrlr* doc = reinterpret_cast<GDStackDocCtrlr*>(0x1);
    EXPECT_EQ(builder.createDocCtrlr(doc), c.expected) << c.what;
    EXPECT_EQ(doc, nullptr) << c.what;
  }
  GDStackDocBuilder valid;
  valid.setDoc(two);
  EXPECT_TRUE(valid.isValidDepthAndColor());
  EXPECT_FALSE(valid.isPartiallyLoaded());
  EXPECT_FALSE(GDStackDocBuilder().isValidDepthAndColor());
  CFRelease(zero);
  QVDocRelease(two);
  QVColorProfileRelease(srgb);
  QVImageRelease(pixels);
}

TEST(DocBuilder, AOneLayerDocumentsLayerLendsTheResizeLayerItsProperties) {
  QVImageRef pixels = BuilderPixels(40, 30, 16);
  QVDocRef one = QVDocCreateWithParams({0, 0, 40, 30}, kQVColorSpaceRGB, 16, 3, 1, 300, 300);
  QVLayerRef source = QVDocAddLayerParams(one, CFSTR("Sky"), {0, 0, 40, 30}, true, 0, 0, -1);
  QVLayerSetImage(source, pixels);
  QVLayerSetOpacity(source, 128);
  QVLayerSetVisible(source, 0);
  CFDataRef twice = BuilderPercent(200);

  GDStackDocBuilder builder;
  builder.setDoc(one);
  builder.setPath(QStringLiteral("/photos/IMG_7.tif"));
  builder.setPhotoSettings(twice);
  GDStackDocCtrlr* raw = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(raw), 0);
  QVRef<GDStackDocCtrlr> doc(raw);
  ASSERT_EQ(doc->numLayers(), 1);
  QVCoreStackLayer* layer = doc->layerAtIndex(0);
  ASSERT_NE(dynamic_cast<GDStackLayer*>(layer), nullptr);
  EXPECT_EQ(layer->name(), QStringLiteral("Sky"));
  EXPECT_FLOAT_EQ(layer->opacity(), 128.0f / 255.0f);
  EXPECT_FALSE(layer->visible());
  EXPECT_EQ(doc->path(), QStringLiteral("/photos/IMG_7.tif"));
  EXPECT_EQ(doc->canvasRect100().width, 40);
  EXPECT_EQ(doc->outputBounds().width, 80);
  EXPECT_EQ(doc->outputBounds().height, 60);

  // Merged after the build instead of built in: the same document.
  GDStackDocBuilder merging;
  merging.setDoc(one);
  merging.setPath(QStringLiteral("/photos/IMG_7.tif"));
  merging.setPhotoSettings(twice);
  merging.setMergeSettings(true);
  raw = nullptr;
  ASSERT_EQ(merging.createDocCtrlr(raw), 0);
  QVRef<GDStackDocCtrlr> merged(raw);
  EXPECT_EQ(merged->outputBounds().width, 80);
  EXPECT_EQ(BuilderArchiveOf(*merged.get()), BuilderArchiveOf(*doc.get()));

  // A nameless layer is named after the file.
  QVLayerSetName(source, CFSTR(""));
  GDStackDocBuilder nameless;
  nameless.setDoc(one);
  nameless.setPath(QStringLiteral("/photos/IMG_7.tif"));
  raw = nullptr;
  ASSERT_EQ(nameless.createDocCtrlr(raw), 0);
  EXPECT_EQ(raw->layerAtIndex(0)->name(), QStringLiteral("IMG_7.tif"));
  EXPECT_EQ(raw->outputBounds().width, 40);
  raw->Release();
  CFRelease(twice);
  QVDocRelease(one);
  QVImageRelease(pixels);
}

// A layer of a colour over part of a document (one reference).
QVImageRef BuilderColour(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint8_t> p(size_t(w) * h * 3);
  for (size_t i = 0; i < p.size(); i += 3) p[i] = r, p[i + 1] = g, p[i + 2] = b;
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 2, p.data(), int64_t(w) * 3), 0);
  return image;
}

// The rendered pixel at (x, y), 16-bit RGB.
std::vector<uint16_t> BuilderPixelAt(QVImageRef image, int x, int y) {
  std::vector<uint16_t> p(3);
  EXPECT_EQ(QVImageRead(image, {x, y, 1, 1}, 0, 2, p.data(), 6), 0);
  return p;
}

TEST(DocBuilder, ALayeredDocumentIsResizedWholeOrRefused) {
  // Three layers, top first (index 0 is the top of the stack): blue over the bottom right quarter,
  // green over the right half, red under the whole. No composite kept: the builder blends them.
  QVDocRef three = QVDocCreateWithParams({0, 0, 40, 20}, kQVColorSpaceRGB, 8, 3, 1, 300, 300);
  const struct {
    _QVRect bounds;
    uint8_t r, g, b;
  } layers[] = {{{20, 10, 20, 10}, 0, 0, 255}, {{20, 0, 20, 20}, 0, 255, 0}, {{0, 0, 40, 20}, 255, 0, 0}};
  for (const auto& l : layers) {
    QVImageRef colour = BuilderColour(l.bounds.width, l.bounds.height, l.r, l.g, l.b);
    QVLayerSetImage(QVDocAddLayerParams(three, CFSTR("L"), l.bounds, true, 0, 0, -1), colour);
    QVImageRelease(colour);
  }
  CFDataRef twice = BuilderPercent(200);
  const struct {
    const char* what;
    const char* path;
    bool flatten, settings;
    int expected;
  } cases[] = {{"a layered TIFF", "/photos/layers.tif", false, true, 1003},
               {"an image editor's file without settings", "/photos/layers.psd", false, false, 1003},
               {"an image editor's file with settings", "/photos/layers.psd", false, true, 0},
               {"a layered TIFF asked for flattened", "/photos/layers.tif", true, true, 0}};
  for (const auto& c : cases) {
    GDStackDocBuilder builder;
    builder.setDoc(three);
    builder.setPath(QString::fromUtf8(c.path));
    builder.setFlatten(c.flatten);
    builder.setPhotoSettings(c.settings ? twice : nullptr);
    GDStackDocCtrlr* raw = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(raw), c.expected) << c.what;
    if (c.expected) {
      EXPECT_EQ(raw, nullptr) << c.what;
      continue;
    }
    QVRef<GDStackDocCtrlr> doc(raw);
    EXPECT_TRUE(builder.flatten()) << c.what;
    ASSERT_EQ(doc->numLayers(), 1) << c.what;
    EXPECT_EQ(doc->layerAtIndex(0)->name(), QFileInfo(QString::fromUtf8(c.path)).fileName()) << c.what;
    QVImageRef out = nullptr;
    ASSERT_EQ(doc->createImage(&out, nullptr), 0) << c.what;
    EXPECT_EQ(QVImageGetWidth(out), 80) << c.what;
    EXPECT_EQ(QVImageGetHeight(out), 40) << c.what;
    // Every layer is in the render: red at the left, green at the top right, blue at the bottom right.
    const std::vector<uint16_t> left = BuilderPixelAt(out, 10, 20), top = BuilderPixelAt(out, 70, 5),
                                bottom = BuilderPixelAt(out, 70, 35);
    // (In the working space, ProPhoto: each colour's own channel is its largest by far.)
    EXPECT_GT(left[0], std::max(left[1], left[2]) + 10000) << c.what;
    EXPECT_GT(top[1], std::max(top[0], top[2]) + 10000) << c.what;
    EXPECT_GT(bottom[2], std::max(bottom[0], bottom[1]) + 10000) << c.what;
    QVImageRelease(out);
  }
  EXPECT_EQ(QVDocGetLayerCount(three), 3);  // the caller's document is left as it was

  // A document of one layer or none is built as it is; the flag says afterwards whether an image
  // editor's file was taken as one composite (with settings, or without layers).
  QVImageRef red = BuilderColour(40, 20, 255, 0, 0);
  QVDocRef one = QVDocCreateWithParams({0, 0, 40, 20}, kQVColorSpaceRGB, 8, 3, 1, 300, 300);
  QVLayerSetImage(QVDocAddLayerParams(one, CFSTR("L"), {0, 0, 40, 20}, true, 0, 0, -1), red);
  QVDocRef none = QVDocCreateWithParams({0, 0, 40, 20}, kQVColorSpaceRGB, 8, 3, 1, 300, 300);
  QVDocSetCompositeImage(none, red);
  const struct {
    const char* what;
    QVDocRef doc;
    const char* path;
    bool settings, flattened;
  } flags[] = {{"one layer with settings", one, "/photos/one.psd", true, true},
               {"one layer without settings", one, "/photos/one.psd", false, false},
               {"no layers", none, "/photos/flat.psb", false, true},
               {"a TIFF of no layers with settings", none, "/photos/flat.tif", true, false}};
  for (const auto& f : flags) {
    GDStackDocBuilder builder;
    builder.setDoc(f.doc);
    builder.setPath(QString::fromUtf8(f.path));
    builder.setPhotoSettings(f.settings ? twice : nullptr);
    GDStackDocCtrlr* raw = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(raw), 0) << f.what;
    QVRef<GDStackDocCtrlr> doc(raw);
    EXPECT_EQ(builder.flatten(), f.flattened) << f.what;
    EXPECT_EQ(doc->numLayers(), 1) << f.what;
  }
  QVDocRelease(one);
  QVDocRelease(none);
  QVImageRelease(red);
  CFRelease(twice);
  QVDocRelease(three);
}

// A layered file of an image editor loaded by the builder: refused as layers, resized whole when
// asked for flattened.
TEST(DocBuilder, ALayeredPhotoFileLoadedFlattenedIsResizedWhole) {
  const QString path = QStringLiteral(ZELK_TESTDATA_DIR "/psd/2layers.psd");
  CFDataRef twice = BuilderPercent(200);
  for (bool flatten : {false, true}) {
    QVPhotoLocation* location = nullptr;
    ASSERT_EQ(QVPhotoLocationFactory::initialize(QVQtPath(path), &location), 0);
    GDStackDocBuilder builder;
    builder.setFlatten(flatten);
    ASSERT_EQ(builder.loadDoc(location), 0);
    location->Release();
    ASSERT_NE(builder.doc(), nullptr);
    // No settings: layers are refused unless flattened.
    GDStackDocCtrlr* raw = nullptr;
    const int err = builder.createDocCtrlr(raw);
    if (!flatten && QVDocGetLayerCount(builder.doc()) >= 2) {
      EXPECT_EQ(err, 1003);
      continue;
    }
    ASSERT_EQ(err, 0) << flatten;
    QVRef<GDStackDocCtrlr> doc(raw);
    EXPECT_EQ(doc->outputBounds().width, 101) << flatten;  // the whole canvas, not its second layer's 85
    EXPECT_EQ(doc->outputBounds().height, 55) << flatten;
    ASSERT_EQ(doc->mergeArchive(doc->targetLayerIndex(), twice), 0);
    EXPECT_EQ(doc->outputBounds().width, 202) << flatten;
  }
  CFRelease(twice);
}

TEST(DocBuilder, SettingsRecordsGoWhereTheirUsageSays) {
  CFDataRef twice = BuilderPercent(200);
  const QByteArray bytes(reinterpret_cast<const char*>(CFDataGetBytePtr(twice)), int(CFDataGetLength(twice)));
  for (int usage : {0, 1, 2, 3, 4}) {
    GDStackDocBuilder builder;
    QVRef<QVNDPresetWrapper> record(new QVNDPresetWrapper(bytes, QStringLiteral("guid")));
    record->setUsage(usage);
    builder.loadSettings(record.get());
    builder.loadSettings(nullptr);
    EXPECT_EQ(builder.photoSettings() != nullptr, usage == 1) << usage;
    EXPECT_EQ(builder.preset() != nullptr, usage == 2) << usage;
    EXPECT_EQ(builder.style() != nullptr, usage == 3) << usage;
  }
  CFRelease(twice);
}

TEST(DocBuilder, APhotoFileIsLoadedAndBuiltWithTheSettingsGiven) {
  const QString path = QStringLiteral(ZELK_TESTDATA_DIR "/exiftool-images/Canon.jpg");
  QVPhotoLocation* location = nullptr;
  ASSERT_EQ(QVPhotoLocationFactory::initialize(QVQtPath(path), &location), 0);
  GDStackDocBuilder builder;
  EXPECT_EQ(builder.loadDoc(static_cast<QVPhotoLocation*>(nullptr)), 1005);
  ASSERT_EQ(builder.loadDoc(location), 0);
  location->Release();
  ASSERT_NE(builder.doc(), nullptr);
  EXPECT_EQ(builder.path(), path);
  EXPECT_EQ(builder.photoSettings(), nullptr);  // a file the catalogue has no record of
  CFDataRef triple = BuilderPercent(300);
  builder.setPhotoSettings(triple);
  CFRelease(triple);
  GDStackDocCtrlr* raw = nullptr;
  ASSERT_EQ(builder.createDocCtrlr(raw), 0);
  QVRef<GDStackDocCtrlr> doc(raw);
  EXPECT_EQ(doc->outputBounds().width, 24);  // 8 × 8 at 300 %
  EXPECT_EQ(doc->layerAtIndex(0)->name().isEmpty(), false);

  // A cancelled load answers 1007.
  QVProgressRef cancel = QVProgressCreate();
  QVProgressSetCancel(cancel, true);
  GDStackDocBuilder cancelled;
  cancelled.setCancelProgress(cancel);
  ASSERT_EQ(QVPhotoLocationFactory::initialize(QVQtPath(path), &location), 0);
  EXPECT_EQ(cancelled.loadDoc(location), 1007);
  location->Release();
  QVProgressRelease(cancel);

  const struct {
    int implementation;
    const char* name;
  } readers[] = {{1, "LibRaw"}, {2, "ImageIO"}, {3, "QVLumora"}, {4, "Adobe DNG SDK"}, {0, "Default"}, {9, "Default"}};
  for (const auto& r : readers) EXPECT_EQ(GDStackDocBuilder::readerName(r.implementation), r.name);
}

TEST(DocBuilder, AStandAloneResizeLayer) {
  QVCoreStackLayer* layer = reinterpret_cast<QVCoreStackLayer*>(0x1);
  EXPECT_EQ(GDStackDocBuilder::makeLayer(nullptr, nullptr, nullptr, layer), 1026);
  EXPECT_EQ(layer, nullptr);
  QVImageRef pixels = BuilderPixels(12, 9);
  ASSERT_EQ(GDStackDocBuilder::makeLayer(pixels, nullptr, nullptr, layer), 0);
  auto* resize = dynamic_cast<GDStackLayer*>(layer);
  ASSERT_NE(resize, nullptr);
  ASSERT_NE(resize->resizeCtrlr(), nullptr);
  ASSERT_NE(resize->resizeCtrlr()->baseImage(), nullptr);
  EXPECT_EQ(QVImageGetDepth(resize->resizeCtrlr()->baseImage()), 16);
  EXPECT_EQ(resize->resizeCtrlr()->baseImageRectAt100().width, 12);
  EXPECT_NE(resize->resizeCtrlr()->resizeGroup(), nullptr);
  layer->Release();
  QVImageRelease(pixels);
}

// A resize settings archive of a percentage rendered by an algorithm (one reference).
CFDataRef BuilderPercentBy(double percent, ResizeAlgorithm algorithm) {
  GDBundleDocumentSize bundle;
  bundle.setResizeData({kGDResizePercentage, kDimPercent, percent, percent});
  bundle.setAlgorithm(algorithm);
  return GDStackSettings::createArchive(bundle);
}

// 16-bit pixels with edges and a gradient, so that the enlargement's pixels say something.
QVImageRef BuilderTexture(int w, int h) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint16_t> p(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c)
        p[(size_t(y) * w + x) * 3 + c] = uint16_t(((x / 5 + y / 3) % 2 ? 52000 : 9000) + 300 * x + 97 * c * y);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 2, p.data(), int64_t(w) * 6), 0);
  return image;
}

TEST(DocBuilder, SettingsOfATurnedLayerTurnThePixelsTheyAreBuiltOver) {
  QVImageRef pixels = BuilderTexture(41, 29);
  QVColorProfileRef pro = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  // Settings made on the layer turned each way: 200 % of a crop that only fits the turned picture
  // where it was made, and a target of two dimensions.
  const struct {
    const char* what;
    QVMetaDataOrientation orientation;
    GDResizeType type;
  } cases[] = {{"a quarter clockwise", 6, kGDResizePercentage},
               {"a quarter anticlockwise", 8, kGDResizePercentage},
               {"a half", 3, kGDResizePercentage},
               {"upright", 1, kGDResizePercentage},
               {"a quarter, two dimensions", 6, kGDResizeDimensions}};
  for (const auto& c : cases) {
    QVRef<GDStackDocCtrlr> made(new GDStackDocCtrlr(pixels));
    ASSERT_EQ(made->rotate(c.orientation, false, false), 0) << c.what;
    if (c.type == kGDResizeDimensions)
      made->documentSize().setResizeData({kGDResizeDimensions, kDimPixels, 58, 40});
    else
      made->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 200, 200});
    made->documentSize().setCropRect({3, 7, 17, 11});
    CFDataRef archive = nullptr;
    ASSERT_EQ(made->createPresetArchive(archive), 0) << c.what;
    QVImageRef expected = nullptr;
    ASSERT_EQ(made->createImage(&expected, nullptr), 0) << c.what;

    // Built over the upright pixels with those settings: the same render.
    GDStackDocBuilder builder;
    builder.setImage(pixels);
    builder.setColorProfile(pro);
    builder.setPhotoSettings(archive);
    GDStackDocCtrlr* raw = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(raw), 0) << c.what;
    QVRef<GDStackDocCtrlr> built(raw);
    EXPECT_EQ(built->orientation(), made->orientation()) << c.what;
    QVImageRef out = nullptr;
    ASSERT_EQ(built->createImage(&out, nullptr), 0) << c.what;
    const _QVRect a = QVImageGetBounds(expected), b = QVImageGetBounds(out);
    ASSERT_EQ(a.width, b.width) << c.what;
    ASSERT_EQ(a.height, b.height) << c.what;
    std::vector<uint16_t> pa(size_t(a.width) * a.height * 3), pb(pa.size());
    EXPECT_EQ(QVImageRead(expected, a, 0, 2, pa.data(), int64_t(a.width) * 6), 0);
    EXPECT_EQ(QVImageRead(out, b, 0, 2, pb.data(), int64_t(b.width) * 6), 0);
    EXPECT_TRUE(pa == pb) << c.what;
    QVImageRelease(out);
    QVImageRelease(expected);
    CFRelease(archive);
  }
  QVColorProfileRelease(pro);
  QVImageRelease(pixels);
}

TEST(DocBuilder, TheThreadCountIsTheLayersProcessorLimitAndNeverChangesItsPixels) {
  QVImageRef pixels = BuilderTexture(61, 37);
  QVColorProfileRef pro = QVColorProfileCreateStandard(kQVColorProfileStandardProPhoto22);
  const int machine = std::max(1, QVProcessGetNumProcessors());
  // How each entry point sets the limit: the builder's own count (1 unless set), the static entry
  // points' argument (0: the machine's count), a clone one less than the machine's.
  const struct {
    const char* what;
    int set;        // the builder's setThreadCount (-1: not called)
    int expected;
  } builds[] = {{"not set", -1, 1}, {"three", 3, 3}, {"below one", 0, 1}, {"the machine's", machine, machine}};
  for (const auto& b : builds) {
    GDStackDocBuilder builder;
    builder.setImage(pixels);
    builder.setColorProfile(pro);
    if (b.set >= 0) builder.setThreadCount(b.set);
    GDStackDocCtrlr* raw = nullptr;
    ASSERT_EQ(builder.createDocCtrlr(raw), 0) << b.what;
    QVRef<GDStackDocCtrlr> doc(raw);
    ASSERT_NE(doc->cropStackCtrlr(), nullptr) << b.what;
    EXPECT_EQ(doc->cropStackCtrlr()->maxCPUs(), b.expected) << b.what;
  }
  // A plan's filter carries it to the engines; the enlarger and an AI method make the same pixels
  // on one worker as on four.
  const struct {
    const char* what;
    ResizeAlgorithm algorithm;
  } engines[] = {{"the enlarger", kGDAlgorithmFractal}, {"an AI method", kGDAlgorithmAIFirst + 1}};
  for (const auto& e : engines) {
    CFDataRef archive = BuilderPercentBy(250, e.algorithm);
    std::vector<std::vector<uint16_t>> renders;
    for (int threads : {1, 4}) {
      GDStackDocCtrlr* raw = nullptr;
      ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, pro, archive, &raw, -1, threads), 0) << e.what;
      QVRef<GDStackDocCtrlr> doc(raw);
      GDStackCtrlr* stack = doc->cropStackCtrlr();
      ASSERT_NE(stack, nullptr);
      EXPECT_EQ(stack->maxCPUs(), threads) << e.what;
      _QVRect crop{0, 0, 0, 0}, bounds{0, 0, 0, 0};
      GDFilterResize filter;
      ASSERT_EQ(stack->renderPlan(crop, filter, bounds), 0) << e.what;
      EXPECT_EQ(filter.threads, threads) << e.what;
      EXPECT_EQ(filter.trueAlgorithm(), e.algorithm) << e.what;
      QVImageRef out = nullptr;
      ASSERT_EQ(doc->createImage(&out, nullptr), 0) << e.what;
      const _QVRect r = QVImageGetBounds(out);
      EXPECT_EQ(r.width, 153) << e.what;
      std::vector<uint16_t> px(size_t(r.width) * r.height * 3);
      EXPECT_EQ(QVImageRead(out, r, 0, 2, px.data(), int64_t(r.width) * 6), 0);
      renders.push_back(px);
      QVImageRelease(out);
    }
    EXPECT_TRUE(renders[0] == renders[1]) << e.what;
    CFRelease(archive);
  }
  GDStackDocCtrlr* raw = nullptr;
  ASSERT_EQ(GDStackDocBuilder::makeDocCtrlr(pixels, pro, nullptr, &raw), 0);
  QVRef<GDStackDocCtrlr> doc(raw);
  EXPECT_EQ(doc->cropStackCtrlr()->maxCPUs(), machine);
  GDStackCtrlr* clone = nullptr;
  ASSERT_EQ(doc->cropStackCtrlr()->createClonedStackCtrlr(clone, true), 0);
  EXPECT_EQ(clone->maxCPUs(), std::max(1, machine - 1));
  clone->Release();
  QVColorProfileRelease(pro);
  QVImageRelease(pixels);
}

}  // namespace
