// The edit controller's mask commands on the target layer: invert, reset, luminosity and paste
// each one undo step whose undo gives the exact mask back (none included), copy taking no step;
// the mask reaching the composite and its views; a layered file's layer mask read with the layer;
// a local adjustment as the target takes the same commands on its own mask.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <string>

#include "KTZUndoStack.h"
#include "LayerOpsSupport.h"
#include "PCController.h"
#include "PCStackCtrlr.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackBundle.h"
#include "QVCoreStackBundleAdjustmentRaw.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackDocBuilder.h"
#include "QVCoreStackGroup.h"
#include "QVCoreStackItem.h"
#include "QVCoreStackLayer.h"
#include "QVCoreStackMaskGroup.h"
#include "QVDoc.h"
#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVImage.h"
#include "QVImageFormat.h"
#include "QVLayer.h"
#include "QVQtCF.h"
#include "QVQtPathUtils.h"

namespace {

// The mean of a grey image's samples over a rectangle.
double Mean(const QImage& grey, const QRect& area) {
  double sum = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) sum += grey.constScanLine(y)[x];
  return sum / double(area.width() * area.height());
}

// One 8-bit sample of a render at (x, y), plane c (0 red ... 3 alpha), as 0-255.
int Sample(const QVCoreImage* image, int x, int y, int c) {
  QVImageRef pixels = image->image();
  const _QVRect b = QVImageGetBounds(pixels);
  const int depth = QVImageGetDepth(pixels);
  uint16_t value[4] = {};
  const int lo = QVImageGetLoPlane(pixels);
  EXPECT_EQ(QVImageRead(pixels, QVRectMake(b.x + x, b.y + y, 1, 1), lo + c, lo + c, value, depth / 8), 0);
  return depth == 16 ? int(std::lround(value[0] / 257.0)) : int(reinterpret_cast<uint8_t*>(value)[0]);
}

class LayerMasks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    edit.start(QStringLiteral("Base"));
    if (HasFatalFailure()) return;
    // A layer dark on its left half, bright on its right, over the whole canvas.
    QImage picture(60, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) picture.setPixel(x, y, x < 30 ? qRgb(10, 10, 10) : qRgb(245, 245, 245));
    const QString path = dir.filePath("halves.png");
    ASSERT_TRUE(picture.save(path, "PNG"));
    ASSERT_EQ(controller->insertLayerFiles(-1, {path}), 0);
    ASSERT_EQ(doc->numLayers(), 2);
    layer = doc->targetLayer();
    ASSERT_EQ(layer->name(), "halves");
    base = stack.count();
  }
  void TearDown() override { edit.stop(); }
  QString LastStep() const { return stack.text(stack.count() - 1); }
  // A vignette effect added to the layer's stack and made the target (its mask not painted yet).
  void TargetVignette(QVRef<QVCoreStackBundle>& bundle) {
    PCStackCtrlr* layerStack = layer->stackCtrlr();
    ASSERT_TRUE(layerStack);
    QVCoreStackGroup* effects = nullptr;
    ASSERT_EQ(layerStack->makeEffectsGroup(effects), 0);
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(layerStack->createBundleInstance(QStringLiteral("vignette"), made), 0);
    bundle = QVRef<QVCoreStackBundle>(made);
    ASSERT_EQ(layerStack->insertBundleAtIndex(effects, bundle.get(), -1), 0);
    ASSERT_EQ(doc->setTargetBundle(bundle.get()), 0);
  }

  QTemporaryDir dir;
  layeropssupport::EditOverOneLayer edit;
  KTZUndoStack& stack = edit.stack;
  QVRef<PCController>& controller = edit.controller;
  QVRef<PCStackDocCtrlr>& doc = edit.doc;
  QVCoreStackLayer* layer = nullptr;
  int base = 0;
};

TEST_F(LayerMasks, EachCommandIsOneStepAndUndoGivesTheMaskBack) {
  EXPECT_FALSE(controller->targetLayerHasMask());
  EXPECT_FALSE(controller->canPasteLayerMask());
  // Nothing to reset yet: no step.
  controller->resetAllMasks();
  EXPECT_EQ(stack.count(), base);
  struct Step {
    const char* text;
    std::function<void()> run;
    int leftMean, rightMean;  // -1: no mask after the step
  };
  const Step steps[] = {
      {"Invert Mask", [&] { controller->invertMask(); }, 0, 0},  // a mask showing all, inverted
      {"Invert Mask", [&] { controller->invertMask(); }, 255, 255},
      {"Luminosity Mask", [&] { controller->createLuminosityMask(); }, 10, 245},
      {"Invert Mask", [&] { controller->invertMask(); }, 245, 10},
      {"Reset Mask", [&] { controller->resetAllMasks(); }, -1, -1},
  };
  std::vector<QImage> before;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.text);
    before.push_back(layer->mask());
    const int count = stack.count();
    step.run();
    ASSERT_EQ(stack.count(), count + 1);
    EXPECT_EQ(LastStep(), step.text);
    if (step.leftMean < 0) {
      EXPECT_FALSE(layer->hasMask());
      continue;
    }
    ASSERT_TRUE(layer->hasMask());
    EXPECT_EQ(layer->mask().size(), QSize(60, 40));
    // The luminosity of the rendered halves lies near their grey (the output encoding moves it a little).
    EXPECT_NEAR(Mean(layer->mask(), QRect(0, 0, 30, 40)), step.leftMean, 12);
    EXPECT_NEAR(Mean(layer->mask(), QRect(30, 0, 30, 40)), step.rightMean, 12);
  }
  for (auto it = before.rbegin(); it != before.rend(); ++it) {
    stack.undo();
    EXPECT_EQ(layer->mask(), *it);
    EXPECT_EQ(layer->hasMask(), !it->isNull());
  }
  EXPECT_EQ(stack.count() - 0, base + int(before.size()));
  EXPECT_EQ(stack.index(), base);
}

TEST_F(LayerMasks, APastedMaskIsStretchedOverALayerOfAnotherSize) {
  controller->createLuminosityMask();
  ASSERT_TRUE(controller->targetLayerHasMask());
  const int count = stack.count();
  controller->copyMask();
  EXPECT_EQ(stack.count(), count);  // a copy is no step
  ASSERT_TRUE(controller->canPasteLayerMask());
  // A small picture as the next layer: the pasted mask keeps the halves over its own size.
  QImage small(20, 10, QImage::Format_RGB32);
  small.fill(Qt::gray);
  const QString path = dir.filePath("small.png");
  ASSERT_TRUE(small.save(path, "PNG"));
  ASSERT_EQ(controller->insertLayerFiles(-1, {path}), 0);
  QVCoreStackLayer* target = doc->targetLayer();
  ASSERT_EQ(target->name(), "small");
  controller->pasteMask();
  EXPECT_EQ(LastStep(), "Paste Mask");
  ASSERT_EQ(target->mask().size(), QSize(20, 10));
  EXPECT_LT(Mean(target->mask(), QRect(0, 0, 8, 10)), 40);
  EXPECT_GT(Mean(target->mask(), QRect(12, 0, 8, 10)), 215);
  stack.undo();
  EXPECT_FALSE(target->hasMask());
}

TEST_F(LayerMasks, ABrushStrokeIsOneStepOnTheLayersOwnPixels) {
  // Painted out across the middle row of a layer without a mask: one "Mask Brush" step, the
  // stroke hidden and the rest shown; undo takes the mask away again, redo brings the stroke.
  QVCoreStackMaskStroke::Brush brush{4.0f, 1.0f, 1.0f, false};
  ASSERT_EQ(controller->beginMaskStroke({5, 20}, brush), 0);
  EXPECT_TRUE(controller->maskStrokeRunning());
  controller->continueMaskStroke({30, 20});
  controller->continueMaskStroke({55, 20});
  // The mask shows the stroke while it is painted, before any step.
  ASSERT_TRUE(layer->hasMask());
  EXPECT_EQ(stack.count(), base);
  controller->endMaskStroke();
  EXPECT_FALSE(controller->maskStrokeRunning());
  ASSERT_EQ(stack.count(), base + 1);
  EXPECT_EQ(LastStep(), "Mask Brush");
  ASSERT_EQ(layer->mask().size(), QSize(60, 40));
  EXPECT_EQ(Mean(layer->mask(), QRect(8, 18, 44, 4)), 0);
  EXPECT_EQ(Mean(layer->mask(), QRect(0, 0, 60, 10)), 255);
  const QImage painted = layer->mask();
  stack.undo();
  EXPECT_FALSE(layer->hasMask());
  stack.redo();
  EXPECT_EQ(layer->mask(), painted);

  // Painted in with Alt's mode over part of it: a second step, undone back to the first stroke.
  brush.paintIn = true;
  ASSERT_EQ(controller->beginMaskStroke({30, 20}, brush), 0);
  controller->endMaskStroke();
  ASSERT_EQ(stack.count(), base + 2);
  EXPECT_EQ(Mean(layer->mask(), QRect(28, 18, 4, 4)), 255);
  stack.undo();
  EXPECT_EQ(layer->mask(), painted);

  // A stroke that changes nothing (painting out where all is hidden) leaves no step.
  brush.paintIn = false;
  const int count = stack.count();
  ASSERT_EQ(controller->beginMaskStroke({30, 20}, brush), 0);
  controller->endMaskStroke();
  EXPECT_EQ(stack.count(), count);
}

TEST_F(LayerMasks, ARefineStrokeFitsTheLayersMaskToItsOwnColours) {
  // Painted out from the left edge to past the layer's own edge of colour (x 30): a refine stroke
  // taking in over that edge gives the bright pixels back and leaves the dark ones hidden, one
  // "Refine Brush" step; undone, the mask as painted.
  QVCoreStackMaskStroke::Brush out{20.0f, 1.0f, 1.0f, false};
  ASSERT_EQ(controller->beginMaskStroke({0, 20}, out), 0);
  controller->continueMaskStroke({20, 20});
  controller->endMaskStroke();
  ASSERT_EQ(stack.count(), base + 1);
  const QImage painted = layer->mask();
  ASSERT_EQ(Mean(painted, QRect(32, 18, 5, 4)), 0) << "the bright side's start hidden";
  QVCoreStackMaskStroke::Brush refine{12.0f, 1.0f, 1.0f, true};
  refine.kind = QVCoreStackMaskStroke::kRefine;
  refine.blurMode = 1;
  ASSERT_EQ(controller->beginMaskStroke({35, 20}, refine), 0);
  controller->endMaskStroke();
  ASSERT_EQ(stack.count(), base + 2);
  EXPECT_EQ(LastStep(), "Refine Brush");
  EXPECT_EQ(Mean(layer->mask(), QRect(32, 18, 5, 4)), 255);
  EXPECT_EQ(Mean(layer->mask(), QRect(24, 18, 5, 4)), 0);
  stack.undo();
  EXPECT_EQ(layer->mask(), painted);
}

TEST_F(LayerMasks, TheRedOverlayWhileBrushingShowsDuringAStroke) {
  // Show Mask off: the overlay of the mode shows from the press to the release only; the other
  // modes show nothing while brushing.
  const QVCoreStackMaskStroke::Brush brush{4.0f, 1.0f, 1.0f, false};
  controller->showRedOverlayMaskWhileBrushing(false);
  ASSERT_FALSE(controller->isShowMaskEnabled());
  EXPECT_EQ(doc->maskView(), kQVEffectsMaskViewNone);
  ASSERT_EQ(controller->beginMaskStroke({10, 10}, brush), 0);
  EXPECT_EQ(doc->maskView(), kQVEffectsMaskViewOverlay);
  controller->continueMaskStroke({20, 10});
  controller->endMaskStroke();
  EXPECT_EQ(doc->maskView(), kQVEffectsMaskViewNone);
  controller->showRedOverlayMask(false);
  ASSERT_EQ(controller->beginMaskStroke({10, 30}, brush), 0);
  EXPECT_EQ(doc->maskView(), kQVEffectsMaskViewNone);
  controller->endMaskStroke();
}

TEST_F(LayerMasks, ABrushStrokeFollowsTheLayersOriginAndTransform) {
  // The layer moved 10 to the right and turned a quarter about its middle: a canvas point maps
  // back into the layer's pixels through both.
  layer->setOrigin({10, 0});
  QVOrientation turn = layer->transform();
  turn.angle = 90;
  layer->setTransform(turn);
  const QVCoreStackMaskStroke::Brush brush{1.5f, 1.0f, 1.0f, false};
  // The layer's (50, 20) lies, turned about (30, 20), at (30, 40) of the layer's frame: (40, 40)
  // on the canvas.
  ASSERT_EQ(controller->beginMaskStroke({40, 40}, brush), 0);
  controller->endMaskStroke();
  ASSERT_TRUE(layer->hasMask());
  EXPECT_LT(Mean(layer->mask(), QRect(49, 19, 2, 2)), 20);
  EXPECT_EQ(Mean(layer->mask(), QRect(29, 19, 2, 2)), 255);
}

TEST_F(LayerMasks, TheCompositeShowsTheMaskAndItsViews) {
  // The top layer hidden on the left: the base shows through there.
  QImage mask(60, 40, QImage::Format_Grayscale8);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) mask.scanLine(y)[x] = x < 30 ? 0 : 255;
  ASSERT_EQ(controller->setTargetLayerMask(mask, QStringLiteral("Paste Mask")), 0);
  struct Case {
    uint32_t view;
    int leftAlpha, rightRed;  // at (10, 20) the composite's alpha; at (50, 20) its red
  };
  // The base layer (no pixels of its own) hidden: the masked layer alone goes through the
  // compositor, transparent where its mask hides it; a grey view paints the mask itself.
  controller->setLayerVisible(doc->layerAtIndex(0), false);
  const Case cases[] = {{kQVEffectsMaskViewNone, 0, 245}, {kQVEffectsMaskViewGrey, 0, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    doc->setMaskView(c.view);
    QVCoreStackCreateImageParams params(QStringLiteral("test"), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    ASSERT_EQ(doc->createImage(params, image), 0);
    QVRef<QVCoreImage> held(image);
    ASSERT_EQ(image->width(), 60);
    EXPECT_EQ(Sample(image, 10, 20, 3), c.leftAlpha);
    EXPECT_NEAR(Sample(image, 50, 20, 0), c.rightRed, 12);
  }
  doc->setMaskView(0x12345678);  // not a view: none
  EXPECT_EQ(doc->maskView(), kQVEffectsMaskViewNone);
}

// A two-layer file whose top layer carries a ramp layer mask (inverted when asked).
QString WriteMaskedFile(const QString& path, bool inverted) {
  QVDocRef file = QVDocCreateWithParams(QVRectMake(0, 0, 40, 30), kQVColorSpaceRGB, 8, 4, 0, 72.0, 72.0);
  for (int index = 0; index < 2; ++index) {
    QVQtCF::Ref<CFStringRef> name(QVQtCF::createString(index == 0 ? QStringLiteral("Top") : QStringLiteral("Bottom")));
    QVLayerRef layer = QVLayerCreateWithParams(name.get(), kQVColorSpaceRGB, 8, QVRectMake(0, 0, 40, 30), 1, 0);
    if (!QVLayerGetImage(layer)) QVLayerCreateImage(layer);
    float colour[4] = {0.8f, 0.2f * float(index + 1), 0.3f, 1.0f};
    QVImageFillColor(QVLayerGetImage(layer), colour, QVImageGetLoPlane(QVLayerGetImage(layer)), -1);
    if (index == 0) {
      QVImageRef ramp = nullptr;
      QVImageCreateWithParams2(QVRectMake(0, 0, 40, 30), 8, 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory, &ramp);
      std::vector<uint8_t> bytes(40 * 30);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) bytes[size_t(y) * 40 + x] = uint8_t(x * 255 / 39);
      QVImageWrite(ramp, QVRectMake(0, 0, 40, 30), 0, -1, bytes.data(), 0);
      QVLayerCreateLayerMask2(layer, ramp);
      QVImageRelease(ramp);
      if (inverted) QVMaskSetInverted(QVLayerGetLayerMask(layer), true);
    }
    QVDocAddLayer(file, layer, index, 0);
    QVLayerRelease(layer);
  }
  QVQtCF::Ref<CFURLRef> url(QVQtPathUtils::createURL(QVQtPath(path)));
  const int err = QVImageFormatSaveDoc(url.get(), kQVImageFormatPSD, nullptr, file, nullptr);
  QVDocRelease(file);
  return err == 0 ? path : QString();
}

// The sky of a layer's picture as its mask: shown over the sky, hidden below it, one step that undo
// takes back; a picture without a sky makes no step.
TEST_F(LayerMasks, ASkyMaskShowsTheSkyAndHidesTheGround) {
  const struct {
    const char* name;
    QRgb top, bottom;
    bool sky;
  } cases[] = {{"sky over ground", qRgb(120, 170, 235), qRgb(40, 60, 30), true},
               {"no sky", qRgb(30, 25, 20), qRgb(40, 60, 30), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QImage picture(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) picture.setPixel(x, y, y < 40 ? c.top : c.bottom);
    const QString path = dir.filePath(QStringLiteral("sky%1.png").arg(int(c.sky)));
    ASSERT_TRUE(picture.save(path, "PNG"));
    ASSERT_EQ(controller->insertLayerFiles(-1, {path}), 0);
    QVCoreStackLayer* target = doc->targetLayer();
    ASSERT_NE(target, layer);
    const int count = stack.count();
    controller->createSkyMask();
    if (!c.sky) {
      EXPECT_EQ(stack.count(), count);
      EXPECT_FALSE(target->hasMask());
      continue;
    }
    ASSERT_EQ(stack.count(), count + 1);
    EXPECT_EQ(LastStep(), "Sky Mask");
    ASSERT_TRUE(target->hasMask());
    const QImage mask = target->mask();
    const QSize size = mask.size();
    EXPECT_GT(Mean(mask, QRect(0, 0, size.width(), size.height() * 2 / 5)), 200);
    EXPECT_LT(Mean(mask, QRect(0, size.height() * 3 / 5, size.width(), size.height() * 2 / 5)), 55);
    stack.undo();
    EXPECT_FALSE(target->hasMask());
  }
}

TEST(LayerFileMasks, ALayeredFilesLayerMaskOpensWithItsLayer) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (bool inverted : {false, true}) {
    SCOPED_TRACE(inverted);
    const QString psd = WriteMaskedFile(dir.filePath(inverted ? "inv.psd" : "ramp.psd"), inverted);
    ASSERT_FALSE(psd.isEmpty());
    QVCoreStackDocBuilder builder;
    builder.loadAllLayers = true;
    ASSERT_EQ(builder.loadDoc(psd), 0);
    QVRef<PCStackDocCtrlr> opened(new PCStackDocCtrlr());
    ASSERT_EQ(builder.fillInDocCtrlr(opened.get()), 0);
    ASSERT_EQ(opened->numLayers(), 2);
    EXPECT_FALSE(opened->layerAtIndex(0)->hasMask());
    const QImage& mask = opened->layerAtIndex(1)->mask();
    ASSERT_EQ(mask.size(), QSize(40, 30));
    for (int x : {0, 13, 26, 39}) {
      const int want = x * 255 / 39;
      EXPECT_NEAR(mask.constScanLine(15)[x], inverted ? 255 - want : want, 1) << x;
    }
  }
}

}  // namespace

namespace {

// A local adjustment's own mask as the target: the brush, invert, reset, copy and paste work on
// its painted pixels (over the layer's photo), each one step whose undo gives them back; the
// layer's mask is left alone.
TEST_F(LayerMasks, ALocalAdjustmentsMaskTakesTheBrushAndTheMaskCommands) {
  PCStackCtrlr* layerStack = layer->stackCtrlr();
  ASSERT_TRUE(layerStack);
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(layerStack->makeAdjustmentGroup(group), 0);
  QVCoreStackBundle* made = nullptr;
  ASSERT_EQ(layerStack->createBundleInstance(layerStack->newAdjustmentBundleID(), made), 0);
  QVRef<QVCoreStackBundle> bundle(made);
  ASSERT_EQ(layerStack->insertBundleAtIndex(group, bundle.get(), -1), 0);
  ASSERT_EQ(doc->setTargetBundle(bundle.get()), 0);
  ASSERT_EQ(controller->maskPixelsBundle(), bundle.get());
  QVCoreStackMaskGroup* mask = bundle->maskGroup();
  ASSERT_TRUE(mask);
  const int first = stack.count();

  // Painted out across the middle row: one step; the row holds none of the adjustment, the rest
  // all of it; undo takes the pixels away (the whole photo again), redo brings the stroke.
  QVCoreStackMaskStroke::Brush brush{4.0f, 1.0f, 1.0f, false};
  ASSERT_EQ(controller->beginMaskStroke({5, 20}, brush), 0);
  controller->continueMaskStroke({55, 20});
  controller->endMaskStroke();
  ASSERT_EQ(stack.count(), first + 1);
  EXPECT_EQ(LastStep(), "Mask Brush");
  EXPECT_FALSE(layer->hasMask()) << "the layer's own mask is not painted";
  const QImage painted = mask->pixels();
  ASSERT_EQ(painted.size(), QSize(60, 40));
  EXPECT_EQ(Mean(painted, QRect(8, 18, 44, 4)), 0);
  EXPECT_EQ(Mean(painted, QRect(0, 0, 60, 10)), 255);
  stack.undo();
  EXPECT_FALSE(bundle->maskGroup()->hasPixels());
  stack.redo();
  EXPECT_EQ(bundle->maskGroup()->pixels(), painted);

  // Invert, reset and paste: one step each, undone back to the stroke.
  const struct {
    const char* step;
    std::function<void()> run;
    std::function<bool(const QImage&)> holds;
  } cases[] = {
      {"Invert Mask", [&] { controller->invertMask(); },
       [](const QImage& m) { return Mean(m, QRect(8, 18, 44, 4)) == 255 && Mean(m, QRect(0, 0, 60, 10)) == 0; }},
      {"Reset Mask", [&] { controller->resetAllMasks(); }, [](const QImage& m) { return m.isNull(); }},
      {"Paste Mask",
       [&] {
         controller->copyMask();
         stack.undo();  // back to no pixels, then the copy pasted again
         controller->pasteMask();
       },
       [&](const QImage& m) { return m == painted; }},
  };
  for (const auto& c : cases) {
    c.run();
    EXPECT_EQ(LastStep(), c.step);
    EXPECT_TRUE(c.holds(bundle->maskGroup()->pixels())) << c.step;
    EXPECT_FALSE(layer->hasMask()) << c.step;
    stack.undo();
    if (std::string(c.step) != "Paste Mask") {
      EXPECT_EQ(bundle->maskGroup()->pixels(), painted) << c.step;
    } else {
      EXPECT_FALSE(bundle->maskGroup()->hasPixels()) << c.step;
      stack.redo();
    }
  }

  // Painting in on a mask not painted yet limits the adjustment to the stroke.
  controller->resetAllMasks();
  ASSERT_FALSE(bundle->maskGroup()->hasPixels());
  QVCoreStackMaskStroke::Brush in{4.0f, 1.0f, 1.0f, true};
  ASSERT_EQ(controller->beginMaskStroke({5, 20}, in), 0);
  controller->continueMaskStroke({55, 20});
  controller->endMaskStroke();
  EXPECT_EQ(LastStep(), "Mask Brush");
  EXPECT_EQ(Mean(bundle->maskGroup()->pixels(), QRect(8, 18, 44, 4)), 255);
  EXPECT_EQ(Mean(bundle->maskGroup()->pixels(), QRect(0, 0, 60, 10)), 0);
  stack.undo();
  EXPECT_FALSE(bundle->maskGroup()->hasPixels());
  stack.undo();
  EXPECT_EQ(bundle->maskGroup()->pixels(), painted);

  // Another target (no local adjustment) brings the layer's mask back under the brush.
  ASSERT_EQ(doc->setTargetBundle(nullptr), 0);
  EXPECT_EQ(controller->maskPixelsBundle(), nullptr);
  ASSERT_EQ(controller->beginMaskStroke({30, 20}, brush), 0);
  controller->endMaskStroke();
  EXPECT_TRUE(layer->hasMask());
  EXPECT_EQ(bundle->maskGroup()->pixels(), painted);
}

// A stroke of a local adjustment's brush lands where it is drawn when the photo is shown through
// a transform (turned and keystoned), as the render takes it: brighter there, nothing elsewhere.
TEST_F(LayerMasks, ALocalAdjustmentsBrushLandsWhereDrawnOnATransformedPhoto) {
  PCStackCtrlr* layerStack = layer->stackCtrlr();
  ASSERT_TRUE(layerStack);
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(layerStack->makeAdjustmentGroup(group), 0);
  QVCoreStackBundle* made = nullptr;
  ASSERT_EQ(layerStack->createBundleInstance(layerStack->newAdjustmentBundleID(), made), 0);
  QVRef<QVCoreStackBundle> bundle(made);
  auto* raw = dynamic_cast<QVCoreStackBundleAdjustmentRaw*>(bundle.get());
  ASSERT_TRUE(raw && raw->adjustmentItem());
  raw->adjustmentItem()->setParamFloat(CFSTR("AdjustmentRawExposure"), 3.0f);
  ASSERT_EQ(layerStack->insertBundleAtIndex(group, bundle.get(), -1), 0);
  ASSERT_EQ(doc->setTargetBundle(bundle.get()), 0);
  QVCoreStackBundle* transform = nullptr;
  ASSERT_EQ(layerStack->makeTransformBundle(transform), 0);
  transform->stackItemWithClassID(QStringLiteral("QVCoreFilterRotationTransform"))
      ->setParamFloat(CFSTR("RotationAngle"), 25.0f);
  transform->stackItemWithClassID(QStringLiteral("QVCoreFilterPerspectiveTransform"))
      ->setParamFloat(CFSTR("PerspectiveTransformVerticalAmount"), 30.0f);
  const auto green = [&](int x, int y) {
    QVCoreStackCreateImageParams params(QStringLiteral("brush_test"), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    EXPECT_EQ(layerStack->createImage(params, image), 0);
    if (!image) return -1;
    const int v = Sample(image, x, y, 1);
    image->Release();
    return v;
  };
  // Before any stroke the adjustment lies over the whole photo; painting in limits it to the stroke.
  const QPoint at(16, 20), away(16, 30);
  const int adjusted = green(at.x(), at.y());
  ASSERT_LT(adjusted, 80) << "the dark half";
  ASSERT_NEAR(green(away.x(), away.y()), adjusted, 2);
  QVCoreStackMaskStroke::Brush in{3.0f, 1.0f, 1.0f, true};
  ASSERT_EQ(controller->beginMaskStroke(QPointF(at) + QPointF(0.5, 0.5), in), 0);
  controller->endMaskStroke();
  EXPECT_EQ(LastStep(), "Mask Brush");
  EXPECT_NEAR(green(at.x(), at.y()), adjusted, 3) << "the adjustment where the stroke was drawn";
  EXPECT_LT(green(away.x(), away.y()), adjusted - 20) << "and not elsewhere";
}

}  // namespace

namespace {

// A local adjustment's luminosity mask follows its layer's render (dark left, bright right) as
// one step; shown as grey, the layer's on-screen render is its mask (white where the adjustment
// acts) while other renders keep the photo.
// An effect whose mask keeps pixels, as the target: the brush paints its own mask (one step, undone
// back to none) and the mask commands act on it; an effect without a mask record leaves the brush
// on the layer's mask.
TEST_F(LayerMasks, AnEffectsMaskTakesTheBrushAndTheMaskCommands) {
  PCStackCtrlr* layerStack = layer->stackCtrlr();
  ASSERT_TRUE(layerStack);
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(layerStack->makeEffectsGroup(effects), 0);
  const struct {
    const char* kind;
    bool keepsPixels;
  } kinds[] = {{"vignette", true}, {"film_grain", true}, {"curves", true}, {"glow", false}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    QVCoreStackBundle* made = nullptr;
    ASSERT_EQ(layerStack->createBundleInstance(QString::fromLatin1(k.kind), made), 0);
    QVRef<QVCoreStackBundle> bundle(made);
    ASSERT_EQ(layerStack->insertBundleAtIndex(effects, bundle.get(), -1), 0);
    ASSERT_EQ(doc->setTargetBundle(bundle.get()), 0);
    EXPECT_EQ(bundle->maskKeepsPixels(), k.keepsPixels);
    if (!k.keepsPixels) {
      EXPECT_EQ(controller->maskPixelsBundle(), nullptr);
      continue;
    }
    ASSERT_EQ(controller->maskPixelsBundle(), bundle.get());
    const int first = stack.index();
    // Painted in across the middle row of a mask not painted yet: the effect there only.
    QVCoreStackMaskStroke::Brush in{4.0f, 1.0f, 1.0f, true};
    ASSERT_EQ(controller->beginMaskStroke({5, 20}, in), 0);
    controller->continueMaskStroke({55, 20});
    controller->endMaskStroke();
    ASSERT_EQ(stack.index(), first + 1);
    EXPECT_EQ(LastStep(), "Mask Brush");
    EXPECT_FALSE(layer->hasMask()) << "the layer's own mask is not painted";
    const QImage painted = bundle->maskGroup()->pixels();
    EXPECT_EQ(Mean(painted, QRect(8, 18, 44, 4)), 255);
    EXPECT_EQ(Mean(painted, QRect(0, 0, 60, 10)), 0);
    controller->invertMask();
    EXPECT_EQ(LastStep(), "Invert Mask");
    EXPECT_EQ(Mean(bundle->maskGroup()->pixels(), QRect(0, 0, 60, 10)), 255);
    stack.undo();
    EXPECT_EQ(bundle->maskGroup()->pixels(), painted);
    stack.undo();
    EXPECT_FALSE(bundle->maskGroup()->hasPixels());
  }
}

// A click that changes no pixel of a mask not painted yet (off the photo, painting out; at no
// opacity) makes no step and leaves the mask unpainted: a later Paint In still paints.
TEST_F(LayerMasks, AStrokeThatChangesNothingLeavesAnUnpaintedMaskUnpainted) {
  QVRef<QVCoreStackBundle> bundle;
  ASSERT_NO_FATAL_FAILURE(TargetVignette(bundle));
  const struct {
    const char* name;
    QPointF at;
    QVCoreStackMaskStroke::Brush brush;
  } clicks[] = {{"off the photo, out", {-500, -500}, {4.0f, 1.0f, 1.0f, false}},
                {"off the photo, in", {-500, -500}, {4.0f, 1.0f, 1.0f, true}},
                {"on the photo, out, no opacity", {20, 20}, {4.0f, 1.0f, 0.0f, false}},
                {"on the photo, in, no opacity", {20, 20}, {4.0f, 1.0f, 0.0f, true}}};
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.name);
    const int first = stack.index();
    ASSERT_EQ(controller->beginMaskStroke(c.at, c.brush), 0);
    controller->endMaskStroke();
    EXPECT_EQ(stack.index(), first);
    EXPECT_FALSE(bundle->maskGroup()->hasPixels());
  }
  const int first = stack.index();
  ASSERT_EQ(controller->beginMaskStroke({5, 20}, {4.0f, 1.0f, 1.0f, true}), 0);
  controller->continueMaskStroke({55, 20});
  controller->endMaskStroke();
  ASSERT_EQ(stack.index(), first + 1);
  EXPECT_EQ(Mean(bundle->maskGroup()->pixels(), QRect(8, 18, 44, 4)), 255);
  EXPECT_EQ(Mean(bundle->maskGroup()->pixels(), QRect(0, 0, 60, 10)), 0);
}

// The whole mask chiselled or blurred is one step of its text, undone to the mask before; a mask
// not painted yet has no edge and makes none.
TEST_F(LayerMasks, AWholeMaskChiselledOrBlurredIsOneStep) {
  QVRef<QVCoreStackBundle> bundle;
  ASSERT_NO_FATAL_FAILURE(TargetVignette(bundle));
  QVCoreStackMaskStroke::Brush chisel;
  chisel.kind = QVCoreStackMaskStroke::kChisel;
  chisel.amount = 2.0f;
  int first = stack.index();
  EXPECT_EQ(controller->setTargetBundleMaskEdge(chisel, QStringLiteral("Chisel Entire Mask")), 0);
  EXPECT_EQ(stack.index(), first) << "nothing painted, no edge";
  ASSERT_EQ(controller->beginMaskStroke({5, 20}, {6.0f, 1.0f, 1.0f, true}), 0);
  controller->continueMaskStroke({55, 20});
  controller->endMaskStroke();
  const QImage painted = bundle->maskGroup()->pixels();
  const double before = Mean(painted, QRect(0, 0, painted.width(), painted.height()));
  QVCoreStackMaskStroke::Brush blur;
  blur.kind = QVCoreStackMaskStroke::kBlur;
  blur.amount = 3.0f;
  blur.blurMode = 1;
  const struct {
    const char* text;
    QVCoreStackMaskStroke::Brush brush;
    bool less;
  } cases[] = {{"Chisel Entire Mask", chisel, true}, {"Blur Entire Mask", blur, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    first = stack.index();
    ASSERT_EQ(controller->setTargetBundleMaskEdge(c.brush, QString::fromLatin1(c.text)), 0);
    ASSERT_EQ(stack.index(), first + 1);
    EXPECT_EQ(LastStep(), c.text);
    const QImage edged = bundle->maskGroup()->pixels();
    const double after = Mean(edged, QRect(0, 0, edged.width(), edged.height()));
    EXPECT_EQ(after < before, c.less) << before << " " << after;
    EXPECT_NE(after, before);
    stack.undo();
    EXPECT_EQ(bundle->maskGroup()->pixels(), painted);
  }
}

// An effect's and the overall settings' masks as the target: Lumen makes the layer's luminosity
// their pixels (one step), and the grey view shows that mask on the screen only.
TEST_F(LayerMasks, AnEffectsLuminosityMaskAndItsViewOnTheScreen) {
  PCStackCtrlr* layerStack = layer->stackCtrlr();
  ASSERT_TRUE(layerStack);
  QVCoreStackGroup* effects = nullptr;
  ASSERT_EQ(layerStack->makeEffectsGroup(effects), 0);
  QVCoreStackBundle* made = nullptr;
  ASSERT_EQ(layerStack->createBundleInstance(QStringLiteral("vignette"), made), 0);
  QVRef<QVCoreStackBundle> vignette(made);
  ASSERT_EQ(layerStack->insertBundleAtIndex(effects, vignette.get(), -1), 0);
  QVCoreStackBundle* overall = nullptr;
  ASSERT_EQ(layerStack->makeOverallSettingsBundle(overall), 0);
  controller->setLayerVisible(doc->layerAtIndex(0), false);
  for (QVCoreStackBundle* bundle : {vignette.get(), overall}) {
    SCOPED_TRACE(bundle->classID().toStdString());
    ASSERT_EQ(doc->setTargetBundle(bundle), 0);
    ASSERT_EQ(controller->maskPixelsBundle(), bundle);
    const int first = stack.index();
    controller->createLuminosityMask();
    ASSERT_EQ(stack.index(), first + 1);
    EXPECT_EQ(LastStep(), "Luminosity Mask");
    ASSERT_EQ(bundle->maskGroup()->pixels().size(), QSize(60, 40));
    EXPECT_FALSE(layer->hasMask());
    // Inverted, the mask is bright where the photo is dark.
    controller->invertMask();
    const QImage lum = bundle->maskGroup()->pixels();
    EXPECT_GT(Mean(lum, QRect(2, 2, 20, 36)), 225);
    doc->setMaskView(kQVEffectsMaskViewGrey);
    for (const char* id : {"view 1", "test"}) {
      const bool viewed = std::string(id) == "view 1";
      QVCoreStackCreateImageParams params(QString::fromLatin1(id), 1.0f);
      params.outputDepth = 8;
      QVCoreImage* image = nullptr;
      ASSERT_EQ(doc->createImage(params, image), 0) << id;
      QVRef<QVCoreImage> held(image);
      // On the screen the mask itself (bright on the left, dark on the right), else the photo.
      if (viewed) {
        EXPECT_NEAR(Sample(image, 10, 20, 0), int(Mean(lum, QRect(10, 20, 1, 1))), 8) << id;
        EXPECT_NEAR(Sample(image, 50, 20, 0), int(Mean(lum, QRect(50, 20, 1, 1))), 8) << id;
      } else {
        EXPECT_GT(Sample(image, 50, 20, 0), Sample(image, 10, 20, 0) + 100) << id;
      }
    }
    doc->setMaskView(kQVEffectsMaskViewNone);
    stack.undo();
    stack.undo();
    EXPECT_FALSE(bundle->maskGroup()->hasPixels());
  }
}

TEST_F(LayerMasks, ALocalAdjustmentsLuminosityMaskAndItsViewOnTheScreen) {
  PCStackCtrlr* layerStack = layer->stackCtrlr();
  ASSERT_TRUE(layerStack);
  QVCoreStackGroup* group = nullptr;
  ASSERT_EQ(layerStack->makeAdjustmentGroup(group), 0);
  QVCoreStackBundle* made = nullptr;
  ASSERT_EQ(layerStack->createBundleInstance(layerStack->newAdjustmentBundleID(), made), 0);
  QVRef<QVCoreStackBundle> bundle(made);
  ASSERT_EQ(layerStack->insertBundleAtIndex(group, bundle.get(), -1), 0);
  ASSERT_EQ(doc->setTargetBundle(bundle.get()), 0);
  const int first = stack.count();
  controller->createLuminosityMask();
  ASSERT_EQ(stack.count(), first + 1);
  EXPECT_EQ(LastStep(), "Luminosity Mask");
  const QImage lum = bundle->maskGroup()->pixels();
  ASSERT_EQ(lum.size(), QSize(60, 40));
  EXPECT_LT(Mean(lum, QRect(2, 2, 20, 36)), 30);
  EXPECT_GT(Mean(lum, QRect(38, 2, 20, 36)), 225);
  EXPECT_FALSE(layer->hasMask());

  // Inverted (bright on the left), then its grey view, on the screen only.
  controller->invertMask();
  EXPECT_GT(Mean(bundle->maskGroup()->pixels(), QRect(2, 2, 20, 36)), 225);
  controller->setLayerVisible(doc->layerAtIndex(0), false);
  doc->setMaskView(kQVEffectsMaskViewGrey);
  const struct {
    const char* id;
    bool viewed;
  } renders[] = {{"view 1", true}, {"test", false}};
  for (const auto& r : renders) {
    QVCoreStackCreateImageParams params(QString::fromLatin1(r.id), 1.0f);
    params.outputDepth = 8;
    QVCoreImage* image = nullptr;
    ASSERT_EQ(doc->createImage(params, image), 0) << r.id;
    QVRef<QVCoreImage> held(image);
    // The photo dark on the left and bright on the right; its mask the other way round.
    EXPECT_NEAR(Sample(image, 10, 20, 0), r.viewed ? 255 - int(Mean(lum, QRect(10, 20, 1, 1))) : 10, 8) << r.id;
    EXPECT_NEAR(Sample(image, 50, 20, 0), r.viewed ? 255 - int(Mean(lum, QRect(50, 20, 1, 1))) : 245, 8) << r.id;
  }
  doc->setMaskView(kQVEffectsMaskViewNone);
}

}  // namespace
