// The resize document as an edit-stack document: its resize layers and their controllers, the
// document-wide settings and commands fanned out to the layers, the render of its target layer in
// the colour and size a request asks, empty documents and an archive loaded into one.
#include <gtest/gtest.h>

#include <QString>

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <vector>

#include "GDResizeListener.h"
#include "GDStackBundleDocumentSize.h"
#include "GDStackCtrlr.h"
#include "GDStackDocBuilder.h"
#include "GDStackDocCtrlr.h"
#include "GDStackLayer.h"
#include "GDStackSettings.h"
#include "PCStackCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"

namespace {

QVImageRef Working(int w, int h) {
  QVImageRef image = nullptr;
  EXPECT_EQ(QVImageCreateWithParams2({0, 0, w, h}, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  std::vector<uint16_t> p(size_t(w) * h * 3);
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint16_t((i * 7919) % 65521);
  EXPECT_EQ(QVImageWrite(image, {0, 0, w, h}, 0, 2, p.data(), int64_t(w) * 6), 0);
  return image;
}

// A controller with the resize group over pixels of a size (one reference).
GDStackCtrlr* Layer(int w, int h) {
  auto* stack = new GDStackCtrlr();
  EXPECT_EQ(stack->configureModel(), 0);
  QVImageRef pixels = Working(w, h);
  EXPECT_EQ(stack->loadWorkingImage(pixels), 0);
  QVImageRelease(pixels);
  return stack;
}

TEST(StackDoc, ADocumentOfPixelsIsAnEditStackDocumentOfOneResizeLayer) {
  QVImageRef pixels = Working(40, 30);
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr(pixels, int64_t(64) << 30));
  QVImageRelease(pixels);
  QVCoreStackDocCtrlr* model = doc.get();
  ASSERT_EQ(model->numLayers(), 1);
  EXPECT_NE(dynamic_cast<GDStackLayer*>(model->layerAtIndex(0)), nullptr);
  EXPECT_EQ(doc->cropStackCtrlr(), doc->localImageStackCtrlr(0));
  ASSERT_NE(doc->cropStackCtrlr(), nullptr);
  EXPECT_EQ(model->targetLayerIndex(), 0);
  EXPECT_EQ(model->canvasRect100().width, 40);

  doc->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 200, 200});
  doc->documentSize().setAlgorithm(kGDAlgorithmBicubic);
  EXPECT_EQ(doc->filteredImageRectAt100().width, 80);
  EXPECT_EQ(doc->canvasRectAt100().width, doc->filteredImageRectAt100().width);
  EXPECT_EQ(doc->filteredCanvasRectAt100().height, 60);

  // Requests through the model's slot: the whole stack, the original, and another type refused.
  const struct {
    const char* type;
    int result, width;
  } requests[] = {{"", 0, 80}, {"full_stack", 0, 80}, {"original_image", 0, 40}, {"chroma_image", 1006, 0}};
  for (const auto& r : requests) {
    QVCoreStackCreateImageParams params(QStringLiteral("export"));
    params.setImageType(QString::fromLatin1(r.type));
    QVCoreImage* out = nullptr;
    EXPECT_EQ(model->createImage(params, out), r.result) << r.type;
    if (r.result == 0) {
      ASSERT_NE(out, nullptr) << r.type;
      EXPECT_EQ(out->width(), r.width) << r.type;
      out->Release();
    } else {
      EXPECT_EQ(out, nullptr) << r.type;
    }
  }
}

// The render through the model's slot in the colour and size a request asks: the working space
// by default, an output profile at its depth, an extra scale; a display profile that cannot be
// made is refused with the working space's render handed out.
TEST(StackDoc, TheRenderComesInTheColourAndSizeTheRequestAsks) {
  QVImageRef pixels = Working(40, 30);
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr(pixels, int64_t(64) << 30));
  QVImageRelease(pixels);
  doc->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 200, 200});
  doc->documentSize().setAlgorithm(kGDAlgorithmBicubic);
  auto samples = [](QVImageRef image) {
    const _QVRect b = QVImageGetBounds(image);
    std::vector<uint16_t> v(size_t(b.width) * b.height * 3);
    EXPECT_EQ(QVImageRead(image, b, 0, 2, v.data(), int64_t(b.width) * 6), 0);
    return v;
  };
  QVCoreStackCreateImageParams plain(QStringLiteral("view"));
  QVCoreImage* working = nullptr;
  ASSERT_EQ(doc->createImage(plain, working), 0);
  EXPECT_EQ(QVImageGetDepth(working->image()), 16);
  // What the working render is in sRGB, converted here the same way.
  QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  QVImageRef expected = nullptr;
  ASSERT_EQ(QVImageCreateCopy(working->image(), &expected), 0);
  ASSERT_EQ(GDStackDocBuilder::convertProfile(doc->colorProfile(), srgb, expected, expected, 1), 0);

  QVCoreStackCreateImageParams asSRGB(QStringLiteral("view"));
  asSRGB.setOutputProfile(srgb);
  QVCoreImage* out = nullptr;
  ASSERT_EQ(doc->createImage(asSRGB, out), 0);
  EXPECT_EQ(out->width(), 80);
  EXPECT_EQ(QVImageGetDepth(out->image()), 16);
  EXPECT_EQ(samples(out->image()), samples(expected));
  EXPECT_NE(samples(out->image()), samples(working->image()));
  out->Release();

  asSRGB.outputDepth = 8;
  ASSERT_EQ(doc->createImage(asSRGB, out), 0);
  EXPECT_EQ(QVImageGetDepth(out->image()), 8);
  out->Release();

  QVCoreStackCreateImageParams half(QStringLiteral("view"));
  half.extraScale = true;
  half.extraScaleFactor = 0.5f;
  ASSERT_EQ(doc->createImage(half, out), 0);
  EXPECT_EQ(out->width(), 40);
  EXPECT_EQ(out->height(), 30);
  out->Release();

  QVCoreStackCreateImageParams display(QStringLiteral("view"));
  display.applyDisplayProfile = true;
  display.displayProfileName = QStringLiteral("No Such Display Profile");
  out = nullptr;
  EXPECT_EQ(doc->createImage(display, out), 1062);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(samples(out->image()), samples(working->image()));
  out->Release();

  QVImageRelease(expected);
  QVColorProfileRelease(srgb);
  working->Release();
}

TEST(StackDoc, ResolutionAndUnitsComeFromTheFirstLayerWithASizeBundle) {
  QVRef<GDStackDocCtrlr> empty(new GDStackDocCtrlr());
  EXPECT_FLOAT_EQ(empty->docResolutionX(), 300.0f);
  EXPECT_EQ(empty->docDensityUnits(), kQVDensityPerInch);
  empty->setDocResolutionX(72.0f);
  EXPECT_FLOAT_EQ(empty->docResolutionX(), 300.0f);
  EXPECT_EQ(empty->changeResizeType(kGDResizeWidth), 0);  // no layers: nothing to change

  QVImageRef pixels = Working(20, 10);
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr(pixels));
  QVImageRelease(pixels);
  doc->setDocResolutionY(240.0f);
  EXPECT_FLOAT_EQ(doc->docResolutionX(), 240.0f);
  doc->setDocDensityUnits(kQVDensityPerCentimetre);
  EXPECT_EQ(doc->docDensityUnits(), kQVDensityPerCentimetre);
  EXPECT_FALSE(doc->tilingEnabled());
  doc->setTilingEnabled(true);
  EXPECT_TRUE(doc->tilingEnabled());
}

TEST(StackDoc, LayersAddedAndAStrictFanOutStopsAtALayerWithoutAResizeController) {
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr());
  QVRef<GDStackCtrlr> first(Layer(30, 20));
  ASSERT_EQ(doc->addLayer(QStringLiteral("one"), first.get()), 0);
  EXPECT_EQ(doc->canvasRect100().width, 30);
  EXPECT_EQ(doc->targetLayerIndex(), 0);
  QVRef<GDStackCtrlr> second(Layer(50, 50));
  ASSERT_EQ(doc->addLayer(QStringLiteral("two"), second.get()), 0);
  EXPECT_EQ(doc->canvasRect100().width, 30);
  EXPECT_EQ(doc->targetLayerIndex(), 0);
  EXPECT_EQ(doc->localImageStackCtrlr(1), second.get());

  // A third layer of the edit model's own kind has no resize controller.
  QVRef<PCStackCtrlr> develop(new PCStackCtrlr());
  QVRef<QVCoreStackLayer> plain(new QVCoreStackLayer(develop.get()));
  ASSERT_EQ(doc->QVCoreStackDocCtrlr::addLayer(plain.get(), -1), 0);
  EXPECT_EQ(doc->localImageStackCtrlr(2), nullptr);
  EXPECT_EQ(doc->changeResizeUnits(kDimInches), 1026);
  EXPECT_EQ(first->documentSizeBundle()->documentSize().units(), kDimInches);
  EXPECT_EQ(second->documentSizeBundle()->documentSize().units(), kDimInches);
}

TEST(StackDoc, AnEmptyLayerAndAnArchiveLoadedIntoAnEmptyDocument) {
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr());
  GDStackLayer* layer = nullptr;
  EXPECT_EQ(doc->initializeWithEmptyLayer({0, 0, 0, 10}, 1, layer), 1001);
  EXPECT_EQ(layer, nullptr);
  ASSERT_EQ(doc->initializeWithEmptyLayer({0, 0, 600, 400}, 6, layer), 0);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(doc->numLayers(), 1);
  EXPECT_EQ(layer->resizeCtrlr()->baseImageRectAt100().width, 600);
  EXPECT_EQ(layer->resizeCtrlr()->orientation(), 6);
  EXPECT_NE(layer->resizeCtrlr()->documentSizeBundle(), nullptr);
  EXPECT_FALSE(doc->imageLoaded());

  // An archive of one layer's settings into a document without layers: a layer named after the
  // document's file.
  GDBundleDocumentSize size(int64_t(64) << 30);
  size.setResizeData({kGDResizeLongEdge, kDimPixels, 900, 900});
  CFDataRef archive = GDStackSettings::createArchive(size);
  ASSERT_NE(archive, nullptr);
  QVRef<GDStackDocCtrlr> loaded(new GDStackDocCtrlr());
  loaded->setPath(QStringLiteral("/photos/harbour.tif"));
  ASSERT_EQ(loaded->loadArchive(archive), 0);
  CFRelease(archive);
  ASSERT_EQ(loaded->numLayers(), 1);
  EXPECT_EQ(loaded->layerAtIndex(0)->name(), QStringLiteral("harbour.tif"));
  EXPECT_EQ(loaded->documentSize().resizeData().width, 900);
}

// Counts the tiles it is told of (on the preview's worker thread).
class TileCount : public GDResizeListener {
 public:
  void tileDidChangeAsync() override { ++tiles; }
  std::atomic<int> tiles{0};
};

TEST(StackDoc, TheEnlargedPreviewComesTileByTileToTheDocumentsListeners) {
  QVImageRef pixels = Working(60, 40);
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr(pixels, int64_t(64) << 30));
  QVImageRelease(pixels);
  TileCount listener;
  ASSERT_EQ(doc->addResizeListener(&listener), 0);
  GDStackBundleDocumentSize* size = doc->cropStackCtrlr()->documentSizeBundle();

  // At the photo's own size there is nothing to enlarge: no preview is asked for.
  EXPECT_EQ(doc->previewROIChanged(QRectF(0, 0, 60, 40)), 0);
  EXPECT_EQ(size->previewImage(), nullptr);

  size->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 300, 300});
  size->documentSize().setAlgorithm(kGDAlgorithmBicubic);
  QElapsedTimer clock;
  clock.start();
  while (!size->previewImage() && clock.elapsed() < 60000) {
    ASSERT_EQ(doc->previewROIChanged(QRectF(0, 0, 180, 120)), 0);
    QThread::msleep(20);
  }
  ASSERT_NE(size->previewImage(), nullptr);
  EXPECT_EQ(QVImageGetWidth(size->previewImage()), 180);
  EXPECT_EQ(QVImageGetHeight(size->previewImage()), 120);
  EXPECT_GE(listener.tiles.load(), 1);

  // Paused: the region asks for nothing; resumed it may again.
  doc->pausePreviewResizing();
  EXPECT_TRUE(size->previewPaused());
  bool changed = true;
  EXPECT_EQ(size->requestNewImage(QRectF(0, 0, 180, 120), changed), 0);
  EXPECT_FALSE(changed);
  doc->resumePreviewResizing();
  EXPECT_FALSE(size->previewPaused());
  EXPECT_EQ(doc->removeResizeListener(&listener), 0);
}

TEST(StackDoc, TheVisibleRegionOfACutLayerAsksForTheTilesShown) {
  // The right third of a 600 x 40 photo at 200 %: the render's (0, 0, 400, 80) is the enlarged
  // photo's (800, 0, 400, 80), the second and third 512-pixel tiles, not the first.
  QVImageRef pixels = Working(600, 40);
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr(pixels, int64_t(64) << 30));
  QVImageRelease(pixels);
  TileCount listener;
  ASSERT_EQ(doc->addResizeListener(&listener), 0);
  GDBundleDocumentSize& size = doc->documentSize();
  size.setResizeData({kGDResizePercentage, kDimPercent, 200, 200});
  size.setAlgorithm(kGDAlgorithmFractal);
  size.setCropRect({400, 0, 200, 40});
  size.setCropEnabled(true);
  ASSERT_EQ(doc->outputBounds().width, 400);
  ASSERT_EQ(doc->previewROIChanged(QRectF(0, 0, 400, 80)), 0);
  QElapsedTimer clock;
  clock.start();
  while (listener.tiles.load() < 2 && clock.elapsed() < 60000) QThread::msleep(10);
  EXPECT_EQ(listener.tiles.load(), 2);
  EXPECT_EQ(doc->removeResizeListener(&listener), 0);
}

TEST(StackDoc, TheRenderIsTheSizeTheDocumentSaysAndNarrowPhotosAreNotStretched) {
  // The long side takes the scale and the short side follows it, so the render (one scale for both
  // sides) is the size the document reports, and a side's rounding does not stretch the other.
  const struct {
    int w, h;
    double percent;
    int width, height;
  } cases[] = {{3, 100, 50, 2, 50},   {100, 3, 50, 50, 2},   {11, 400, 50, 6, 200},
               {60, 40, 250, 150, 100}, {7, 5, 30, 2, 1},    {101, 55, 200, 202, 110}};
  for (const auto& c : cases) {
    QVImageRef pixels = Working(c.w, c.h);
    QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr(pixels, int64_t(64) << 30));
    QVImageRelease(pixels);
    doc->documentSize().setResizeData({kGDResizePercentage, kDimPercent, c.percent, c.percent});
    doc->documentSize().setAlgorithm(kGDAlgorithmBicubic);
    const _QVRect said = doc->outputBounds();
    EXPECT_EQ(said.width, c.width) << c.w << " x " << c.h << " at " << c.percent;
    EXPECT_EQ(said.height, c.height) << c.w << " x " << c.h << " at " << c.percent;
    QVImageRef out = nullptr;
    ASSERT_EQ(doc->createImage(&out, nullptr), 0);
    EXPECT_EQ(QVImageGetWidth(out), said.width) << c.w << " x " << c.h << " at " << c.percent;
    EXPECT_EQ(QVImageGetHeight(out), said.height) << c.w << " x " << c.h << " at " << c.percent;
    QVImageRelease(out);
  }
}

TEST(StackDoc, APointPickedOnTheResizedLayerMapsBackToThePhoto) {
  // A 600 x 400 photo cut to (100, 50, 300, 200), at 200 % and at 37 % (the rounded output's scale:
  // 111 / 300), and uncut at 250 %.
  const struct {
    const char* what;
    double percent;
    _QVRectF crop;
    double scale;
  } cases[] = {
      {"200 %, cut", 200, {100, 50, 300, 200}, 2.0},
      {"37 %, cut", 37, {100, 50, 300, 200}, 111.0 / 300.0},
      {"250 %, whole", 250, {0, 0, 600, 400}, 2.5},
  };
  ASSERT_EQ(GDStackCtrlr::registerKinds(), 0);
  for (const auto& c : cases) {
    QVRef<GDStackCtrlr> stack(Layer(600, 400));
    GDBundleDocumentSize& size = stack->documentSizeBundle()->documentSize();
    size.setResizeData({kGDResizePercentage, kDimPercent, c.percent, c.percent});
    size.setCropRect(c.crop);
    size.setCropEnabled(true);
    const _QVRect out = stack->outputBounds();
    const struct {
      _QVPointF picked;  // on the render
      _QVPointF photo;   // at 100 %
    } points[] = {
        {{0, 0}, {c.crop.x, c.crop.y}},
        {{float(out.width), float(out.height)}, {float(c.crop.x + out.width / c.scale), float(c.crop.y + out.height / c.scale)}},
        {{10.5f, 20.25f}, {float(c.crop.x + 10.5 / c.scale), float(c.crop.y + 20.25 / c.scale)}},
    };
    for (const auto& p : points) {
      const _QVPointF back = stack->mapPointBackward(p.picked);
      EXPECT_NEAR(back.x, p.photo.x, 1e-3) << c.what;
      EXPECT_NEAR(back.y, p.photo.y, 1e-3) << c.what;
      const _QVPointF again = stack->mapPointForward(back);
      EXPECT_NEAR(again.x, p.picked.x, 0.5) << c.what;
      EXPECT_NEAR(again.y, p.picked.y, 0.5) << c.what;
    }
    // The whole render comes from the crop (within the rounding of the output's sides).
    const _QVRectF whole = stack->mapRectBackward({0, 0, float(out.width), float(out.height)});
    EXPECT_FLOAT_EQ(whole.x, c.crop.x) << c.what;
    EXPECT_FLOAT_EQ(whole.y, c.crop.y) << c.what;
    EXPECT_NEAR(whole.width, c.crop.width, 0.5 / c.scale) << c.what;
    EXPECT_NEAR(whole.height, c.crop.height, 0.5 / c.scale + 0.5) << c.what;
    const _QVRectF there = stack->mapRectForward(c.crop);
    EXPECT_NEAR(there.x, 0, 1e-4) << c.what;
    EXPECT_NEAR(there.width, out.width, 1e-3) << c.what;
    // The crop tool's record is the crop at the bundle's scale.
    QVCoreStackCropInfo info;
    ASSERT_EQ(stack->cropInfo(info), 0);
    EXPECT_NEAR(info.rect.x, c.crop.x * c.percent / 100, 1e-3) << c.what;
    EXPECT_NEAR(info.rect.width, c.crop.width * c.percent / 100, 1e-3) << c.what;
  }
  // Without a size bundle a point stays where it is.
  QVRef<GDStackCtrlr> bare(new GDStackCtrlr());
  const _QVPointF p = bare->mapPointBackward({3.5f, 4.5f});
  EXPECT_EQ(p.x, 3.5f);
  EXPECT_EQ(p.y, 4.5f);
}

TEST(StackDoc, ACopyIsAResizeDocumentThatRendersAsTheOriginal) {
  QVImageRef pixels = Working(60, 40);
  QVRef<GDStackDocCtrlr> doc(new GDStackDocCtrlr(pixels, int64_t(64) << 30));
  QVImageRelease(pixels);
  GDBundleDocumentSize& size = doc->documentSize();
  size.setResizeData({kGDResizePercentage, kDimPercent, 150, 150});
  size.setCropRect({4, 2, 50, 30});
  size.setCropEnabled(true);
  doc->setDocResolutionX(240);

  for (const bool state : {true, false}) {
    GDStackDocCtrlr* copy = nullptr;
    ASSERT_EQ(doc->createCopyGD(state, copy), 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->copiedFrom, doc.get());
    EXPECT_EQ(copy->copiedWithState, state);
    EXPECT_NE(copy->cropStackCtrlr(), doc->cropStackCtrlr());
    EXPECT_EQ(copy->docResolutionX(), 240.0f);
    // The base's own copy comes out of the same class.
    QVCoreStackDocCtrlr* plain = nullptr;
    ASSERT_EQ(doc->createCopy(state, &plain), 0);
    EXPECT_NE(dynamic_cast<GDStackDocCtrlr*>(plain), nullptr);
    plain->Release();

    QVImageRef a = nullptr, b = nullptr;
    ASSERT_EQ(doc->createImage(&a, nullptr), 0);
    ASSERT_EQ(copy->createImage(&b, nullptr), 0);
    ASSERT_EQ(QVImageGetWidth(b), 75);
    ASSERT_EQ(QVImageGetHeight(b), 45);
    std::vector<uint16_t> pa(size_t(75) * 45 * 3), pb(pa.size());
    ASSERT_EQ(QVImageRead(a, {0, 0, 75, 45}, 0, 2, pa.data(), 75 * 6), 0);
    ASSERT_EQ(QVImageRead(b, {0, 0, 75, 45}, 0, 2, pb.data(), 75 * 6), 0);
    EXPECT_EQ(pa, pb);
    QVImageRelease(a);
    QVImageRelease(b);

    // The copy's settings are its own.
    copy->documentSize().setResizeData({kGDResizePercentage, kDimPercent, 50, 50});
    EXPECT_EQ(doc->outputBounds().width, 75);
    copy->Release();
  }
  doc->createCopyResult = 1002;
  GDStackDocCtrlr* none = nullptr;
  EXPECT_EQ(doc->createCopyGD(true, none), 1002);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
