// The edit-stack document of several layers: each layer's develop render composited in its mode
// and opacity (a hidden layer changing nothing, one layer rendering its own bytes; the same bytes
// on any number of threads and bands; a viewer's request answered at once and composited off its
// thread), the layers' properties taken from a layered file (opacity
// byte, mode code kept, visibility), the transparent parts of a layer showing the layers beneath,
// and the native document of the edit holding every layer with them, through a PSD and back.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreImageUtils.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackLayer.h"
#include "QVDoc.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "StackLayersTestSupport.h"

namespace {

using stacklayerstest::FileLayer;
using stacklayerstest::kH;
using stacklayerstest::kW;
using stacklayerstest::MakeFileDoc;
using stacklayerstest::ModelOf;

QVCoreStackCreateImageParams Params() {
  QVCoreStackCreateImageParams params(QStringLiteral("layers test"), 1.0f);
  params.outputDepth = 8;
  params.threads = 2;
  return params;
}

// Every sample of an 8-bit image (its own planes).
std::vector<int> Samples(QVImageRef image) {
  const _QVRect r = QVImageGetBounds(image);
  std::vector<uint8_t> bytes(size_t(r.width) * r.height * QVImageGetNumPlanes(image));
  EXPECT_EQ(QVImageRead(image, r, 0, -1, bytes.data(), 0), 0);
  return std::vector<int>(bytes.begin(), bytes.end());
}

std::vector<int> Render(QVCoreStackDocCtrlr* doc, float scale = 1.0f) {
  QVCoreStackCreateImageParams params = Params();
  params.setScale(scale);
  QVCoreImage* image = nullptr;
  EXPECT_EQ(doc->createImage(params, image), 0);
  if (!image) return {};
  std::vector<int> samples = Samples(image->image());
  image->Release();
  return samples;
}

// One layer's own develop render (RGB), through its stack.
std::vector<int> LayerRender(PCStackCtrlr* stack) {
  QVCoreStackCreateImageParams params = Params();
  QVCoreImage* image = nullptr;
  EXPECT_EQ(stack->createImage(params, image), 0);
  if (!image) return {};
  EXPECT_EQ(QVImageGetNumPlanes(image->image()), 3);
  std::vector<int> samples = Samples(image->image());
  image->Release();
  return samples;
}

TEST(DocLayers, ShownLayersCompositeInTheirModesOverTheirRenders) {
  // Bottom: a grey ramp, normal; multiply at 50 %; screen hidden.
  QVDocRef file = MakeFileDoc({{1, 1, 1, kQVEffectsBlendNormal, 255, true},
                               {1, 0.5f, 0.2f, kQVEffectsBlendMultiply, 128, true},
                               {0.2f, 0.3f, 1, kQVEffectsBlendScreen, 255, false}});
  QVRef<PCStackDocCtrlr> doc = ModelOf(file);
  ASSERT_EQ(doc->numLayers(), 3);
  const std::vector<int> bottom = LayerRender(doc->localImageStackCtrlr(0)),
                         middle = LayerRender(doc->localImageStackCtrlr(1));
  const std::vector<int> got = Render(doc.get());
  ASSERT_EQ(got.size(), size_t(kW) * kH * 4);
  ASSERT_EQ(bottom.size(), size_t(kW) * kH * 3);
  for (size_t p = 0; p < size_t(kW) * kH; ++p) {
    for (int c = 0; c < 3; ++c) {
      const double cb = bottom[p * 3 + c] / 255.0, cs = middle[p * 3 + c] / 255.0, a = 128 / 255.0;
      const double want = (1 - a) * cb + a * cb * cs;
      ASSERT_NEAR(got[p * 4 + c], want * 255, 1.0) << "pixel " << p << " sample " << c;
    }
    ASSERT_EQ(got[p * 4 + 3], 255);
  }
  // Hiding the middle layer leaves the bottom's render; showing the screen layer changes it.
  doc->layerAtIndex(1)->setVisible(false);
  const std::vector<int> alone = LayerRender(doc->localImageStackCtrlr(0));
  QVCoreStackCreateImageParams params = Params();
  QVCoreImage* image = nullptr;
  ASSERT_EQ(doc->createImage(params, image), 0);
  EXPECT_EQ(Samples(image->image()), alone) << "one shown layer renders its own bytes";
  image->Release();
  doc->layerAtIndex(2)->setVisible(true);
  EXPECT_NE(Render(doc.get()), got);
  // Opacity 0 on the top leaves what lies below.
  doc->layerAtIndex(1)->setVisible(true);
  doc->layerAtIndex(2)->setOpacity(0.0f);
  EXPECT_EQ(Render(doc.get()), got);
  QVDocRelease(file);
}

TEST(DocLayers, TheSameBytesOnAnyThreadsAndBands) {
  QVDocRef file = MakeFileDoc({{1, 1, 1, kQVEffectsBlendNormal, 255, true},
                               {1, 0.5f, 0.2f, kQVEffectsBlendOverlay, 200, true},
                               {0.2f, 0.3f, 1, kQVEffectsBlendDifference, 90, true}});
  QVRef<PCStackDocCtrlr> doc = ModelOf(file);
  std::vector<int> first;
  for (const int threads : {1, 2, 8})
    for (const int band : {16, 256}) {
      QVCoreStackCreateImageParams params = Params();
      params.threads = threads;
      params.bandHeight = band;
      QVCoreImage* image = nullptr;
      ASSERT_EQ(doc->createImage(params, image), 0);
      const std::vector<int> samples = Samples(image->image());
      image->Release();
      if (first.empty())
        first = samples;
      else
        EXPECT_EQ(samples, first) << threads << " threads, bands of " << band;
    }
  QVDocRelease(file);
}

TEST(DocLayers, AViewersRequestIsAnsweredAtOnceAndCompositedOffItsThread) {
  QVDocRef file =
      MakeFileDoc({{1, 1, 1, kQVEffectsBlendNormal, 255, true}, {1, 0.5f, 0.2f, kQVEffectsBlendMultiply, 128, true}});
  QVRef<PCStackDocCtrlr> doc = ModelOf(file);
  const std::vector<int> waited = Render(doc.get());
  QVCoreStackCreateImageParams params = Params();
  stacklayerstest::Viewer viewer(doc.get(), params);
  // The viewer asks, and asks again after each ready call, until the composite is there.
  QVCoreImage* image = viewer.askUntil([](QVCoreImage*) { return true; });
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(Samples(image->image()), waited) << "the viewer's composite is the waited one";
  image->Release();
  // Asked again with nothing changed: the same composite, nothing started.
  doc->cancelImageRequests();
  const int before = viewer.calls();
  ASSERT_EQ(doc->createImage(params, image), 0);
  image->Release();
  doc->cancelImageRequests();
  EXPECT_EQ(viewer.calls(), before);
  QVDocRelease(file);
}

// A composite says where its pixels lie as a layer's own render does (the views place a frame by
// the image's scale and extent): a reduced render and a region of the output, waited for and
// through a viewer's request.
TEST(DocLayers, TheCompositeCarriesTheScaleAndExtentOfItsRenders) {
  QVDocRef file =
      MakeFileDoc({{1, 1, 1, kQVEffectsBlendNormal, 255, true}, {1, 0.5f, 0.2f, kQVEffectsBlendMultiply, 128, true}});
  QVRef<PCStackDocCtrlr> doc = ModelOf(file);
  const struct {
    float scale;
    _QVRect region;
  } rows[] = {{0.5f, {0, 0, 0, 0}}, {1.0f, {40, 16, 32, 24}}, {0.5f, {8, 4, 24, 16}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "scale " << row.scale << " region x " << row.region.x);
    QVCoreStackCreateImageParams params = Params();
    params.setScale(row.scale);
    params.region = row.region;
    QVCoreImage* layer = nullptr;
    ASSERT_EQ(doc->localImageStackCtrlr(0)->createImage(params, layer), 0);
    QVRef<QVCoreImage> own(layer);
    QVCoreImage* image = nullptr;
    ASSERT_EQ(doc->createImage(params, image), 0);
    QVRef<QVCoreImage> composite(image);
    EXPECT_FLOAT_EQ(composite->scale(), own->scale());
    EXPECT_EQ(composite->width(), own->width());
    EXPECT_EQ(composite->height(), own->height());
    const _QVRectF a = composite->extent(), b = own->extent();
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.width, b.width);
    EXPECT_FLOAT_EQ(a.height, b.height);
    // A viewer's composite, made off its thread, says the same.
    QVCoreStackCreateImageParams asked = params;
    // A view of its own per row: a road hands out its newest composite first.
    asked.setName(QStringLiteral("composite extent viewer %1").arg(row.region.x));
    stacklayerstest::Viewer viewer(doc.get(), asked);
    QVCoreImage* shown = viewer.askUntil([](QVCoreImage*) { return true; });
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(shown->scale(), own->scale());
    EXPECT_FLOAT_EQ(shown->extent().x, b.x);
    EXPECT_FLOAT_EQ(shown->extent().width, b.width);
    shown->Release();
  }
  QVDocRelease(file);
}

// A region of the composite (a zoomed view's) is that part of the whole composite at the same
// scale: a layer's mask is taken under the region's pixels, never squeezed whole into them; its
// grey view likewise; a layer moved on the canvas lies where it does in the whole.
TEST(DocLayers, ARegionOfTheCompositeIsThatPartOfTheWhole) {
  QVDocRef file =
      MakeFileDoc({{1, 1, 1, kQVEffectsBlendNormal, 255, true}, {1, 0.5f, 0.2f, kQVEffectsBlendNormal, 255, true}});
  QVRef<PCStackDocCtrlr> doc = ModelOf(file);
  // The top layer hidden on its left half, shown on its right half.
  QImage mask(kW, kH, QImage::Format_Grayscale8);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) mask.scanLine(y)[x] = x < kW / 2 ? 0 : 255;
  doc->layerAtIndex(1)->setMask(mask);
  struct Case {
    uint32_t view;
    _QVPointF origin;  // the top layer's, on the canvas
    QVOrientation transform;
  } cases[] = {{kQVEffectsMaskViewNone, {0, 0}, {0, 0, 1, 1, 0, 0, 0}},
               {kQVEffectsMaskViewGrey, {0, 0}, {0, 0, 1, 1, 0, 0, 0}},
               {kQVEffectsMaskViewNone, {20, 10}, {0, 0, 1, 1, 0, 0, 0}},
               // Aligned: moved and turned about its middle.
               {kQVEffectsMaskViewNone, {0, 0}, {7, -3, 1, 1, 0, 0, 2}},
               {kQVEffectsMaskViewGrey, {6, 4}, {-5, 2, 1.05f, 1.05f, 0, 0, -3}}};
  for (const Case& c : cases)
    for (const int half : {1, 2}) {
      const uint32_t view = c.view;
      doc->layerAtIndex(1)->setOrigin(c.origin);
      doc->layerAtIndex(1)->setTransform(c.transform);
      doc->setTargetLayer(doc->layerAtIndex(1));
      doc->setMaskView(view);
      // At full size, and at half (a view below 100 % zoomed in on part of the photo).
      const float scale = 1.0f / float(half);
      const int width = kW / half, height = kH / half;
      const std::vector<int> whole = Render(doc.get(), scale);
      ASSERT_EQ(whole.size(), size_t(width) * height * 4);
      const _QVRect regions[] = {{width / 2, 8 / half, width / 4, 16 / half},
                                 {width / 4, 0, width / 2, height},
                                 {4 / half, 4 / half, 20 / half, 12 / half}};
      for (const _QVRect& region : regions) {
        SCOPED_TRACE(testing::Message() << "view " << view << " origin " << c.origin.x << " angle " << c.transform.angle
                                        << " scale " << scale << " region " << region.x << "," << region.y << " "
                                        << region.width << "x" << region.height);
        QVCoreStackCreateImageParams params = Params();
        params.setScale(scale);
        params.region = region;
        QVCoreImage* image = nullptr;
        ASSERT_EQ(doc->createImage(params, image), 0);
        QVRef<QVCoreImage> part(image);
        ASSERT_EQ(part->width(), region.width);
        ASSERT_EQ(part->height(), region.height);
        const std::vector<int> got = Samples(part->image());
        int largest = 0;
        for (int y = 0; y < region.height; ++y)
          for (int x = 0; x < region.width; ++x)
            for (int c = 0; c < 4; ++c)
              largest = std::max(largest, std::abs(got[(size_t(y) * region.width + x) * 4 + c] -
                                                   whole[(size_t(y + region.y) * width + x + region.x) * 4 + c]));
        EXPECT_LE(largest, 2);
      }
    }
  QVDocRelease(file);
}

// A layer smaller than the canvas keeps its size against the canvas whatever the request: a box
// the canvas is fitted into renders every layer at the canvas's scale, as that scale itself does.
TEST(DocLayers, ABoxRendersEveryLayerAtTheCanvassScale) {
  QVDocRef file = MakeFileDoc({{1, 1, 1, kQVEffectsBlendNormal, 255, true}});
  // A top layer of half the canvas's sides at the origin, a flat colour.
  QVLayerRef small =
      QVLayerCreateWithParams(CFSTR("small"), kQVColorSpaceRGB, 8, QVRectMake(0, 0, kW / 2, kH / 2), 1, 0);
  if (!QVLayerGetImage(small)) ASSERT_EQ(QVLayerCreateImage(small), 0);
  std::vector<uint8_t> bytes;
  for (int i = 0; i < kW / 2 * kH / 2; ++i)
    for (uint8_t v : {uint8_t(200), uint8_t(40), uint8_t(30), uint8_t(255)}) bytes.push_back(v);
  ASSERT_EQ(QVImageWrite(QVLayerGetImage(small), QVRectMake(0, 0, kW / 2, kH / 2), 0, -1, bytes.data(), 0), 0);
  QVDocAddLayer(file, small, 0, 0);
  QVLayerRelease(small);
  QVRef<PCStackDocCtrlr> doc = ModelOf(file);
  ASSERT_EQ(doc->numLayers(), 2);
  QVCoreStackCreateImageParams scaled = Params();
  scaled.setScale(0.5f);
  QVCoreImage* image = nullptr;
  ASSERT_EQ(doc->createImage(scaled, image), 0);
  QVRef<QVCoreImage> byScale(image);
  QVCoreStackCreateImageParams boxed = Params();
  boxed.fitBox = {kW / 2, kH / 2};
  ASSERT_EQ(doc->createImage(boxed, image), 0);
  QVRef<QVCoreImage> byBox(image);
  ASSERT_EQ(byBox->width(), byScale->width());
  ASSERT_EQ(byBox->height(), byScale->height());
  EXPECT_EQ(Samples(byBox->image()), Samples(byScale->image()));
  QVDocRelease(file);
}

TEST(DocLayers, PropertiesFromTheFileAndTheNativeDocumentThroughAPSD) {
  const uint32_t unknown = 0x78787878;  // 'xxxx'
  QVDocRef file = MakeFileDoc({{1, 1, 1, kQVEffectsBlendNormal, 255, true},
                               {1, 0.5f, 0.2f, kQVEffectsBlendMultiply, 128, true},
                               {0.2f, 0.3f, 1, unknown, 77, false}});
  QVRef<PCStackDocCtrlr> doc = ModelOf(file);
  ASSERT_EQ(doc->numLayers(), 3);
  EXPECT_FLOAT_EQ(doc->layerAtIndex(1)->opacity(), 128 / 255.0f);
  EXPECT_EQ(uint32_t(doc->layerAtIndex(1)->blendMode()), kQVEffectsBlendMultiply);
  EXPECT_EQ(uint32_t(doc->layerAtIndex(2)->blendMode()), unknown);
  EXPECT_FALSE(doc->layerAtIndex(2)->visible());

  QVDocRef native = nullptr;
  ASSERT_EQ(doc->createNativeDoc(native), 0);
  ASSERT_EQ(QVDocGetLayerCount(native), 3);
  const struct {
    uint32_t mode;
    int opacity;
    bool visible;
  } want[] = {{unknown, 77, false}, {kQVEffectsBlendMultiply, 128, true}, {kQVEffectsBlendNormal, 255, true}};
  for (int i = 0; i < 3; ++i) {
    QVLayerRef layer = QVDocGetLayerAtIndex(native, i);  // index 0 is the top
    EXPECT_EQ(QVLayerGetBlend(layer), want[i].mode) << i;
    EXPECT_EQ(QVLayerGetOpacity(layer), want[i].opacity) << i;
    EXPECT_EQ(QVLayerGetVisible(layer) != 0, want[i].visible) << i;
  }
  // Through a PSD (its known modes) and back: the same layers and the same composite.
  QVLayerSetBlend(QVDocGetLayerAtIndex(native, 0), kQVEffectsBlendScreen);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QVDocRef read = stacklayerstest::WrittenAndRead(native, dir.path(), QStringLiteral("edit.psd"));
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(QVDocGetLayerCount(read), 3);
  for (int i = 1; i < 3; ++i) {
    EXPECT_EQ(QVLayerGetBlend(QVDocGetLayerAtIndex(read, i)), want[i].mode) << i;
    EXPECT_EQ(QVLayerGetOpacity(QVDocGetLayerAtIndex(read, i)), want[i].opacity) << i;
  }
  EXPECT_EQ(QVLayerGetVisible(QVDocGetLayerAtIndex(read, 0)), 0);
  QVDocRelease(read);
  QVDocRelease(native);
  QVDocRelease(file);
}

// A layered file whose layers cover only parts of the canvas (their pixels' own transparency,
// black where transparent): the top layer blue over the top half, the bottom one red over the left
// half. The composite shows each layer where it covers, the one beneath where the top does not,
// and nothing where neither does; the native document carries it to the flattened file.
TEST(DocLayers, TransparentPartsOfALayerShowTheLayersBeneath) {
  QVDocRef file = QVDocCreateWithParams(QVRectMake(0, 0, kW, kH), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  const struct {
    uint8_t r, g, b;
    bool topHalf;  // covers the top half, else the left half
  } parts[] = {{230, 20, 20, false}, {20, 20, 230, true}};  // bottom first
  for (const auto& part : parts) {
    QVLayerRef layer = QVLayerCreateWithParams(CFSTR("part"), kQVColorSpaceRGB, 8, QVRectMake(0, 0, kW, kH), 1, 0);
    if (!QVLayerGetImage(layer)) ASSERT_EQ(QVLayerCreateImage(layer), 0);
    std::vector<uint8_t> bytes;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool covers = part.topHalf ? y < kH / 2 : x < kW / 2;
        for (uint8_t v : {part.r, part.g, part.b, uint8_t(255)}) bytes.push_back(covers ? v : 0);
      }
    ASSERT_EQ(QVImageWrite(QVLayerGetImage(layer), QVRectMake(0, 0, kW, kH), 0, -1, bytes.data(), 0), 0);
    QVDocAddLayer(file, layer, 0, 0);
    QVLayerRelease(layer);
  }
  QVRef<PCStackDocCtrlr> doc = ModelOf(file);
  ASSERT_EQ(doc->numLayers(), 2);
  EXPECT_FALSE(doc->layerAtIndex(1)->transparency().isNull());
  EXPECT_FALSE(doc->layerAtIndex(1)->hasMask());  // the mask the person edits stays the file's (none)
  // The regions' middles: top left (blue over red), bottom left (red beneath the top's transparent
  // part), top right (blue over nothing), bottom right (no layer).
  const struct {
    int x, y;
    char colour;  // 'r', 'b', or 0 for nothing
  } regions[] = {{kW / 4, kH / 4, 'b'}, {kW / 4, 3 * kH / 4, 'r'}, {3 * kW / 4, kH / 4, 'b'}, {3 * kW / 4, 3 * kH / 4, 0}};
  QVCoreStackCreateImageParams params = Params();
  QVCoreImage* image = nullptr;
  ASSERT_EQ(doc->createImage(params, image), 0);
  QVRef<QVCoreImage> shown(image);
  ASSERT_EQ(QVImageGetNumPlanes(shown->image()), 4);
  for (const auto& r : regions) {
    uint8_t p[4] = {};
    ASSERT_EQ(QVImageRead(shown->image(), QVRectMake(r.x, r.y, 1, 1), 0, 3, p, 4), 0);
    if (!r.colour) {
      EXPECT_EQ(p[3], 0) << r.x << "," << r.y;
      continue;
    }
    EXPECT_EQ(p[3], 255) << r.x << "," << r.y;
    const int own = r.colour == 'r' ? p[0] : p[2], other = r.colour == 'r' ? p[2] : p[0];
    // (In the render's working space, ProPhoto: the layer's own channel well above the other.)
    EXPECT_GT(own, other + 60) << r.x << "," << r.y;
  }
  // The native document (the export's) keeps both layers; its flattened copy, as a file without
  // transparency takes it, shows the same colours where a layer covers.
  QVDocRef native = nullptr;
  ASSERT_EQ(doc->createNativeDoc(native), 0);
  ASSERT_EQ(QVDocGetLayerCount(native), 2);
  QVImageRef composite = nullptr;
  ASSERT_EQ(QVCoreImageUtils::createCompositePixels(native, 2, nullptr, &composite), 0);
  QVDocSetCompositeImage(native, composite);
  QVImageRelease(composite);
  QVDocRef flat = nullptr;
  ASSERT_EQ(QVDocCreateNormalizedDoc(native, true, &flat), 0);
  ASSERT_NE(flat, nullptr);
  QVImageRef pixels = QVDocGetCompositeOrFirstLayerImage(flat);
  ASSERT_NE(pixels, nullptr);
  const int32_t bytes = QVImageGetPlaneBytes(pixels);
  for (const auto& r : regions) {
    if (!r.colour) continue;
    std::vector<uint8_t> raw(size_t(bytes) * 3);
    ASSERT_EQ(QVImageRead(pixels, QVRectMake(r.x, r.y, 1, 1), QVImageGetLoPlane(pixels), QVImageGetLoPlane(pixels) + 2,
                          raw.data(), bytes * 3),
              0);
    auto at = [&](int c) { return bytes == 2 ? (raw[size_t(c) * 2] | raw[size_t(c) * 2 + 1] << 8) >> 8 : raw[size_t(c)]; };
    const int own = r.colour == 'r' ? at(0) : at(2), other = r.colour == 'r' ? at(2) : at(0);
    EXPECT_GT(own, other + 60) << "flattened " << r.x << "," << r.y;
  }
  QVDocRelease(flat);
  QVDocRelease(native);
  QVDocRelease(file);
}

}  // namespace
